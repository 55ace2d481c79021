/*
 * Drives the window and dialogs of the generalised table on a headless display, checking them
 * against a survey document and the table data. Typically a test adds questions, opens the survey,
 * appends records, opens the window and sends it the messages a user's actions would send, then
 * reads the controls, the settings and the counts. Dialogs are answered by steps queued on the
 * display before the command that opens them, so steps must be queued in the order in which the
 * dialogs appear. Settings, table, current result and handlers are shared between tests, so the
 * fixture closes the windows and puts the handlers back at the end.
 */
#include "tests/analysis/tabulation/generalised/GeneralisedFixture.h"
#include "tests/analysis/tabulation/RecordingBriefListing.h"

#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/draw/Colors.h"
#include "platform/image/Bitmap.h"
#include "analysis/tabulation/SampleCaption.h"
#include "analysis/shell/ShellServices.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedAnswers.h"
#include "analysis/tabulation/generalised/GeneralisedDialogs.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/tables/CountTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/document/opening/SurveyState.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Paint.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include "analysis/shell/dialogs/FileDialogs.h"
#include "core/Service.h"
#include "analysis/document/listing/BriefListing.h"
#include "platform/win/MessageBox.h"

#include <functional>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace quorin;

class GeneralisedWindowTest : public GeneralisedFixture
{
protected:
    // The display is replaced for each test, so that no window or queued step is carried over from
    // the one before. A failed assertion here keeps the test body from running, but TearDown still
    // runs.
    void SetUp() override
    {
        GeneralisedFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
    }
    void TearDown() override
    {
        // The windows show the table and the result, so they are closed before the result is freed
        // and before the base fixture takes down the rest.
        CloseGeneralisedWindow();
        // "Analyser" opens the analysis window on its own result.
        CloseAnalysisWindow();
        FreeResultTable();
        Handlers().analysis.commands = savedCommands;
        Handlers().survey = savedSurvey;
        GeneralisedFixture::TearDown();
    }
    // These two copies are made when the fixture object is constructed, before SetUp and the test
    // body, so they hold the handlers as they were before a test installs commands or opens a
    // window.
    std::map<int, CommandHandler> savedCommands = Handlers().analysis.commands;
    SurveyOperations savedSurvey = Handlers().survey;
};

// Follows both commands from the choice of questions to the open window: a choice with nothing to
// list, a refused OK, an accepted one, and the closing that frees the table.
TEST_F(GeneralisedWindowTest, CommandsOpenTheTableOfTheChosenQuestions)
{
    (void)AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 4});
    (void)AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    // A record gives its fields in the order in which the questions were added: N is 1 in all
    // four, and the code 0 leaves X unanswered.
    for (unsigned char code : {2, 1, 2, 0})
        Append({Number(1), {code}});
    InstallAnalysisStageCommands();
    // Checked with count, since the operator[] used below would add an empty entry for a command
    // that was not installed.
    ASSERT_EQ(Handlers().analysis.commands.count(GeneralisedAnyCommand), 1u);
    ASSERT_EQ(Handlers().analysis.commands.count(GeneralisedCodesCommand), 1u);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // No coded question: nothing to choose, the choice is cancelled.
    int listed = -1;
    // Queued before the command is called, because the command returns only once its dialog is
    // closed. The closing message is posted, not sent, so the step ends before the dialog handles
    // it.
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        listed = GetListCount(dialog, 14);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    // A cancelled choice makes the command return 0, and the list was empty because neither N nor
    // X is a question of codes.
    EXPECT_EQ(Handlers().analysis.commands[GeneralisedCodesCommand](GeneralisedCodesCommand), 0);
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(GeneralisedWindow(), nullptr);
    // Any type: OK with nothing selected keeps the dialog and says why; the
    // first question then chosen.
    std::string message;
    bool typesShown = false;
    // The first OK is sent, so the dialog has already refused it and written its reason in control
    // 5 when the next call reads it. The second OK is posted, and this one closes the dialog.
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
    // The opened window also becomes the active view of the survey's operations.
    EXPECT_EQ(Handlers().survey.getActiveView(), window);
    // The numeric question N: one value "1,00" or "1.00" and TOTAL.
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    // The four observations share the same number, which makes one value row, and TOTAL is the
    // second row.
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 2);
    // Without a cross the columns are the values, the citations and the percentages.
    EXPECT_EQ(CountListViewColumns(list), 3);
    // The title is "N", "Libelle N" and a line of one blank, each ended by a line break. With " -
    // " for each break, the blank line leaves three blanks between the last two dashes.
    std::string title;
    (void)GetDlgItemString(window, 5, &title, 256);
    // The title lines with their line breaks as " - ".
    EXPECT_EQ(title, "N - Libelle N -   - ");
    (void)platform::SendMessage(window, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(GeneralisedWindow(), nullptr);
    // Closing the window also frees the table, so the data must be read before that.
    EXPECT_FALSE(GeneralisedTableData().built);
}

// Each command remembers the table of the questions chosen among those of
// its type in the survey's history (the same table twice: one entry, made
// current); "Relancer" shows an entry's questions again in the window of
// every type.
TEST_F(GeneralisedWindowTest, EachCommandRemembersItsTableWhichTheHistoryResumes)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y", .categoryCount = 2});
    const int c = AddQuestion({.type = 7, .name = "C"});
    const int d = AddQuestion({.type = 8, .name = "D"});
    Open();
    Append({{1}});
    InstallAnalysisStageCommands();
    SurveyAnalysisHistory& history = TheAnalysisHistory();
    // The history is shared by the program, so the counts and positions checked below need it
    // empty at the start.
    history.Clear();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The choice lists only the command's type: its first line is the question.
    const auto chooseFirst = [&display] {
        display.QueueStep([] {
            platform::HWND dialog = platform::GetActiveWindow();
            (void)SelectListItems(dialog, 14, -1, false);
            (void)SelectListItems(dialog, 14, 0, true);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
    };
    struct Case
    {
        int command;
        int question;
    };
    // The order fixes the places in the history that are checked later: C is entry 0, D entry 1
    // and X entry 2. The command for any type lists all three questions, and X, added first, is on
    // its first line.
    const Case cases[] = {{GeneralisedCodesCommand, c}, {GeneralisedDatesCommand, d}, {GeneralisedAnyCommand, x}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.command);
        chooseFirst();
        ASSERT_EQ(Handlers().analysis.commands[k.command](k.command), 1);
        ASSERT_NE(GeneralisedWindow(), nullptr);
        CloseGeneralisedWindow();
        // The entry is read after the window is closed: it belongs to the history and does not go
        // away with the table.
        const int at = history.Current();
        ASSERT_GE(at, 0);
        const AnalysisHistoryEntry entry = history.Entry(at);
        // 22 is the entry type under which these tables are remembered. The chosen question is in
        // the entry's first list, and the second stays empty.
        EXPECT_EQ(entry.Type(), 22);
        ASSERT_EQ(entry.FirstCount(), 1);
        EXPECT_EQ(entry.First(0), k.question);
        EXPECT_EQ(entry.SecondCount(), 0);
    }
    EXPECT_EQ(history.Count(), 3);
    chooseFirst();
    // The same choice as the first case, so no fourth entry appears and the current position goes
    // back from 2 to 0.
    ASSERT_EQ(Handlers().analysis.commands[GeneralisedCodesCommand](GeneralisedCodesCommand), 1);
    CloseGeneralisedWindow();
    EXPECT_EQ(history.Count(), 3);
    EXPECT_EQ(history.Current(), 0);

    // Emptied so that the question found after resuming can only come from the history entry, not
    // from the last command.
    Generalised().chosen.clear();
    // Entry 1 is D's. No step is queued, as resuming opens the window without asking for the
    // questions.
    ASSERT_EQ(ResumeHistoryEntry(1), 1);
    EXPECT_NE(GeneralisedWindow(), nullptr);
    EXPECT_EQ(Generalised().chosen, std::vector<int>{d});
    // The entry was made by the dates command, yet it is resumed with the filter that takes every
    // type.
    EXPECT_EQ(Generalised().typeFilter, 255);
    EXPECT_EQ(history.Current(), 1);
    EXPECT_EQ(history.Count(), 3) << "resumed, not added";
    // Leaves no entry behind for the tests that follow.
    history.Clear();
}

