/*
 * Drives the classification dialog and its result window on a headless display, from the choice of
 * criteria to the new variable, the text export, the clipboard and the report. The answers to
 * modal dialogs are queued before the call that opens them, because that call returns after the
 * dialog has closed. Messages then reach the window as its buttons and lists would send them, and
 * the outcome is read from the window, the document and the shared list of classifications.
 * Settings, handlers and the window outlive a test, so the fixture saves, resets or closes them
 * around it.
 */
#include "tests/analysis/analyses/numeric/ClassesSurveyFixture.h"
#include "tests/analysis/tabulation/RecordingBriefListing.h"

#include "analysis/analyses/charts/ChartModel.h"
#include "analysis/analyses/classify/ClassesCommands.h"
#include "analysis/analyses/classify/ClassificationExport.h"
#include "analysis/analyses/classify/ClassificationRuns.h"
#include "analysis/analyses/classify/ClassificationWindow.h"
#include "analysis/analyses/classify/CriteriaDialog.h"
#include "analysis/analyses/classify/RandomDraws.h"
#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansAnalysis.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/tabulation/ResultTable.h"
#include "core/que/QuestionnaireRecords.h"
#include "analysis/shell/draw/Colors.h"
#include "platform/controls/lists/ListView.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

using namespace quorin;

namespace
{

class ClassificationWindowTest : public ClassesSurveyFixture
{
protected:
    void SetUp() override
    {
        ClassesSurveyFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        // Tests install commands into these shared handlers, so both members are copied whole;
        // putting the copies back also drops the commands a test has added.
        savedCommands = Handlers().analysis.commands;
        savedSurvey = Handlers().survey;
        TheClassificationSettings() = ClassificationSettings{};
    }
    void TearDown() override
    {
        // The window goes first, while the document, the handlers and the settings it was opened
        // with are still in place; the base fixture is taken down last.
        CloseClassificationWindow();
        Handlers().analysis.commands = savedCommands;
        Handlers().survey = savedSurvey;
        TheClassificationSettings() = ClassificationSettings{};
        ClassesSurveyFixture::TearDown();
    }
    // Two numeric criteria in three clear groups, and a five-category question.
    void MakeSurvey()
    {
        // The returned numbers serve later as criteria, as partition question and as the question
        // to read codes from. G is the one question with categories, so it is missing from the
        // list of criteria the dialog offers.
        x = AddQuestion({4, "X"});
        y = AddQuestion({4, "Y"});
        g = AddQuestion({1, "G", "a ; b ; c ; d ; e ;", 5, 0});
        Open();
        // Columns are X, Y and G. Rows 1 to 3 lie near (1, 1), rows 4 to 6 near (10, 10) and rows
        // 7 to 10 near (20, 1), so three classes have an obvious answer. The 0 in the last row is
        // a non-response to G.
        const double rows[][3] = {{1, 1, 1},   {2, 1, 1},  {1, 2, 2},  {10, 10, 2}, {11, 10, 3},
                                  {10, 11, 3}, {20, 1, 4}, {21, 2, 4}, {20, 2, 5},  {22, 1, 0}};
        for (const auto& r : rows)
            Append({r[0], r[1], r[2]});
    }
    // The dialog's steps, each run when the next modal dialog waits.
    void Step(std::function<void(platform::HWND)> act, bool ok = true)
    {
        // The step runs inside the modal loop, after this method has returned. What act captures
        // by reference must therefore live until the dialog has been run.
        auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        display.QueueStep(
            [this, act, ok]
            {
                platform::HWND dialog = platform::GetActiveWindow();
                if (act)
                    act(dialog);
                (void)platform::SendMessage(dialog, platform::WM_COMMAND, ok ? platform::IDOK : platform::IDCANCEL, 0);
                // The button message is sent, not posted, so the dialog has already judged its
                // fields here. An accepted or cancelled dialog may be gone, hence the test of the
                // window before its error line is read; a refusal is recognised by that line being
                // visible.
                std::string error;
                if (platform::IsWindow(dialog) &&
                    platform::IsWindowVisible(platform::GetDlgItem(dialog, ClassCriteriaError)) != 0)
                    (void)GetDlgItemString(dialog, ClassCriteriaError, &error, 256);
                // One entry is added per step, empty when nothing was refused, so the index in
                // errors is the number of the step.
                errors.push_back(error);
            });
    }
    // The answer to the new variable's name prompt: the name typed (offered
    // one kept when empty), or Cancel.
    void NameStep(const std::string& name, bool ok = true)
    {
        auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        display.QueueStep(
            [this, name, ok]
            {
                // The offered name is recorded before anything is typed over it. The button
                // message is posted here, so the step ends before the prompt acts on it.
                platform::HWND dialog = platform::GetActiveWindow();
                std::string offered;
                (void)GetDlgItemString(dialog, 3, &offered, 256);
                offeredNames.push_back(offered);
                if (!name.empty())
                    (void)platform::SetDlgItemText(dialog, 3, name.c_str());
                (void)platform::PostMessage(dialog, platform::WM_COMMAND, ok ? platform::IDOK : platform::IDCANCEL, 0);
            });
    }
    // A classification of X and Y in k classes, its window open: 1 when open.
    int OpenClassesOfXY(int k, int criteriaType = 0)
    {
        // The settings are filled directly and the window opened from them, without the criteria
        // dialog; no step has to be queued for it.
        ClassificationSettings& settings = TheClassificationSettings();
        settings.criteria = {x, y};
        settings.mode = ClassCountMode;
        settings.classCount = k;
        settings.criteriaType = criteriaType;
        return OpenClassificationWindow(true);
    }
    // Gives the category code of the question for the observations in order. It reads them one
    // after the other into the document's current record, so that record is changed on return.
    std::vector<int> CodesOf(int question)
    {
        std::vector<int> codes;
        for (int i = 0; i < doc.observationCount; i++)
        {
            EXPECT_TRUE(ReadObservation(doc, i));
            codes.push_back(GetAnswerCode(doc, question, 0, doc.currentRecord.data(), false));
        }
        return codes;
    }

