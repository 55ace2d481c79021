#include "tests/analysis/tabulation/generalised/GeneralisedFixture.h"

#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedAnswers.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

using namespace quorin;

class GeneralisedWindowTest : public GeneralisedFixture
{
protected:
    void SetUp() override
    {
        GeneralisedFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
    }
    void TearDown() override
    {
        CloseGeneralisedWindow();
        Handlers().analysis.commands = savedCommands;
        Handlers().survey = savedSurvey;
        GeneralisedFixture::TearDown();
    }
    std::map<int, CommandHandler> savedCommands = Handlers().analysis.commands;
    SurveyOperations savedSurvey = Handlers().survey;
};

TEST_F(GeneralisedWindowTest, CommandsOpenTheTableOfTheChosenQuestions)
{
    (void)AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 4});
    (void)AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    for (unsigned char code : {2, 1, 2, 0})
        Append({Number(1), {code}});
    InstallAnalysisStageCommands();
    ASSERT_EQ(Handlers().analysis.commands.count(GeneralisedAnyCommand), 1u);
    ASSERT_EQ(Handlers().analysis.commands.count(GeneralisedCodesCommand), 1u);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // No coded question: nothing to choose, the choice is cancelled.
    int listed = -1;
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        listed = GetListCount(dialog, 14);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(Handlers().analysis.commands[GeneralisedCodesCommand](GeneralisedCodesCommand), 0);
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(GeneralisedWindow(), nullptr);
    // Any type: OK with nothing selected keeps the dialog and says why; the
    // first question then chosen.
    std::string message;
    bool typesShown = false;
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        listed = GetListCount(dialog, 14);
        typesShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 6));
        (void)SelectListItems(dialog, 14, 0, false);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        (void)GetDlgItemString(dialog, 5, &message, 256);
        (void)SelectListItems(dialog, 14, 0, true);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_EQ(Handlers().analysis.commands[GeneralisedAnyCommand](GeneralisedAnyCommand), 1);
    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(typesShown);
    EXPECT_EQ(message, "Choisissez au moins une variable.");
    platform::HWND window = GeneralisedWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Handlers().survey.getActiveView(), window);
    // The numeric question N: one value "1,00" or "1.00" and TOTAL.
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(CountListViewColumns(list), 3);
    std::string title;
    (void)GetDlgItemString(window, 5, &title, 256);
    // The title lines with their line breaks as " - ".
    EXPECT_EQ(title, "N - Libelle N -   - ");
    (void)platform::SendMessage(window, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(GeneralisedWindow(), nullptr);
    EXPECT_FALSE(GeneralisedTableData().built);
}

TEST_F(GeneralisedWindowTest, OpensOnAClosedQuestionWithItsValuesAndComment)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    for (unsigned char code : {2, 1, 2, 2, 0})
        Append({{code}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    // y, x, the unanswered "-" (the dash is a word character by default) and TOTAL.
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 4);
    std::string comment;
    (void)GetDlgItemString(window, 4, &comment, 1024);
    EXPECT_EQ(Utf8(comment), "Nombre de valeurs différentes : 3\r\n'y' est le plus cité : 3 observations.\r\n");
    EXPECT_EQ(GeneralisedTableData().values[static_cast<std::size_t>(Find("y"))].citations, 3);
    // A cancelled choice of questions opens nothing.
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep([&] {
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(OpenGeneralisedTable(-1, 255), nullptr);
}

// The whole road: the table of a question, two values grouped through
// "Regrouper", then "R&ecoder": the new closed question is in the survey
// after reopening it, with the simplified table's counts.
TEST_F(GeneralisedWindowTest, GroupedValuesBecomeANewClosedQuestion)
{
    QuietOpening quiet;
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    for (unsigned char code : {2, 1, 2, 3, 2, 1})
        Append({{code}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    // Rows by citations: y 3, x 2, z 1, TOTAL; x and z grouped as "G".
    SelectListViewItem(list, 1, true);
    SelectListViewItem(list, 2, true);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        SetDlgItemString(dialog, 14, "G");
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 110, 0);
    EXPECT_EQ(Generalised().simplifications, "G=x=z=\r\n");
    ASSERT_EQ(GeneralisedTableData().valueCount, 2);
    const int g = Find("G");
    ASSERT_GE(g, 0);
    EXPECT_EQ(At(g).citations, 3);
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 3);
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 106, 0);
    CloseGeneralisedWindow();
    ASSERT_EQ(doc.QuestionCount(), 2);
    const std::string name = doc.Question(1).Variable.Get();
    SurveyDocument reopened;
    reopened.surveyFileName = doc.surveyFileName;
    reopened.freeSpace = doc.freeSpace;
    OpenSurvey(reopened, OpenNamed);
    ASSERT_EQ(reopened.QuestionCount(), 2);
    EXPECT_EQ(std::string(reopened.Question(1).Variable.Get()), name);
    EXPECT_EQ(reopened.Question(1).Type, 1);
    EXPECT_EQ(reopened.Question(1).NbModalites, 2);
    AttachSurvey(reopened);
    SurveyGeneralisedAnswers answers(reopened);
    Generalised().chosen = {1};
    Generalised().simplifications.clear();
    ClassifyChosenVariables(answers);
    BuildGeneralisedTable(answers);
    const int y = Find("y");
    const int group = Find("G");
    ASSERT_GE(y, 0);
    ASSERT_GE(group, 0);
    EXPECT_EQ(At(y).citations, 3);
    EXPECT_EQ(At(group).citations, 3);
    FreeGeneralisedTable();
    CloseSurvey(reopened);
    AttachSurvey(doc);
}

// From R:
//   v <- c("y","x","y","y"); k <- c(1,2,2,1)
//   table(v, k)                                # x: 0 1, y: 2 1
//   round(100 * prop.table(table(v, k), 1), 1) # x: 0.0 100.0, y: 66.7 33.3
TEST_F(GeneralisedWindowTest, CrossDialogCrossesAndValuesDialogShowsRowPercentages)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y", .categoryCount = 2});
    (void)AddQuestion({.type = 1, .name = "K", .categories = "k1;k2", .categoryCount = 2});
    Open();
    const unsigned char rows[][2] = {{2, 1}, {1, 2}, {2, 2}, {2, 1}};
    for (const auto& r : rows)
        Append({{r[0]}, {r[1]}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(platform::IsWindowEnabled(platform::GetDlgItem(window, 100)));
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)SetComboSelection(dialog, 4, 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(4, platform::CBN_SELCHANGE), 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 102, 0);
    EXPECT_TRUE(Generalised().crossOn);
    EXPECT_EQ(Generalised().crossQuestion, 1);
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(CountListViewColumns(list), 4);
    EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(window, 100)));
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        platform::CheckRadioButton(dialog, 6, 9, 7);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 100, 0);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->CellContentMode(), 2);
    std::string row = FormatGeneralisedRow(Find("y"));
    std::replace(row.begin(), row.end(), ',', '.');
    EXPECT_EQ(row, "y\t66.7%\t33.3%\t100.0%");
    row = FormatGeneralisedRow(Find("x"));
    std::replace(row.begin(), row.end(), ',', '.');
    EXPECT_EQ(row, "x\t0.0%\t100.0%\t100.0%");
}