// Opens the table directly on a question, without the choice dialog, and checks the rows, the
// comment, the row height, the links in the two edits and a cancelled choice.
TEST_F(GeneralisedWindowTest, OpensOnAClosedQuestionWithItsValuesAndComment)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    for (unsigned char code : {2, 1, 2, 2, 0})
        Append({{code}});
    // The second argument filters the question types. For the types opened with a filter of their
    // own in these tests it equals 1 << (type - 1): 8 for type 4, 32 for type 6, 64 for type 7 and
    // 128 for type 8. 23 includes the bit of type 1.
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    // y, x, the unanswered "-" (the dash is a word character by default) and TOTAL.
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 4);
    std::string comment;
    (void)GetDlgItemString(window, 4, &comment, 1024);
    // The "-" of the unanswered observation counts as a value, hence 3 different ones: y cited 3
    // times, x once and "-" once.
    EXPECT_EQ(Utf8(comment), "Nombre de valeurs différentes : 3\r\n'y' est le plus cité : 3 observations.\r\n");
    EXPECT_EQ(GeneralisedTableData().values[static_cast<std::size_t>(Find("y"))].citations, 3);
    // The rows are as high as a text of the list's font and 4 pixels, whatever the list proposed.
    platform::HDC dc = platform::GetDC(list);
    ASSERT_NE(dc, nullptr);
    const auto font = reinterpret_cast<platform::HFONT>(platform::SendMessage(list, platform::WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    (void)dc->SelectFont(platform::FontHandle(platform::FontHandle(), font));
    const int text = dc->GetTextExtent("Toto").cy;
    (void)platform::ReleaseDC(list, dc);
    // Heights of 0, below and above what is needed show that the proposed value is overwritten,
    // not used as a minimum or a maximum.
    for (platform::UINT proposed : {0u, 17u, 40u})
    {
        platform::MEASUREITEMSTRUCT measure{};
        measure.CtlID = 3;
        measure.itemHeight = proposed;
        (void)platform::SendMessage(window, platform::WM_MEASUREITEM, 3, reinterpret_cast<platform::LPARAM>(&measure));
        EXPECT_EQ(static_cast<int>(measure.itemHeight), text + 4) << proposed;
    }
    // The comment and title edits are link viewers: a double click on a link opens it.
    struct Opener : LinkOpener
    {
        // Records the address instead of opening it, and answers that it was opened.
        bool OpenLink(const std::string& address) override
        {
            opened.push_back(address);
            return true;
        }
        std::vector<std::string> opened;
    } opener;
    // Installed before the double clicks, so that the links reach this recorder.
    ScopedService<LinkOpener> openerInstalled{&opener};
    for (int id : {4, 5})
    {
        platform::HWND edit = platform::GetDlgItem(window, id);
        ASSERT_NE(edit, nullptr);
        // The test's own text replaces the comment and the title, so both edits are clicked at the
        // same place in a known address.
        platform::SetWindowText(edit, "www.exemple.fr");
        // EM_POSFROMCHAR packs the position of character 2, the third "w", as x in the low word
        // and y in the high word. Two pixels are added to each, so that the click falls inside the
        // letter and not on its edge.
        const long first = static_cast<long>(platform::SendMessage(edit, platform::EM_POSFROMCHAR, 2, 0));
        platform::SendMessage(edit, platform::WM_LBUTTONDBLCLK, 0,
                              platform::MAKELPARAM(platform::LOWORD(first) + 2, platform::HIWORD(first) + 2));
    }
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"http://www.exemple.fr", "http://www.exemple.fr"}));
    // A cancelled choice of questions opens nothing.
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // A question of -1 asks for the questions first, so this step is needed to answer the dialog.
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
    // The questionnaire must be in its file, because the result is checked by opening the survey
    // again under the same name.
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    for (unsigned char code : {2, 1, 2, 3, 2, 1})
        Append({{code}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    // Rows by citations: y 3, x 2, z 1, TOTAL; x and z grouped as "G".
    SelectListViewItem(list, 1, true);
    // Rows 1 and 2 are now both selected, which are the values the grouping command takes.
    SelectListViewItem(list, 2, true);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Control 14 receives the name of the group.
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        SetDlgItemString(dialog, 14, "G");
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 110, 0);
    // A rule is one line: the group's name, then its members, each name followed by '='.
    EXPECT_EQ(Generalised().simplifications, "G=x=z=\r\n");
    // The count of values leaves TOTAL out: y and G are 2 values, while the list shows 3 rows.
    ASSERT_EQ(GeneralisedTableData().valueCount, 2);
    const int g = Find("G");
    ASSERT_GE(g, 0);
    // The group adds the citations of its members, 2 for x and 1 for z.
    EXPECT_EQ(At(g).citations, 3);
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0), 3);
    // Command 106 opens two dialogs in turn, so two steps are queued before it: this one accepts
    // the recoding, the next one the name.
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // The name prompt, its name kept.
    display.QueueStep([&] {
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 106, 0);
    CloseGeneralisedWindow();
    // The new question is added at the end of the document, at index 1 after X.
    ASSERT_EQ(doc.QuestionCount(), 2);
    // The name is the one the prompt offered, so it is read from the document rather than written
    // into the test.
    const std::string name = doc.Question(1).Variable.Get();
    SurveyDocument reopened;
    // A second document is opened on the same file. It takes the file name and the free space from
    // the first one before the opening.
    reopened.surveyFileName = doc.surveyFileName;
    reopened.freeSpace = doc.freeSpace;
    OpenSurvey(reopened, OpenNamed);
    ASSERT_EQ(reopened.QuestionCount(), 2);
    EXPECT_EQ(std::string(reopened.Question(1).Variable.Get()), name);
    EXPECT_EQ(reopened.Question(1).Type, 1);
    // One category for y and one for G; x and z no longer appear on their own.
    EXPECT_EQ(reopened.Question(1).NbModalites, 2);
    // Makes the reopened document the attached survey while its table is built. The fixture's
    // document is attached again at the end.
    AttachSurvey(reopened);
    SurveyGeneralisedAnswers answers(reopened);
    Generalised().chosen = {1};
    // The grouping rule is dropped, so that "G" can only be found if it is a category of the new
    // question.
    Generalised().simplifications.clear();
    // The chosen questions are classified first, then the table is built on them.
    ClassifyChosenVariables(answers);
    BuildGeneralisedTable(answers);
    const int y = Find("y");
    const int group = Find("G");
    ASSERT_GE(y, 0);
    ASSERT_GE(group, 0);
    EXPECT_EQ(At(y).citations, 3);
    EXPECT_EQ(At(group).citations, 3);
    // The table built on the reopened survey is freed before that survey is closed, and the
    // fixture's document is attached again for TearDown.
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
    // Each pair holds the codes of X and K: (y, k1), (x, k2), (y, k2), (y, k1).
    const unsigned char rows[][2] = {{2, 1}, {1, 2}, {2, 2}, {2, 1}};
    for (const auto& r : rows)
        Append({{r[0]}, {r[1]}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    // Button 100, which chooses what the cells show, is disabled as long as the table has no
    // cross.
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
    // The values, k1, k2 and TOTAL.
    EXPECT_EQ(CountListViewColumns(list), 4);
    EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(window, 100)));
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        // Radio buttons 6 to 9 form one group, and 7 stands for the row percentages, mode 2 of the
        // result.
        platform::CheckRadioButton(dialog, 6, 9, 7);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 100, 0);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->CellContentMode(), 2);
    // y has 3 citations, 2 with k1 and 1 with k2: 66.7% and 33.3% of its own row.
    std::string row = FormatGeneralisedRow(Find("y"));
    std::replace(row.begin(), row.end(), ',', '.');
    EXPECT_EQ(row, "y\t66.7%\t33.3%\t100.0%");
    // x is cited once, with k2, so its k1 cell is 0.0% and not a dash: the row itself is not
    // empty.
    row = FormatGeneralisedRow(Find("x"));
    std::replace(row.begin(), row.end(), ',', '.');
    EXPECT_EQ(row, "x\t0.0%\t100.0%\t100.0%");
}