    // Question numbers, -1 until MakeSurvey has run.
    int x = -1, y = -1, g = -1;
    std::vector<std::string> errors;
    std::vector<std::string> offeredNames;
    std::map<int, CommandHandler> savedCommands;
    SurveyOperations savedSurvey;
};

} // namespace

TEST(CriteriaChoiceTest, RefusalsInOrder)
{
    struct Case
    {
        ClassCriteriaChoice choice;
        // The number of the screen text that explains the refusal, 0 when the choice is accepted.
        int refusal;
        int k;
    };
    // The bounds are tried from both sides: 0 and 256 criteria are refused and 255 accepted, 1 and
    // 256 classes are refused and 7 accepted. Mode 3 without a partition question (-1) gives 9401.
    // In the accepted partitions the typed count 4 plays no part: 5 categories make 5 classes, or
    // 6 when the last field is false.
    const Case cases[] = {
        {{0, 2, 4, -1, 0, true}, 9403, 0},
        {{256, 2, 4, -1, 0, true}, 9403, 0},
        {{3, 3, 4, -1, 0, true}, 9401, 0},
        {{3, 2, 1, -1, 0, true}, 9402, 0},
        {{3, 2, 256, -1, 0, true}, 9402, 0},
        {{3, 2, 7, -1, 0, true}, 0, 7},
        // A five-category partition with the non-responses counted: six classes.
        {{3, 3, 4, 2, 5, false}, 0, 6},
        {{3, 3, 4, 2, 5, true}, 0, 5},
        {{255, 1, 4, -1, 0, true}, 0, 4},
    };
    for (const Case& c : cases)
    {
        int k = 0;
        EXPECT_EQ(CheckClassCriteriaChoice(c.choice, &k), c.refusal) << c.choice.criteriaCount << " " << c.choice.mode;
        // The class count is compared for accepted choices; after a refusal no value of k is
        // expected.
        if (c.refusal == 0)
        {
            EXPECT_EQ(k, c.k);
        }
    }
    // The byte E8 is the accented e of the single-byte Western code page, so the texts are
    // compared in that encoding and not in UTF-8.
    EXPECT_EQ(LoadScreenString(9403), "Nombre de crit\xE8res incorrect");
    EXPECT_EQ(LoadScreenString(9402), "Nombre de classes incorrect");
}

