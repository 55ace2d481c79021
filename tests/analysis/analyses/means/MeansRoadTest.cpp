/*
 * Drives the table of means through its commands, dialogs and window buttons on a headless
 * display, using a copy of the sample survey. One test goes from the variables dialog to the
 * table, a comparison without selection, the Fisher results in the notes, the profiles chart and
 * lastly the analysis of variance command. Modal dialogs are answered by steps queued before the
 * command that opens them. Expected texts are built from the survey and the computed record, since
 * the sample's figures are not fixed here.
 */
#include "tests/analysis/analyses/means/MeansFixture.h"
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansAnalysis.h"
#include "analysis/analyses/means/MeansCharts.h"
#include "analysis/analyses/means/MeansDialogs.h"
#include "analysis/analyses/means/MeansTexts.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/means/MeansVariablesDialog.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/TableView.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>

using namespace quorin;

namespace
{

// The quiet opening of the tabulation tests, with the analysis window as the
// view it closes.
class MeansQuietOpening : public QuietOpening
{
public:
    // Reports the analysis view as open just while its window exists, and CloseView ignores its
    // argument because that is the one view handled.
    bool IsViewOpen(ViewKind kind) override { return kind == ViewKind::Analysis && AnalysisWindow() != nullptr; }
    void CloseView(ViewKind) override { CloseAnalysisWindow(); }
};

} // namespace

class MeansRoadTest : public MeansFixture
{
protected:
    // Adds to the fixture what the window needs: a display, the standard controls, the table
    // view's window class and the command handlers.
    void SetUp() override
    {
        MeansFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::WNDCLASS viewClass;
        viewClass.lpszClassName = TableViewClass;
        viewClass.lpfnWndProc = TableViewProc;
        // Win32 takes a system colour as a background brush when it is given as the colour index
        // plus one.
        viewClass.hbrBackground = static_cast<std::uintptr_t>(platform::COLOR_WINDOW + 1);
        platform::WNDCLASS existing;
        // Window classes outlive a single test, and registering a name that is already taken
        // fails, so an earlier registration is removed first.
        if (platform::GetClassInfo(TableViewClass, &existing))
            platform::UnregisterClass(TableViewClass);
        ASSERT_NE(platform::RegisterClass(viewClass), 0);
        // The analysis stage's commands as the program's start-up installs them.
        InstallAnalysisStageCommands();
        // The fixture's SetUp has already called this, but before the stage's commands were
        // installed; the repeat puts the means handlers in after them.
        InstallMeansAnalyses();
    }
    void TearDown() override
    {
        // The window shows the current table, so it is closed before the fixture frees that table.
        CloseAnalysisWindow();
        MeansFixture::TearDown();
    }
    platform::HeadlessDisplay& Headless() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
};