// Button 103 of closed questions opens the build options: with one question
// the sequence options are hidden and stay off; with two, the names prefix
// and the exclusions typed in the dialog rebuild the table.
TEST_F(GeneralisedWindowTest, BuildOptionsDialogPrefixesNamesAndExcludesLines)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    const int y = AddQuestion({.type = 1, .name = "Y", .categories = "x;y;z", .categoryCount = 3});
    Open();
    // X takes x, y and z once each; Y takes x twice, z once and never y.
    const unsigned char rows[][2] = {{1, 1}, {2, 1}, {3, 3}};
    for (const auto& r : rows)
        Append({{r[0]}, {r[1]}});
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());

    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    std::string label;
    (void)GetDlgItemString(window, 103, &label, 64);
    EXPECT_EQ(label, "Options");
    ASSERT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(window, 103)));
    // Switched on beforehand, so that the check after OK shows the dialog turning it off when only
    // one question is chosen.
    Generalised().sequenceMode = true;
    std::map<int, bool> shownWithOne;
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        // Visibility is read inside the step, while the dialog exists; the checks are made after
        // the command has returned.
        for (int id : {5, 6, 7, 12, 13, 14})
            shownWithOne[id] = platform::IsWindowVisible(platform::GetDlgItem(dialog, id));
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 103, 0);
    for (int id : {5, 6, 7, 12, 13, 14})
        EXPECT_FALSE(shownWithOne[id]) << "control " << id << " with one question";
    EXPECT_FALSE(Generalised().sequenceMode);

    Generalised().chosen = {x, y};
    // -3 opens the table on the questions already in the settings. No dialog asks for them, so no
    // step is queued.
    window = OpenGeneralisedTable(-3, 23);
    ASSERT_NE(window, nullptr);
    // Without the prefix both questions feed the same value "x". Once the prefix is on, this name
    // is no longer found.
    ASSERT_GE(Find("x"), 0);
    bool exclusionShownBefore = true, exclusionShownAfter = false, namesShown = false;
    // Checking box 8 from code sends no command, so WM_COMMAND is sent by hand to make the
    // exclusions edit 14 appear. Its visibility is read before and after.
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        namesShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 7));
        exclusionShownBefore = platform::IsWindowVisible(platform::GetDlgItem(dialog, 14));
        (void)CheckDlgItem(dialog, 7, 1);
        (void)CheckDlgItem(dialog, 8, 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 8, 0);
        exclusionShownAfter = platform::IsWindowVisible(platform::GetDlgItem(dialog, 14));
        // Two patterns parted by ';'. '*' stands for any run of characters and '?' for a single
        // one, so "?X?.y" matches "[X].y" and "*.z" matches the z of both questions.
        SetDlgItemString(dialog, 14, " \t*.z  ;?X?.y");
        SetDlgItemString(dialog, 6, "-3");
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 103, 0);
    EXPECT_TRUE(namesShown);
    EXPECT_FALSE(exclusionShownBefore);
    EXPECT_TRUE(exclusionShownAfter);
    EXPECT_TRUE(Generalised().namePrefix);
    EXPECT_TRUE(Generalised().exclusionOn);
    EXPECT_EQ(Generalised().minimumValues, 0) << "a negative number reads as 0";
    ASSERT_EQ(Generalised().exclusions.size(), 2u);
    EXPECT_EQ(Generalised().exclusions[0], "*.z") << "blanks collapsed and trimmed";
    EXPECT_EQ(Find("x"), -1);
    // A prefixed value reads "[question].value", so the same category of two questions makes two
    // values.
    ASSERT_GE(Find("[X].x"), 0);
    ASSERT_GE(Find("[Y].x"), 0);
    // The single x of the first observation; the two x of Y, from the first two observations, are
    // counted apart below.
    EXPECT_EQ(GeneralisedTableData().values[static_cast<std::size_t>(Find("[X].x"))].citations, 1);
    EXPECT_EQ(GeneralisedTableData().values[static_cast<std::size_t>(Find("[Y].x"))].citations, 2);
    // "[X].y" goes through the second pattern, "[X].z" and "[Y].z" through the first.
    for (const char* excluded : {"[X].y", "[X].z", "[Y].z"})
        EXPECT_EQ(Find(excluded), -1) << excluded;

    // Reopened, the dialog shows the entries joined, each followed by ';'.
    std::string shown;
    // Cancelled, so this opening only reads the edit. Only the first entry was typed with a ';'
    // after it, yet both show one.
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)GetDlgItemString(dialog, 14, &shown, 256);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 103, 0);
    EXPECT_EQ(shown, "*.z;?X?.y;");
}