TEST_F(ClassificationWindowTest, CommandRunsTheDialogThenTheWindowAndMakesTheVariable)
{
    MakeSurvey();
    InstallClassesCommands();
    ASSERT_EQ(1u, Handlers().analysis.commands.count(ClassificationCommand));
    // Filled by the first step while the command below is running, then checked after it.
    int listed = 0;
    // No criterion: refused inside the dialog.
    Step([&](platform::HWND dialog) { listed = GetListCount(dialog, ClassCriteriaList); });
    // Two criteria, one class: refused.
    Step(
        [](platform::HWND dialog)
        {
            (void)SelectListItems(dialog, ClassCriteriaList, 0, true);
            (void)SelectListItems(dialog, ClassCriteriaList, 1, true);
            (void)CheckDlgItem(dialog, ClassCriteriaAutomaticRadio, 0);
            (void)CheckDlgItem(dialog, ClassCriteriaClassesRadio, 1);
            SetDlgItemNumber(dialog, ClassCriteriaClassCount, 1);
        });
    // The refusals leave the dialog open, so the three steps act on the same one. This step
    // changes the count alone and relies on the two criteria and the mode chosen in the step
    // before.
    Step([](platform::HWND dialog) { SetDlgItemNumber(dialog, ClassCriteriaClassCount, 3); });
    // The three queued steps are consumed inside this call, which comes back once the dialog is
    // accepted and the window open.
    ASSERT_EQ(1, Handlers().analysis.commands[ClassificationCommand](ClassificationCommand));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(listed, 2) << "the numeric questions";
    EXPECT_EQ(errors[0], "Nombre de crit\xE8res incorrect");
    EXPECT_EQ(errors[1], "Nombre de classes incorrect");
    EXPECT_EQ(errors[2], "");
    platform::HWND window = ClassificationWindow();
    ASSERT_NE(window, nullptr);
    const ClassificationList& list = Classifications();
    ASSERT_EQ(list.saved.size(), 1u);
    ASSERT_EQ(list.work.k, 3);
    EXPECT_EQ(GetComboCount(window, ClassificationRunsCombo), 1);
    std::string comment;
    (void)GetDlgItemString(window, ClassificationComment, &comment, 4000);
    EXPECT_NE(comment.find("2 variables ont"), std::string::npos) << comment;
    // "Variable..." asks the name: cancelled, nothing is made; a name in use
    // is refused and asked again; then the one typed is taken.
    const int before = doc.QuestionCount();
    // The name is left empty because the prompt is cancelled; the question count must then stay as
    // it was.
    NameStep("", false);
    (void)platform::SendMessage(window, platform::WM_COMMAND, ClassificationVariableButton, 0);
    EXPECT_EQ(doc.QuestionCount(), before);
    // Both answers are queued before the single press of the button: "X" is already the name of a
    // criterion, so the prompt comes back within the same command and takes the second answer. The
    // spaces around GROUPES are expected to be trimmed.
    NameStep("X");
    NameStep("  GROUPES ");
    (void)platform::SendMessage(window, platform::WM_COMMAND, ClassificationVariableButton, 0);
    ASSERT_EQ(doc.QuestionCount(), before + 1);
    // The first two prompts offer the default name, one for each press of the button. The third
    // offers "X", since the refused text stays in the field.
    EXPECT_EQ(offeredNames, (std::vector<std::string>{"CLASSIFICATION", "CLASSIFICATION", "X"}));
    // The new question is added at the end, so its number is the former count.
    const int made = before;
    EXPECT_STREQ(doc.Question(made).Variable.Get(), "GROUPES");
    EXPECT_EQ(doc.Question(made).NbModalites, 3);
    const std::vector<int> codes = CodesOf(made);
    // Category codes and class numbers both start at 1, so the answers written to the survey equal
    // the class of each observation without conversion.
    EXPECT_EQ(codes, Classifications().work.observationClass);
    std::vector<int> sizes(3, 0);
    for (int c : codes)
    {
        // Stops before a non-response code 0 could index the sizes at -1.
        ASSERT_GE(c, 1);
        sizes[c - 1]++;
    }
    for (int c = 0; c < 3; c++)
        EXPECT_EQ(sizes[c], Classifications().work.classes[c].memberCount);
    // The same choices after another opening give the same classes.
    const std::vector<int> first = Classifications().work.observationClass;
    CloseClassificationWindow();
    EXPECT_EQ(ClassificationWindow(), nullptr);
    ASSERT_EQ(1, OpenClassificationWindow(true));
    EXPECT_EQ(Classifications().work.observationClass, first);
}