TEST_F(MeansRoadTest, TheSampleSurveysTableOfMeansWithItsFisherLinesAndItsProfiles)
{
    MeansQuietOpening quiet;
    OpenSampleSurveyCopy(doc, folder);
    ASSERT_TRUE(doc.surveyOpen);
    // The fixture attached doc while it was empty; it is attached again now that the sample is
    // loaded.
    AttachSurvey(doc);
    int closed = -1;
    std::vector<int> numeric;
    // Picks the first question of type 1 with at least two categories and the first two of type 4,
    // so the test does not rely on fixed positions in the sample.
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (closed < 0 && doc.Question(q).Type == 1 && doc.Question(q).NbModalites >= 2)
            closed = q;
        if (doc.Question(q).Type == 4 && numeric.size() < 2)
            numeric.push_back(q);
    }
    ASSERT_GE(closed, 0);
    ASSERT_EQ(numeric.size(), 2u) << "two numeric questions of the sample";
    // The table-of-means dialog: the closed question in the combo, the two
    // numeric questions in the list.
    Headless().QueueStep([&] {
        platform::HWND dialog = platform::GetActiveWindow();
        std::string wanted = GetQuestionListLabel(doc, closed);
        // The combo is searched by label, because an item's position in it need not be the
        // question's index.
        for (int i = 0; i < GetComboCount(dialog, MeansFirstCombo); i++)
        {
            std::string text;
            GetComboItemText(dialog, MeansFirstCombo, i, &text);
            if (text == wanted)
                (void)SetComboSelection(dialog, MeansFirstCombo, i);
        }
        for (int q : numeric)
        {
            // A start of -1 makes the search cover the list from its first item.
            const int at = FindListString(dialog, MeansCriteriaList, GetQuestionListLabel(doc, q), -1);
            (void)SelectListItems(dialog, MeansCriteriaList, at, true);
        }
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // The command returns after its dialog has closed, so the step had to be queued before this
    // call, and its captures by reference are still valid when it runs.
    ASSERT_EQ(Handlers().analysis.commands[MeansTableCommand](MeansTableCommand), 1);
    ASSERT_NE(AnalysisWindow(), nullptr);
    ResultTable* t = CurrentResult();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Kind, CategoryMeansKind);
    // One column for each of the two criteria selected in the dialog.
    EXPECT_EQ(t->ColumnCount, 2);
    // "Comparer" without a selection says what to select.
    platform::ClearMessageBoxLog();
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonCompare, 0);
    const std::vector<platform::MessageBoxRecord> boxes = platform::GetMessageBoxLog();
    // The log was cleared just before the click, so a single entry means that this click showed
    // exactly one box.
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 tests for a prefix: it can match at the start and nowhere else.
    EXPECT_EQ(Utf8(boxes[0].text).rfind("Comparaison de moyennes, sélectionner :", 0), 0u) << Utf8(boxes[0].text);
    // "Tests": the F test results into the comment.
    Headless().QueueStep([] {
        platform::HWND dialog = platform::GetActiveWindow();
        (void)CheckDlgItem(dialog, TestsFisherCheck, 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonTests, 0);
    // Table and record are fetched again after the command instead of relying on the pointer taken
    // before it.
    t = CurrentResult();
    ASSERT_NE(t, nullptr);
    const CategoryMeansRecord* m = CurrentCategoryMeans();
    ASSERT_NE(m, nullptr);
    const std::string notes = Utf8(t->Notes);
    EXPECT_NE(notes.find("Résultats du test de Fisher :"), std::string::npos) << notes;
    // Formatting the record's F with the program's own function makes the note agree with the
    // computed value, whatever the sample holds. Index 1 is the first criterion in both variance
    // and ColumnHeaders.
    const std::string F = Utf8(MeansNumberText(m->variance[1].F));
    EXPECT_NE(notes.find(Utf8(t->ColumnHeaders[1]) + " : V_inter = "), std::string::npos) << notes;
    EXPECT_NE(notes.find(", F = " + F + ", 1-p = "), std::string::npos) << notes;
    // The profiles chart, saved for a person to look at.
    t->ChartType() = ProfilesChart;
    // Chart type and profile are set before the button is pressed, as the chart is drawn from
    // them.
    t->Profile[1] = 1;
    (void)platform::SendMessage(AnalysisWindow(), platform::WM_COMMAND, ButtonChart, 0);
    ASSERT_EQ(CurrentResult()->DisplayForm, 1);
    // Written to the suite's output directory and not to the test's folder, which TearDown
    // deletes.
    const std::filesystem::path png = std::filesystem::path(SUITE_OUTPUT_DIR) / "means_profiles.png";
    ASSERT_TRUE(platform::HeadlessDisplay::SaveWindowPng(AnalysisView(), png.string()));
    EXPECT_TRUE(std::filesystem::exists(png));
    // Closing the first window makes sure that the result checked below comes from the second
    // command.
    CloseAnalysisWindow();
    // The analysis of variance of one variable's categories (command 71) is
    // the same table of means.
    Headless().QueueStep([&] {
        // Checking a radio button from code sends no notification, so both buttons are set by hand
        // and the WM_COMMAND of a click follows; without it the dialog would not react to the
        // change.
        platform::HWND dialog = platform::GetActiveWindow();
        (void)CheckDlgItem(dialog, MeansTwoVariablesRadio, 0);
        (void)CheckDlgItem(dialog, MeansOneVariableRadio, 1);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, MeansOneVariableRadio, 0);
        for (int q : numeric)
            (void)SelectListItems(dialog, MeansCriteriaList,
                                  FindListString(dialog, MeansCriteriaList, GetQuestionListLabel(doc, q), -1), true);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    ASSERT_EQ(Handlers().analysis.commands[VarianceCommand](VarianceCommand), 1);
    ASSERT_NE(CurrentResult(), nullptr);
    EXPECT_EQ(CurrentResult()->Kind, CategoryMeansKind);
    EXPECT_EQ(ChosenMeansKind(), 3);
    // The kind is shared state that outlasts this test; the command left it at 3, so it is set to
    // 20 for those that follow.
    ChosenMeansKind() = 20;
    // The window goes before the survey whose table it shows.
    CloseAnalysisWindow();
    (void)CloseSurvey(doc);
}