// Button 103 of dates: the duration since a reference date question, in
// weeks; 13 days later reads 1 week, 13 days earlier -1. Switched off, the
// dates are shown again in the first format.
TEST_F(GeneralisedWindowTest, DurationDialogCountsWeeksSinceAReferenceQuestion)
{
    // D is the question tabulated, at index 0, and R the reference, at index 1.
    const int d = AddQuestion({.type = 8, .name = "D"});
    (void)AddQuestion({.type = 8, .name = "R"});
    Open();
    // 36524 is 01/01/2000.
    Append({Number(36524), Number(36537)});
    // The two records mirror each other: 36537 - 36524 = 13 days, once in each direction.
    Append({Number(36537), Number(36524)});
    platform::HWND window = OpenGeneralisedTable(d, 128);
    ASSERT_NE(window, nullptr);
    std::string label;
    (void)GetDlgItemString(window, 103, &label, 64);
    // The label of button 103 depends on the type of the questions: here it is the duration, for
    // closed questions the options.
    EXPECT_EQ(Utf8(label), "Durée");
    ASSERT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(window, 103)));
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::string valueAtOpening, formula;
    bool unitsEnabledBefore = true, comboShown = false, valueShown = true;
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)GetDlgItemString(dialog, 10, &valueAtOpening, 256);
        unitsEnabledBefore = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 12));
        (void)CheckDlgItem(dialog, 5, 1);
        platform::CheckRadioButton(dialog, 3, 4, 3);
        platform::CheckRadioButton(dialog, 6, 7, 6);
        (void)SetComboSelection(dialog, 8, 1);
        (void)SetComboSelection(dialog, 12, 4);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 6, 0);
        comboShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 8));
        valueShown = platform::IsWindowVisible(platform::GetDlgItem(dialog, 10));
        (void)GetDlgItemString(dialog, 13, &formula, 256);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 103, 0);
    // The fixed reference value proposed at opening is the current date, written in D's own kind
    // of date.
    EXPECT_EQ(valueAtOpening, FormatDateValue(GetCurrentDateValue(), SurveyGeneralisedAnswers(doc).DateKind(d)));
    EXPECT_FALSE(unitsEnabledBefore) << "duration off at opening";
    EXPECT_TRUE(comboShown);
    // With a question as the reference, the edit for a fixed date gives way to the combo of
    // questions.
    EXPECT_FALSE(valueShown);
    EXPECT_EQ(formula, "R - D");
    const GeneralisedSettings& s = Generalised();
    EXPECT_TRUE(s.durationOn);
    EXPECT_TRUE(s.referenceIsVariable);
    EXPECT_EQ(s.referenceQuestion, 1);
    EXPECT_TRUE(s.since);
    EXPECT_EQ(s.durationUnit, 4);
    // Only whole weeks count, and the rest is dropped towards zero: 13 / 7 = 1.86 gives 1, and
    // -1.86 gives -1, not -2.
    EXPECT_GE(Find("1"), 0);
    EXPECT_GE(Find("-1"), 0);
    EXPECT_EQ(GeneralisedTableData().valueCount, 2);

    // The settings of the duration are left as they are; only the box that switches it on is
    // cleared.
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)CheckDlgItem(dialog, 5, 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 103, 0);
    EXPECT_FALSE(Generalised().durationOn);
    // Format 0 is the full day, which is why 36524 reads 01/01/2000 again.
    EXPECT_EQ(Generalised().dateFormat, 0);
    EXPECT_GE(Find("01/01/2000"), 0);
}

// "Anal&yser": the window closes and the table's rows (all of them when
// fewer than three are selected) become a table of counts in the analysis window.
TEST_F(GeneralisedWindowTest, AnalyseHandsTheRowsToTheCountTableAnalysis)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    for (unsigned char code : {2, 1, 2, 2, 3})
        Append({{code}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(window, 104)));
    // Only two of the three rows are selected, which is below the three the analysis needs.
    GeneralisedTableData().values[static_cast<std::size_t>(Find("y"))].selected = true;
    GeneralisedTableData().values[static_cast<std::size_t>(Find("x"))].selected = true;
    SurveyGeneralisedAnswers answers(doc);
    // Made before the command, since the command closes the window. The adapter reads the same
    // document as the window does.
    const std::string expected = ExportTableForAnalysis(answers);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 4) << "header and the three values";
    (void)platform::SendMessage(window, platform::WM_COMMAND, 104, 0);
    EXPECT_EQ(GeneralisedWindow(), nullptr);
    ASSERT_NE(CurrentResult(), nullptr);
    // 15 is the kind of a result made from a table of counts, and its source text is kept in the
    // result, unchanged from the export.
    EXPECT_EQ(CurrentResult()->Kind, 15);
    EXPECT_EQ(CurrentResult()->CountTableText, expected);
    EXPECT_FALSE(CountTableWarningsSuppressed());
    // The analysis window opened by the command is now the active view.
    CloseActiveView();
}

// "Regrouper les valeurs" of codes: the positions typed are kept but those
// outside 1..255, the code list's text, line count and columns are shown, and
// the chosen column is stored; a missing file says so and offers no column.
TEST_F(GeneralisedWindowTest, RegroupCodesDialogKeepsPositionsAndChoosesTheColumn)
{
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    GeneralisedSettings& s = Generalised();
    // A line of the file holds a code, its label and then its categories, parted by '='. Here
    // there is one category, which makes three columns. The last line has no line break and is
    // still counted.
    s.codeListFile = WriteFixture("villes.txt", "01=Paris=IDF\r\n02=Lyon=ARA");
    std::string codes, count, path;
    int columns = 0;
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)GetDlgItemString(dialog, 34, &codes, 1024);
        (void)GetDlgItemString(dialog, 32, &count, 64);
        (void)GetDlgItemString(dialog, 35, &path, 1024);
        columns = GetComboCount(dialog, 37);
        (void)CheckDlgItem(dialog, 31, 1);
        (void)SetComboSelection(dialog, 37, 2);
        // Out of order, with 0 just below the range, 300 above it and a final ';' that adds no
        // position.
        SetDlgItemString(dialog, 210, "3;0;1;300;");
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    ASSERT_TRUE(RunRegroupCodesDialog());
    EXPECT_EQ(codes, "01=Paris=IDF\r\n02=Lyon=ARA");
    EXPECT_EQ(count, "2 codes");
    EXPECT_EQ(path, s.codeListFile);
    EXPECT_EQ(columns, 3) << "Code, Libell\xE9, Cat.1";
    EXPECT_TRUE(s.codeListOn);
    EXPECT_EQ(s.codeColumn, 2);
    EXPECT_TRUE(s.positionsOn);
    // The positions are kept as one flag per number, so the whole range is checked: only 1 and 3
    // are set.
    for (int k = 0; k < 256; k++)
        EXPECT_EQ(s.positions[static_cast<std::size_t>(k)], k == 1 || k == 3) << "position " << k;
    std::string shownPositions;
    // The path is changed and the other settings are kept, so that the second opening shows the
    // positions just stored.
    s.codeListFile = folder + "/absent.txt";
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)GetDlgItemString(dialog, 210, &shownPositions, 64);
        (void)GetDlgItemString(dialog, 35, &path, 1024);
        columns = GetComboCount(dialog, 37);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_FALSE(RunRegroupCodesDialog());
    // Written again from the flags, hence in ascending order and not as typed.
    EXPECT_EQ(shownPositions, "1;3;") << "only the kept positions";
    EXPECT_EQ(path, "Dictionnaire introuvable");
    EXPECT_EQ(columns, 0);
    // The missing file offers no column to choose, yet the column stored before stays in the
    // settings.
    EXPECT_EQ(s.codeColumn, 2) << "cancelled: unchanged";
}