// The class count typed is kept (held within 2 to 255) whatever the mode
// chosen: the next opening of the dialog shows it.
TEST_F(ClassificationWindowTest, TheTypedClassCountIsKeptInEveryMode)
{
    MakeSurvey();
    struct Case
    {
        int typed;
        int kept;
    };
    // 7 lies within the limits and is kept, 300 is brought down to 255 and 1 is raised to 2.
    for (const Case c : {Case{7, 7}, Case{300, 255}, Case{1, 2}})
    {
        ClassificationSettings& settings = TheClassificationSettings();
        // The starting count 4 differs from the three expected values, so a dialog that left the
        // setting untouched would fail each case. In this mode a typed 1 is corrected silently,
        // whereas the class count mode refuses it.
        settings.classCount = 4;
        settings.mode = AutomaticSearchMode;
        Step(
            [&c](platform::HWND dialog)
            {
                (void)SelectListItems(dialog, ClassCriteriaList, 0, true);
                (void)SelectListItems(dialog, ClassCriteriaList, 1, true);
                SetDlgItemNumber(dialog, ClassCriteriaClassCount, c.typed);
            });
        ASSERT_TRUE(RunClassCriteriaDialog(doc, settings)) << c.typed;
        EXPECT_EQ(settings.mode, AutomaticSearchMode);
        EXPECT_EQ(settings.classCount, c.kept) << c.typed;
    }
}

// The dialog's refusal is written in the alert colour.
TEST_F(ClassificationWindowTest, TheCriteriaRefusalIsInTheAlertColour)
{
    MakeSurvey();
    // This arbitrary colour stands for "not set". It is also put into the device context below, so
    // the test fails both when the message is not answered and when the answer leaves the text
    // colour alone.
    platform::ColorRef colour = 0x123456;
    Step(
        [&colour](platform::HWND dialog)
        {
            // The message needs a device context to write its colour into; nothing is drawn, so a
            // bitmap of 2 by 2 is enough.
            auto dc = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(2, 2));
            dc->SetTextColor(0x123456);
            const platform::LRESULT coloured = platform::SendMessage(
                dialog, platform::WM_CTLCOLORSTATIC, reinterpret_cast<platform::WPARAM>(dc.get()),
                reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(dialog, ClassCriteriaError)));
            colour = coloured != 0 ? dc->GetTextColor() : 0x123456;
        },
        false);
    // The step cancels the dialog, hence the false result; the colour was taken while the dialog
    // was still open.
    EXPECT_FALSE(RunClassCriteriaDialog(doc, TheClassificationSettings()));
    EXPECT_EQ(colour, GetPaletteColor(-2));
}

// The classes start from the categories of G, and observations then move to the nearest centre, so
// the final count has just an upper limit. Category b holds (1, 2) and (10, 10), whose mean is
// (5.5, 6). The squared distance of (10, 10) to it is 36.25, against 0.5 to the mean (10.5, 10.5)
// of category c, so b can lose its members.
TEST_F(ClassificationWindowTest, PartitionByAQuestionWithNonResponsesCounted)
{
    MakeSurvey();
    ClassificationSettings& settings = TheClassificationSettings();
    settings.criteria = {x, y};
    settings.mode = PartitionMode;
    settings.partitionQuestion = g;
    settings.ignoreNonResponses = false;
    // The dialog is not run here, so the count it would have worked out is given: five categories
    // and one class for the non-responses.
    settings.classCount = 6;
    ASSERT_EQ(1, OpenClassificationWindow(true));
    ASSERT_EQ(Classifications().saved.size(), 1u);
    EXPECT_TRUE(Classifications().saved[0].fromPartition);
    // Categories b and c split the middle group; nobody stays near 0.
    EXPECT_LE(Classifications().work.k, 6);
    const std::string comment = ClassificationCommentText(doc);
    EXPECT_NE(comment.find("la variable 'G'"), std::string::npos) << comment;
}