TEST_F(GeneralisedWindowTest, ReduceButtonOfOneClosedQuestionWaitsForItsOptionsDialog)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y", .categoryCount = 2});
    Open();
    Append({{1}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    std::string label;
    (void)GetDlgItemString(window, 103, &label, 64);
    EXPECT_EQ(label, "Options");
    EXPECT_FALSE(platform::IsWindowEnabled(platform::GetDlgItem(window, 103)));
}

// The sample survey's first open text question: its two most cited answers
// grouped, then a new closed question made of the table, read back after
// reopening the survey with one observation per value of the lists.
TEST_F(GeneralisedWindowTest, SampleSurveyTextQuestionBecomesAClosedQuestion)
{
    QuietOpening quiet;
    OpenSampleSurveyCopy(doc, folder);
    ASSERT_TRUE(doc.surveyOpen);
    AttachSurvey(doc);
    int text = -1;
    for (int q = 0; q < doc.QuestionCount() && text < 0; q++)
        if (doc.Question(q).Type == 6)
            text = q;
    ASSERT_GE(text, 0);
    platform::HWND window = OpenGeneralisedTable(text, 32);
    ASSERT_NE(window, nullptr);
    ASSERT_GE(GeneralisedTableData().valueCount, 3);
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    SelectListViewItem(list, 0, true);
    SelectListViewItem(list, 1, true);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        SetDlgItemString(dialog, 14, "GROUPE");
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 110, 0);
    const int group = Find("GROUPE");
    ASSERT_GE(group, 0);
    // Observations by value, from the lists the new question is made of.
    const GeneralisedData& d = GeneralisedTableData();
    std::map<std::string, int> expected;
    for (int i = 0; i < doc.observationCount; i++)
        for (std::uint32_t entry : ListOf(i))
            expected[d.values[entry - 1].text]++;
    const int before = doc.QuestionCount();
    display.QueueStep([&] {
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 106, 0);
    CloseGeneralisedWindow();
    ASSERT_EQ(doc.QuestionCount(), before + 1);
    SurveyDocument reopened;
    reopened.surveyFileName = doc.surveyFileName;
    reopened.freeSpace = doc.freeSpace;
    OpenSurvey(reopened, OpenNamed);
    ASSERT_EQ(reopened.QuestionCount(), before + 1);
    const QuestionRecord& made = reopened.Question(before);
    EXPECT_TRUE(made.Type == 1 || made.Type == 2);
    EXPECT_EQ(made.NbModalites, static_cast<int>(std::min<std::size_t>(expected.size(), 255)));
    AttachSurvey(reopened);
    SurveyGeneralisedAnswers answers(reopened);
    Generalised().chosen = {before};
    Generalised().simplifications.clear();
    ClassifyChosenVariables(answers);
    BuildGeneralisedTable(answers);
    for (const auto& [value, observations] : expected)
    {
        const int v = Find(value);
        ASSERT_GE(v, 0) << value;
        EXPECT_EQ(At(v).citations, observations) << value;
    }
    FreeGeneralisedTable();
    CloseSurvey(reopened);
    AttachSurvey(doc);
}

TEST_F(GeneralisedWindowTest, FunctionKeysWidenColumnsAndCycleTheCellValues)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y", .categoryCount = 2});
    Open();
    Append({{1}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    Generalised().columnWidth = 12;
    (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_F5, 0);
    EXPECT_EQ(Generalised().columnWidth, 17);
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, 1, 0), 17);
    ASSERT_NE(CurrentResult(), nullptr);
    CurrentResult()->CellContentMode() = 1;
    const int cycle[] = {2, 4, 8, 1};
    for (int expected : cycle)
    {
        (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_F12, 0);
        EXPECT_EQ(CurrentResult()->CellContentMode(), expected);
    }
    (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_EQ(GeneralisedWindow(), nullptr);
}