namespace
{

// The file dialogs answered in turn with the paths given.
class ScriptedPaths : public FileDialogRunner
{
public:
    // Gives the next path at each call and returns false once they are used up, as for a cancelled
    // dialog.
    bool Run(const FileDialogRequest& request, std::string* path, int* filterIndex) override
    {
        // Noted before the paths are looked at, so that a call left without an answer is recorded
        // too.
        saves.push_back(request.save);
        if (next >= paths.size())
            return false;
        *path = paths[next++];
        *filterIndex = 1;
        // Filter 1 is reported whatever the request offers.
        return true;
    }
    std::vector<std::string> paths;
    std::vector<bool> saves;
    // Index of the next path to give; it never goes past the end of the paths.
    std::size_t next = 0;
};

} // namespace

// "Ouvrir..." puts a rules file into the edit; "Enregistrer..." writes the
// edited rules under the name given, ".dic" added; OK keeps the edited rules.
TEST_F(GeneralisedWindowTest, SimplifyDialogOpensAndSavesRuleFiles)
{
    // Installed before the dialog runs, since buttons 7 and 8 of the dialog ask for their path
    // through this service.
    ScriptedPaths files;
    ScopedService<FileDialogRunner> installed{&files};
    const std::string rules = "B=x=y=\r\n(z)\r\n";
    // The first path answers "Ouvrir...", the second "Enregistrer...". The second has no extension
    // and its file does not exist yet.
    files.paths = {WriteFixture("regles.txt", rules), folder + "/copie"};
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::string opened, shownName, savedName;
    bool buttonsEnabled = false;
    // Both buttons are sent, not posted, so the file is already read or written when the next line
    // looks at edit 11 or at the name in control 13.
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        buttonsEnabled = platform::IsWindowEnabled(platform::GetDlgItem(dialog, 7)) &&
                         platform::IsWindowEnabled(platform::GetDlgItem(dialog, 8));
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 7, 0);
        (void)GetDlgItemString(dialog, 11, &opened, 1024);
        (void)GetDlgItemString(dialog, 13, &shownName, 1024);
        // The rules are changed between opening and saving, so that the saved file can be told
        // from the one opened.
        SetDlgItemString(dialog, 11, opened + "C=w=\r\n");
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 8, 0);
        (void)GetDlgItemString(dialog, 13, &savedName, 1024);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    ASSERT_TRUE(RunSimplifyDialog(2));
    EXPECT_TRUE(buttonsEnabled);
    EXPECT_EQ(opened, rules);
    EXPECT_EQ(shownName, files.paths[0]);
    // One open request, then one save request.
    EXPECT_EQ(files.saves, (std::vector<bool>{false, true}));
    EXPECT_EQ(savedName, folder + "/copie.dic");
    std::ifstream in(folder + "/copie.dic", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, rules + "C=w=\r\n");
    // OK stores the text of the edit, not that of the file opened first.
    EXPECT_EQ(Generalised().simplifications, rules + "C=w=\r\n");
    // The last file saved replaces the one opened as the file of the rules.
    EXPECT_EQ(Generalised().simplificationFile, folder + "/copie.dic");
}