TEST_F(ClassificationWindowTest, RenamedClassesNameTheVariablesCategories)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenClassesOfXY(3));
    // The tests below index the names at 0 and 1.
    ASSERT_GE(ClassNames().size(), 3u);
    // The list's label edit ends with the new name.
    char typed[] = "Moyens";
    // The notification a list view sends when a label edit ends, built by hand. The row is counted
    // from 0, so row 1 is the second class.
    platform::NMLVDISPINFO info;
    info.hdr.hwndFrom = platform::GetDlgItem(ClassificationWindow(), ClassificationClassList);
    info.hdr.idFrom = ClassificationClassList;
    info.hdr.code = static_cast<platform::UINT>(platform::LVN_ENDLABELEDIT);
    info.item.iItem = 1;
    info.item.pszText = typed;
    (void)platform::SendMessage(ClassificationWindow(), platform::WM_NOTIFY, ClassificationClassList,
                                reinterpret_cast<platform::LPARAM>(&info));
    EXPECT_EQ(ClassNames()[1], "Moyens");
    // An edit ended with an empty text keeps the name.
    char empty[] = "";
    info.item.iItem = 0;
    info.item.pszText = empty;
    (void)platform::SendMessage(ClassificationWindow(), platform::WM_NOTIFY, ClassificationClassList,
                                reinterpret_cast<platform::LPARAM>(&info));
    EXPECT_EQ(ClassNames()[0], FrenchText("Classe n° 1"));
    // The text export: title, the class table with the names shown, comment.
    const std::string path = folder + "/export.txt";
    ASSERT_TRUE(AppendClassificationToFile(doc, path));
    // Read in binary so that the line ends are compared as the bytes written, \r\n included.
    std::ifstream in(path, std::ios::binary);
    const std::string exported((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A search backwards from position 0 can match only at the start, so a result of 0 means that
    // the file begins with this text.
    EXPECT_EQ(exported.rfind(ClassificationTitleText(doc) + "\r\n\r\n\r\n\r\nClasse", 0), 0u) << exported;
    EXPECT_NE(exported.find("\r\nMoyens\t"), std::string::npos);
    // The comment must be the very end of the file, with nothing after it.
    EXPECT_EQ(exported.substr(exported.size() - ClassificationCommentText(doc).size()), ClassificationCommentText(doc));
    // An empty name accepts the one offered, which gives the variable its default name.
    NameStep("");
    const int made = CreateClassificationVariable(doc);
    ASSERT_GE(made, 0);
    EXPECT_STREQ(doc.Question(made).Variable.Get(), "CLASSIFICATION");
    // Categories are counted from 1 and class names from 0: the label of category 2 is the name at
    // index 1.
    EXPECT_EQ(GetCategoryLabel(doc, made, 2), "Moyens");
    EXPECT_EQ(GetCategoryLabel(doc, made, 1), FrenchText("Classe n° 1"));
}

// "Analyser..." on numeric criteria: the classes' variable becomes the rows
// of a table of means of the criteria, which opens as the window closes; on
// other criteria the variable is made and the window stays.
TEST_F(ClassificationWindowTest, AnalyseOpensTheMeansOfTheCriteriaByClass)
{
    MakeSurvey();
    InstallMeansAnalyses();
    struct Case
    {
        int criteriaType;
        bool means;
    };
    // The case that leaves the window open comes first and closes it by hand. The two names differ
    // because the variable CL1 is still in the survey during the second case, and a name in use is
    // refused.
    for (const Case c : {Case{1, false}, Case{0, true}})
    {
        SCOPED_TRACE(c.criteriaType);
        ASSERT_EQ(1, OpenClassesOfXY(3, c.criteriaType));
        const int before = doc.QuestionCount();
        NameStep(c.means ? "CL2" : "CL1");
        (void)platform::SendMessage(ClassificationWindow(), platform::WM_COMMAND, ClassificationAnalyseButton, 0);
        ASSERT_EQ(doc.QuestionCount(), before + 1);
        if (!c.means)
        {
            EXPECT_NE(ClassificationWindow(), nullptr);
            CloseClassificationWindow();
            continue;
        }
        EXPECT_EQ(ClassificationWindow(), nullptr);
        const ResultTable* t = CurrentResult();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Kind, CategoryMeansKind);
        const CategoryMeansRecord* m = CurrentCategoryMeans();
        ASSERT_NE(m, nullptr);
        // The variable just made has the former question count as its number, and it must be the
        // one that supplies the rows.
        EXPECT_EQ(m->counts.rowQuestion, before);
        EXPECT_EQ(m->criteria, (std::vector<int>{x, y}));
        CloseAnalysisWindow();
    }
}