// Resizing: the list follows both ways, the comment moves with the bottom
// edge and the width, the title with the width, the buttons stay.
TEST_F(GeneralisedWindowTest, ResizingGrowsTheListAndMovesTheComment)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y", .categoryCount = 2});
    Open();
    Append({{1}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    // Gives the place of a control in the window. It is read before and after the resizing, and
    // only the differences are checked, so that the test depends on no layout figure.
    const auto rectOf = [window](int id) {
        platform::Rect r{};
        GetDlgItemRect(window, id, &r);
        return r;
    };
    const platform::Rect list = rectOf(3), comment = rectOf(4), title = rectOf(5), button = rectOf(101);
    platform::Rect frame{};
    (void)platform::GetWindowRect(window, &frame);
    // The window is made 100 narrower and 50 lower. SWP_NOMOVE makes the position 0, 0 ignored, so
    // the top left corner stays where it was.
    ASSERT_TRUE(platform::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left - 100,
                                       frame.bottom - frame.top - 50, platform::SWP_NOMOVE | platform::SWP_NOZORDER));
    const platform::Rect list2 = rectOf(3), comment2 = rectOf(4), title2 = rectOf(5), button2 = rectOf(101);
    EXPECT_EQ(list2.left, list.left);
    EXPECT_EQ(list2.top, list.top);
    // The left and top edges are fixed, so the whole change of the window goes to the list's right
    // and bottom edges.
    EXPECT_EQ(list2.right - list.right, -100);
    EXPECT_EQ(list2.bottom - list.bottom, -50);
    // Top and bottom move by the same amount: the comment keeps its height and stays at the
    // bottom, while the list above it gives up the space.
    EXPECT_EQ(comment2.top - comment.top, -50);
    EXPECT_EQ(comment2.bottom - comment.bottom, -50);
    EXPECT_EQ(comment2.right - comment.right, -100);
    EXPECT_EQ(title2.top, title.top);
    // The title follows the width only.
    EXPECT_EQ(title2.right - title.right, -100);
    EXPECT_EQ(button2.left, button.left);
    EXPECT_EQ(button2.top, button.top);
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
    // The loop stops at the first question of type 6, as text is then no longer negative.
    for (int q = 0; q < doc.QuestionCount() && text < 0; q++)
        if (doc.Question(q).Type == 6)
            text = q;
    ASSERT_GE(text, 0);
    platform::HWND window = OpenGeneralisedTable(text, 32);
    ASSERT_NE(window, nullptr);
    // Two values are grouped next, so at least three are needed for another one to remain beside
    // the group.
    ASSERT_GE(GeneralisedTableData().valueCount, 3);
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    // The table opens with its rows by citations, so rows 0 and 1 are the two most cited values.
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
    // Counted now, and with the texts copied, because d refers to the shared table, which is built
    // again below for the reopened survey.
    std::map<std::string, int> expected;
    // The list of an observation numbers its values from 1, hence the entry - 1.
    for (int i = 0; i < doc.observationCount; i++)
        for (std::uint32_t entry : ListOf(i))
            expected[d.values[entry - 1].text]++;
    const int before = doc.QuestionCount();
    for (int dialogs = 0; dialogs < 2; dialogs++) // the recode dialog, then the name prompt
        display.QueueStep([&] {
            (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0);
        });
    (void)platform::SendMessage(window, platform::WM_COMMAND, 106, 0);
    CloseGeneralisedWindow();
    // The index the new question will have is the old number of questions, kept in "before".
    ASSERT_EQ(doc.QuestionCount(), before + 1);
    SurveyDocument reopened;
    reopened.surveyFileName = doc.surveyFileName;
    reopened.freeSpace = doc.freeSpace;
    OpenSurvey(reopened, OpenNamed);
    ASSERT_EQ(reopened.QuestionCount(), before + 1);
    const QuestionRecord& made = reopened.Question(before);
    EXPECT_TRUE(made.Type == 1 || made.Type == 2);
    // A closed question holds at most 255 categories, so the expected number is capped there.
    EXPECT_EQ(made.NbModalites, static_cast<int>(std::min<std::size_t>(expected.size(), 255)));
    AttachSurvey(reopened);
    SurveyGeneralisedAnswers answers(reopened);
    // The table is now made of the new question alone, without the grouping rule: the group must
    // come back as an ordinary category.
    Generalised().chosen = {before};
    Generalised().simplifications.clear();
    ClassifyChosenVariables(answers);
    BuildGeneralisedTable(answers);
    // Each value must be found under the same text and cited by as many observations as had it in
    // their lists.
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

// The values' column fits the widest value (and five blanks), within the
// list less two number columns: it was left without width, so that no value showed.
TEST_F(GeneralisedWindowTest, TheValuesColumnFitsTheWidestValueWithinTheList)
{
    // The two categories differ widely in length, so a column fitted to the first value or to the
    // heading would not pass.
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "a;bbbbbbbbbbbbbbbbbbbb", .categoryCount = 2});
    Open();
    Append({{1}});
    Append({{2}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    // Asks the list at each call, since the width is checked once after the opening and once after
    // F5.
    const auto width = [&] { return static_cast<int>(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, 0, 0)); };
    platform::HDC dc = platform::GetDC(list);
    ASSERT_NE(dc, nullptr);
    // The longest value, 20 letters, with the five blanks added to its end.
    const int expected = dc->GetTextExtent("bbbbbbbbbbbbbbbbbbbb     ").cx;
    platform::ReleaseDC(list, dc);
    // Makes sure that the measure gives a real width before the column is compared with it.
    EXPECT_GT(expected, 20);
    EXPECT_EQ(width(), expected);
    // Number columns as wide as the list: the first keeps its least width.
    platform::Rect client{};
    (void)platform::GetClientRect(list, &client);
    // Two number columns of this width are wider than the list itself, so nothing is left for the
    // values. F5 widens them further and lays the columns out again.
    Generalised().columnWidth = client.right - client.left;
    (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_F5, 0);
    // The width falls back to the least one, 5, rather than to zero or below.
    EXPECT_EQ(width(), 5);
}

// F5 widens the number columns, F12 goes through the contents of the cells and Escape closes the
// window, all sent as key messages to the window itself.
TEST_F(GeneralisedWindowTest, FunctionKeysWidenColumnsAndCycleTheCellValues)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y", .categoryCount = 2});
    Open();
    Append({{1}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    Generalised().columnWidth = 12;
    (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_F5, 0);
    // F5 adds 5 to the width kept in the settings: 12 becomes 17.
    EXPECT_EQ(Generalised().columnWidth, 17);
    platform::HWND list = platform::GetDlgItem(window, 3);
    ASSERT_NE(list, nullptr);
    // Column 1 is the first number column; the new width is applied at once.
    EXPECT_EQ(platform::SendMessage(list, platform::LVM_GETCOLUMNWIDTH, 1, 0), 17);
    ASSERT_NE(CurrentResult(), nullptr);
    // The start of the cycle is fixed here, so that the modes expected below do not depend on how
    // the table opened.
    CurrentResult()->CellContentMode() = 1;
    // F12 doubles the mode up to 8 and then goes back to 1.
    const int cycle[] = {2, 4, 8, 1};
    for (int expected : cycle)
    {
        (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_F12, 0);
        EXPECT_EQ(CurrentResult()->CellContentMode(), expected);
    }
    (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_EQ(GeneralisedWindow(), nullptr);
}

// Command 109 lists the observations of the selected value, and the answer of the listing moves on
// to the next row or ends.
TEST_F(GeneralisedWindowTest, CharacteriseListsTheObservationsOfAValueAndMovesAlongTheRows)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    for (unsigned char code : {2, 1, 2, 3, 2, 1})
        Append({{code}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    platform::HWND list = platform::GetDlgItem(window, 3);
    // Rows by citations: y 3, x 2, z 1, TOTAL; from x the next rows are z, then y again (TOTAL skipped).
    SelectListViewItem(list, 1, true);
    // The next value twice, then the end.
    RecordingBriefListing listing;
    // The answer 1 asks for the next value. After the two given here the listing ends, which makes
    // three listings in all.
    listing.answers = {1, 1};
    ScopedService<BriefListing> installed(&listing);
    (void)platform::SendMessage(window, platform::WM_COMMAND, 109, 0);
    EXPECT_EQ(listing.titles, (std::vector<std::string>{"Observations ayant la valeur 'x'",
                                                        "Observations ayant la valeur 'z'",
                                                        "Observations ayant la valeur 'y'"}));
    // Observations are numbered from 0: x was answered by the second and the sixth, z by the
    // fourth, y by the first, third and fifth.
    EXPECT_EQ(listing.shown, (std::vector<std::vector<int>>{{1, 5}, {3}, {0, 2, 4}}));
    // Shown with its "previous" and "next" buttons.
    EXPECT_EQ(listing.modes, std::vector<int>(3, BriefListingSteps));
    // The row listed last is the only one selected.
    EXPECT_EQ(GetListViewSelection(list), 0);
    // Row 1, selected at the start, was deselected as the listing moved on.
    EXPECT_EQ(IsListViewItemSelected(list, 1), 0);
}

// Recoding asks for a name after its own dialog. This checks a cancelled prompt, a name already in
// use and a name typed with blanks around it.
TEST_F(GeneralisedWindowTest, TheNamePromptRefusesANameAlreadyUsed)
{
    QuietOpening quiet;
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    ASSERT_TRUE(WriteNewSurveyQuestionnaire(doc));
    for (unsigned char code : {2, 1, 2, 3})
        Append({{code}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::vector<std::string> offered;
    // Queues the answer to one dialog and keeps the text its control 3 showed before. The step
    // runs after this function has returned, so the name and the button are captured by value;
    // offered outlives the step and is captured by reference.
    const auto answer = [&](const char* name, int button)
    {
        display.QueueStep([&offered, name, button] {
            platform::HWND dialog = platform::GetActiveWindow();
            std::string shown;
            (void)GetDlgItemString(dialog, 3, &shown, 256);
            offered.push_back(shown);
            // A null name leaves the text as the dialog offered it.
            if (name != nullptr)
                SetDlgItemString(dialog, 3, name);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, button, 0);
        });
    };
    // Cancelled: nothing added.
    answer(nullptr, platform::IDOK); // the recode dialog
    // OK on the recode dialog and Cancel on the prompt: the recoding is given up as a whole.
    answer(nullptr, platform::IDCANCEL);
    (void)platform::SendMessage(window, platform::WM_COMMAND, 106, 0);
    EXPECT_EQ(doc.QuestionCount(), 1);
    // "X" is taken: said, and asked again; "  NEUF " is kept without its blanks.
    platform::ClearMessageBoxLog();
    // The log and the offered texts are emptied, so that the figures below count the second run
    // only.
    offered.clear();
    answer(nullptr, platform::IDOK);
    // The refusal reopens the prompt, so this run needs three steps: the recode dialog, the
    // refused name and the accepted one.
    answer("X", platform::IDOK);
    answer("  NEUF ", platform::IDOK);
    (void)platform::SendMessage(window, platform::WM_COMMAND, 106, 0);
    ASSERT_EQ(doc.QuestionCount(), 2);
    EXPECT_EQ(std::string(doc.Question(1).Variable.Get()), "NEUF");
    ASSERT_EQ(offered.size(), 3u);
    // offered[0] comes from the recode dialog and offered[1] from the first prompt. The second
    // prompt still shows the refused name, so that it can be corrected.
    EXPECT_EQ(offered[2], "X");
    const std::vector<platform::MessageBoxRecord> boxes = platform::GetMessageBoxLog();
    // The message box is only logged and uses up no step; the trimmed name raised none.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Fr("Le nom 'X' est déjà utilisé."));
}

// For numeric questions button 103 hands the question over to the numeric classes and the table's
// window closes.
TEST_F(GeneralisedWindowTest, ClassesOpensTheNumericClassesOfTheQuestionInPlaceOfTheTable)
{
    const int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = 4});
    Open();
    for (double v : {3.0, 5.0, 3.0})
        Append({Number(v)});
    std::vector<int> opened;
    // The function that opens the classes is replaceable through this accessor. It is kept here
    // and put back at the end of the test.
    const std::function<int(int)> saved = GeneralisedNumericClasses();
    // Stands in for the classes: it notes the question received and returns 1, as an opening that
    // succeeded.
    GeneralisedNumericClasses() = [&opened](int q)
    {
        opened.push_back(q);
        return 1;
    };
    platform::HWND window = OpenGeneralisedTable(n, 8);
    ASSERT_NE(window, nullptr);
    std::string label;
    (void)GetDlgItemString(window, 103, &label, 64);
    EXPECT_EQ(label, "Classes...");
    EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(window, 103)));
    (void)platform::SendMessage(window, platform::WM_COMMAND, 103, 0);
    // Called once, with the index of the question the table was made on.
    EXPECT_EQ(opened, (std::vector<int>{n}));
    EXPECT_EQ(GeneralisedWindow(), nullptr);
    GeneralisedNumericClasses() = saved;
}