// The class list shows in the chart text font and the comment in the chart
// label font; after a change of the selection the caption names the sample.
TEST_F(ClassificationWindowTest, TheWindowsFontsAndItsCaptionAfterASelectionChange)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenClassesOfXY(2));
    const platform::HWND window = ClassificationWindow();
    ASSERT_NE(window, nullptr);
    // The fonts are compared by address: the controls must hold the very font the charts use, and
    // an equal copy would fail.
    EXPECT_EQ(GetDlgItemFont(window, ClassificationClassList), GetChartFont(ChartFont::Text).get());
    EXPECT_EQ(GetDlgItemFont(window, ClassificationComment), GetChartFont(ChartFont::Label).get());
    (void)platform::SendMessage(window, SelectionChangedMessage, 0, 0);
    char caption[256] = {};
    (void)platform::GetWindowText(window, caption, static_cast<int>(sizeof caption));
    // The caption must begin with the title, and since no selection was set the sample is the ten
    // rows of the survey.
    EXPECT_EQ(std::string(caption).rfind("CLASSIFICATION AUTOMATIQUE", 0), 0u) << caption;
    EXPECT_NE(std::string(caption).find("(10 observations)"), std::string::npos) << caption;
}

TEST_F(ClassificationWindowTest, AutomaticSearchKeepsOneRunPerClassCount)
{
    MakeSurvey();
    ClassificationSettings& settings = TheClassificationSettings();
    settings.criteria = {x, y};
    settings.mode = AutomaticSearchMode;
    ASSERT_EQ(1, OpenClassificationWindow(true));
    // Kept as a reference, so that the choice made in the combo further down is seen through it.
    const ClassificationList& list = Classifications();
    // Class counts 2 to 9 ([PARAMETRES] autonueesmin 2, autonueesmax 10).
    ASSERT_FALSE(list.saved.empty());
    EXPECT_LE(list.saved.size(), 8u);
    // Strictly increasing counts prove both the order and the absence of a second run for the same
    // count.
    for (std::size_t i = 1; i < list.saved.size(); i++)
        EXPECT_LT(list.saved[i - 1].run.k, list.saved[i].run.k);
    ASSERT_GE(list.current, 0);
    // The current run is the one with the smallest criterion; a tie is allowed.
    for (const Classification& c : list.saved)
        EXPECT_LE(list.saved[static_cast<std::size_t>(list.current)].run.criterion, c.run.criterion);
    EXPECT_EQ(GetComboCount(ClassificationWindow(), ClassificationRunsCombo), static_cast<int>(list.saved.size()));
    // Choosing another run in the combo makes it the current one.
    ASSERT_GT(list.saved.size(), 1u);
    // Some index that is not the current one; at least two runs are known to exist here.
    const int other = list.current == 0 ? 1 : 0;
    (void)SetComboSelection(ClassificationWindow(), ClassificationRunsCombo, other);
    (void)platform::SendMessage(ClassificationWindow(), platform::WM_COMMAND,
                                platform::MAKEWPARAM(ClassificationRunsCombo, platform::CBN_SELCHANGE), 0);
    EXPECT_EQ(list.current, other);
    EXPECT_EQ(list.work.k, list.saved[static_cast<std::size_t>(other)].run.k);
}

TEST_F(ClassificationWindowTest, WideningTheWindowWidensTheClassesAndTheComment)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenClassesOfXY(2));
    platform::HWND window = ClassificationWindow();
    platform::Rect before;
    GetDlgItemRect(window, ClassificationClassList, &before);
    platform::Rect frame;
    platform::GetWindowRect(window, &frame);
    // The flags make the call ignore the position and the stacking order, so the frame grows by
    // 100 to the right and keeps its height.
    ASSERT_TRUE(platform::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top,
                                       platform::SWP_NOMOVE | platform::SWP_NOZORDER));
    platform::Rect after;
    GetDlgItemRect(window, ClassificationClassList, &after);
    // The list takes the whole 100 while its left edge stays: it is stretched, not moved.
    EXPECT_EQ(after.right - after.left, before.right - before.left + 100);
    EXPECT_EQ(after.left, before.left);
}