// Combo 111 of dates: the formats, then "Durée"; a format rebuilds the table
// in it; "Durée" cancelled puts the combo back on the format shown.
TEST_F(GeneralisedWindowTest, TheDisplayComboChangesTheDateFormat)
{
    const int d = AddQuestion({.type = 8, .name = "D"});
    Open();
    // 36524 is 01/01/2000, then 14/01/2000 and 05/03/2000.
    for (double day : {36524.0, 36537.0, 36589.0})
        Append({Number(day)});
    platform::HWND window = OpenGeneralisedTable(d, 128);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(window, 111)));
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(window, 112)));
    EXPECT_EQ(GetComboCount(window, 111), 11);
    EXPECT_EQ(GetComboSelection(window, 111), 0);
    EXPECT_EQ(GeneralisedTableData().valueCount, 3);
    // Selecting a line from code does not notify the window, so the notification is sent as well.
    const auto choose = [window](int line)
    {
        (void)SetComboSelection(window, 111, line);
        (void)platform::SendMessage(window, platform::WM_COMMAND, platform::MAKEWPARAM(111, platform::CBN_SELCHANGE), 0);
    };
    choose(3); // "Mois": January twice, March once
    EXPECT_EQ(Generalised().dateFormat, 3);
    // The two January dates fall together, so three values become two.
    EXPECT_EQ(GeneralisedTableData().valueCount, 2);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep([&] {
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    choose(10);
    EXPECT_FALSE(Generalised().durationOn);
    EXPECT_EQ(GetComboSelection(window, 111), 3);
    EXPECT_EQ(Generalised().dateFormat, 3);
}

// A table of codes opens with the code list its question names, or with the
// one of the previous opening while that file is there; a table of other
// answers opens without a code list.
TEST_F(GeneralisedWindowTest, ATableOfCodesOpensWithTheCodeListOfItsQuestion)
{
    const int c = AddQuestion({.type = 7, .name = "C"});
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y", .categoryCount = 2});
    Open();
    // The two files differ in their number of columns, 3 against 2, so that the combo tells which
    // of them was used.
    const std::string named = WriteFixture("villes.txt", "01=Paris=IDF\r\n02=Lyon=ARA");
    const std::string before = WriteFixture("avant.txt", "01=Un\r\n02=Deux");
    struct Case
    {
        int question;
        std::string questionFile, previousFile;
        bool on;
        std::string used;
        int columns;
    };
    // The question's own file wins, whether or not there is a previous one. If it is missing, the
    // previous file is used. If neither can be used, the list is off and the path in the settings
    // is left as it was. The last case is not a question of codes: the list stays off although
    // both files exist.
    const Case cases[] = {
        {c, named, "", true, named, 3},
        {c, named, before, true, named, 3},
        {c, folder + "/absent.txt", before, true, before, 2},
        {c, "", folder + "/absent.txt", false, folder + "/absent.txt", 0},
        {x, named, before, false, before, 0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.questionFile + " / " + k.previousFile);
        // Both questions name the same file, so that only their type makes the difference between
        // the cases.
        doc.Question(c).FichierCodes.Set(k.questionFile.c_str());
        doc.Question(x).FichierCodes.Set(k.questionFile.c_str());
        Generalised().codeListFile = k.previousFile;
        // Off before each opening, so that a list found on was switched on by the opening itself.
        Generalised().codeListOn = false;
        platform::HWND window = OpenGeneralisedTable(k.question, k.question == c ? 64 : 255);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Generalised().codeListOn, k.on);
        EXPECT_EQ(Generalised().codeListFile, k.used);
        // Without a code list the combo is left empty.
        EXPECT_EQ(GetComboCount(window, 111), k.columns) << "the code list's columns";
        EXPECT_EQ(platform::IsWindowVisible(platform::GetDlgItem(window, 112)) != 0, k.on);
        // Closed so that the next case opens a new window instead of finding this one.
        CloseGeneralisedWindow();
    }
}

// The list's clicks: a click never leaves the TOTAL row selected, a double
// click lists the observations of the first selected value; the window's
// title tells the observations the table is made on, again after a change
// of the selection.
TEST_F(GeneralisedWindowTest, ListClicksAndTheTitleWithItsObservations)
{
    const int x = AddQuestion({.type = 1, .name = "X", .categories = "x;y;z", .categoryCount = 3});
    Open();
    for (unsigned char code : {2, 1, 2, 3, 2, 1})
        Append({{code}});
    platform::HWND window = OpenGeneralisedTable(x, 23);
    ASSERT_NE(window, nullptr);
    platform::HWND list = platform::GetDlgItem(window, 3);
    // Sends the window the notification the list would send for a click. Only the header is filled
    // in, with no row, so the window has to look at the selection itself.
    const auto notify = [&](int code) {
        platform::NMHDR header{};
        header.hwndFrom = list;
        header.idFrom = 3;
        header.code = static_cast<platform::UINT>(code);
        return platform::SendMessage(window, platform::WM_NOTIFY, 3, reinterpret_cast<platform::LPARAM>(&header));
    };
    // Rows by citations: y 3, x 2, z 1, TOTAL.
    SelectListViewItem(list, 1, true);
    // Row 3 is TOTAL, selected next to x as a click with several rows could leave it.
    SelectListViewItem(list, 3, true);
    (void)notify(platform::NM_CLICK);
    EXPECT_EQ(IsListViewItemSelected(list, 3), 0) << "TOTAL";
    EXPECT_NE(IsListViewItemSelected(list, 1), 0);
    RecordingBriefListing listing;
    // The answer 0 ends the listing after the first value.
    listing.answers = {0};
    ScopedService<BriefListing> installed(&listing);
    (void)notify(platform::NM_DBLCLK);
    EXPECT_EQ(listing.titles, (std::vector<std::string>{"Observations ayant la valeur 'x'"}));

    // The expected title is built with the same function as the sample's caption, so the test
    // fixes how the parts are joined and not the wording.
    std::string expected = "TABLEAU GENERALISE";
    AppendSampleInfo(expected, CurrentSample(doc));
    const auto title = [&] {
        char text[512] = {};
        (void)platform::GetWindowText(window, text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(title(), expected);
    // Makes sure that the caption adds something, as the comparison above would also hold with an
    // empty one.
    EXPECT_NE(expected, "TABLEAU GENERALISE");
    FilterOnFirstCategory(doc, x);
    // The first category, x, was answered by 2 of the 6 observations.
    ASSERT_EQ(ComputeFilterMembership(doc), 2);
    doc.selection.selectedCount = 2; // as the selection's change leaves it
    (void)platform::SendMessage(window, 0xC001, 0, 0);
    // The message sent just above tells the window that the selection has changed; the caption is
    // made again from the new sample.
    expected = "TABLEAU GENERALISE";
    AppendSampleInfo(expected, CurrentSample(doc));
    EXPECT_EQ(title(), expected);
    // The new caption must give the 2 observations kept and no longer the 6 of the whole survey.
    EXPECT_NE(expected.find("2"), std::string::npos) << expected;
    EXPECT_EQ(expected.find("6"), std::string::npos) << expected;
}

namespace
{

// The text colour the dialog gives one of its statics (0x123456 when it gives none).
platform::ColorRef StaticTextColour(platform::HWND dialog, int id)
{
    // Only the text colour of this context is used, so a tiny bitmap is enough to create it.
    auto dc = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(2, 2));
    // A colour set in advance tells a dialog that chose a colour from one that left the context
    // alone.
    dc->SetTextColor(0x123456);
    const platform::LRESULT coloured =
        platform::SendMessage(dialog, platform::WM_CTLCOLORSTATIC, reinterpret_cast<platform::WPARAM>(dc.get()),
                              reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(dialog, id)));
    // WM_CTLCOLORSTATIC returns a brush when the dialog colours the text itself. With 0 the
    // context's colour means nothing, so the preset one is returned.
    return coloured != 0 ? dc->GetTextColor() : 0x123456;
}

} // namespace

// The variable choice shows the count of the selected questions and the
// button that deselects them from two selected questions; its refusal is in
// the alert colour. The duration's formula is in the highlight colour, the
// new variable's limit in the alert colour.
TEST_F(GeneralisedWindowTest, TheChoiceCountsItsSelectionAndTheDialogsColourTheirTexts)
{
    for (const char* name : {"A", "B", "C"})
        (void)AddQuestion({.type = 8, .name = name});
    Open();
    Generalised().typeFilter = 128;
    // The dialog opens with question 0 already selected, which gives the case of a single
    // selection.
    Generalised().chosen = {0};
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    struct Seen
    {
        bool count, none;
        std::string text;
    };
    std::vector<Seen> seen;
    platform::ColorRef refusal = 0;
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        // Notes the state of the count (34) and of the deselecting button (24). It is called three
        // times: at opening, with a second question, and after the button.
        const auto look = [&] {
            std::string text;
            (void)GetDlgItemString(dialog, 34, &text, 64);
            seen.push_back({platform::IsWindowVisible(platform::GetDlgItem(dialog, 34)) != 0,
                            platform::IsWindowVisible(platform::GetDlgItem(dialog, 24)) != 0, Utf8(text)});
        };
        look();
        (void)SelectListItems(dialog, 14, 2, true);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(14, platform::LBN_SELCHANGE), 0);
        look();
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 24, 0);
        look();
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        // OK with nothing selected was refused, so the dialog is still open and its control 5
        // shows the reason.
        refusal = StaticTextColour(dialog, 5);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_FALSE(RunVariableChoiceDialog(false));
    ASSERT_EQ(seen.size(), 3u);
    // A single selected question shows neither the count nor the button.
    EXPECT_FALSE(seen[0].count);
    EXPECT_FALSE(seen[0].none);
    EXPECT_TRUE(seen[1].count);
    EXPECT_TRUE(seen[1].none);
    EXPECT_EQ(seen[1].text, "2 éléments sélectionnés");
    EXPECT_FALSE(seen[2].count) << "none selected after the button";
    EXPECT_FALSE(seen[2].none);
    EXPECT_EQ(refusal, GetPaletteColor(-2));

    platform::ColorRef formula = 0, other = 0;
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        formula = StaticTextColour(dialog, 13);
        // Another text of the same dialog, for contrast: it gets no colour of its own and returns
        // the preset one.
        other = StaticTextColour(dialog, 5);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_FALSE(RunTableDurationDialog());
    EXPECT_EQ(formula, GetPaletteColor(-1));
    EXPECT_EQ(other, 0x123456u);

    platform::ColorRef limit = 0;
    display.QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        limit = StaticTextColour(dialog, 12);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_FALSE(RunRecodeDialog());
    EXPECT_EQ(limit, GetPaletteColor(-2)) << "the new variable's limit";
}