TEST_F(ClassificationWindowTest, DetailListsTheObservationsOfEachClassInTurn)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenClassesOfXY(2));
    // The next class twice, then the end.
    RecordingBriefListing listing;
    // Two answers lead to three listings, as the third finds no answer left and ends the series.
    listing.answers = {1, 1};
    ScopedService<BriefListing> installed(&listing);
    (void)platform::SendMessage(ClassificationWindow(), platform::WM_COMMAND, ClassificationDetailButton, 0);
    ASSERT_EQ(listing.titles.size(), 3u);
    // Shown with its "previous" and "next" buttons.
    EXPECT_EQ(listing.modes, std::vector<int>(3, BriefListingSteps));
    EXPECT_EQ(listing.titles[0], FrenchText("Observations de la classe 'Classe n° 1'"));
    EXPECT_EQ(listing.titles[1], FrenchText("Observations de la classe 'Classe n° 2'"));
    // From the last class the next is the first again.
    EXPECT_EQ(listing.titles[2], listing.titles[0]);
    // The listing receives observation numbers counted from 0, which index the classes directly;
    // listing t belongs to class t + 1. The third listing repeats the first and is left out of the
    // count of ten.
    const std::vector<int>& classes = Classifications().work.observationClass;
    for (std::size_t t = 0; t < 2; t++)
        for (int i : listing.shown[t])
            EXPECT_EQ(classes[static_cast<std::size_t>(i)], static_cast<int>(t) + 1) << i;
    EXPECT_EQ(listing.shown[0].size() + listing.shown[1].size(), 10u);
}

namespace
{

// One log of what reaches the clipboard and of each paste into the report.
class ExportLog : public ClipboardSession, public ReportOutput
{
public:
    bool Open() override { return true; }
    bool Empty() override { return true; }
    // A new text replaces the former one, so the log holds what a paste would insert at that
    // moment.
    bool PutText(const std::string& text) override
    {
        clipboard = text;
        return true;
    }
    bool PutHtml(const std::string&) override { return true; }
    bool PutPicture(const platform::Bitmap&) override { return true; }
    void Close() override {}
    int Begin() override { return 1; }
    int CreateDocument() override { return 1; }
    // Stores the code together with the clipboard text of that instant; a paste made before its
    // text was put would show the text of the one before.
    int Paste(int pasteCode) override
    {
        pasted.emplace_back(pasteCode, clipboard);
        return 0;
    }
    int Failed() override { return 0; }
    // Counted, not flagged, so that a report ended twice is noticed.
    void End() override { ended++; }

    std::string clipboard;
    std::vector<std::pair<int, std::string>> pasted;
    int ended = 0;
};

} // namespace

TEST_F(ClassificationWindowTest, TheClassTableGoesToTheClipboardAndTheReportWithItsComment)
{
    MakeSurvey();
    ClassificationSettings& settings = TheClassificationSettings();
    settings.criteria = {x, y};
    settings.mode = ClassCountMode;
    settings.classCount = 2;
    // One object plays both services, which is how a paste sees the clipboard. It is declared
    // before the two installations, so it is still alive when they are undone.
    ExportLog log;
    ScopedService<ClipboardSession> clipboardInstalled(&log);
    ScopedService<ReportOutput> reportInstalled(&log);
    // Nothing to send without a classification.
    CopyClassificationToClipboard();
    SendClassificationToReport();
    EXPECT_EQ(log.clipboard, "");
    EXPECT_TRUE(log.pasted.empty());
    ASSERT_EQ(1, OpenClassificationWindow(true));
    const std::string table = GetClassificationText(doc);
    const std::string comment = ClassificationCommentText(doc);
    ASSERT_FALSE(table.empty());
    ASSERT_FALSE(comment.empty());
    CopyClassificationToClipboard();
    EXPECT_EQ(log.clipboard, table + "\r\n\r\n" + comment);
    // The table's header line with a tab and a name per criterion.
    EXPECT_NE(table.find("\tX\tY\t \r\n"), std::string::npos);
    SendClassificationToReport();
    const std::string title = ClassificationTitleText(doc);
    // The title spans several lines, and the first paste carries just the part before the first
    // line end.
    const std::size_t cr = title.find('\r');
    ASSERT_NE(cr, std::string::npos);
    // The report receives, in order, the first title line, a text that names the criteria, then
    // the table with its comment, the last being the same text as the plain copy to the clipboard.
    ASSERT_EQ(log.pasted.size(), 3u);
    EXPECT_EQ(log.pasted[0], std::make_pair(16, title.substr(0, cr)));
    EXPECT_EQ(log.pasted[1].first, 1);
    EXPECT_NE(log.pasted[1].second.find("X, Y"), std::string::npos);
    EXPECT_EQ(log.pasted[2], std::make_pair(0, table + "\r\n\r\n" + comment));
    EXPECT_EQ(log.ended, 1);
}
