/*
 * Drives the plans dialog, and the dialogs it opens, on a headless display and checks what they
 * leave in the document, the display profiles, the report and the saved file. A test queues steps
 * first and then opens the dialog; that call returns only when the dialog closes, and the steps
 * run meanwhile, one per wait. A step therefore reads the controls while they exist and copies
 * what is checked later, and one of the steps has to close the dialog. The fixture makes a small
 * survey with no plan and puts the shared run state, settings and services in a known condition.
 */
#include "analysis/tabulation/plans/PlanDialog.h"
#include "tests/analysis/tabulation/TabulationViews.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/messages/StatusLine.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/tables/TableOptionDialogs.h"
#include "analysis/tabulation/plans/AnalysisPlans.h"
#include "analysis/tabulation/plans/PlanRun.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/multi/MultipleTablesDialog.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/tables/CrossTableCommand.h"
#include "analysis/tabulation/windows/ChartOptionDialogs.h"
#include "core/que/QueCodec.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/controls/StandardControls.h"
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/plans/RecordedReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace quorin;

namespace
{

// The program around the survey's save: no dialog, no stage.
class QuietSaving : public SurveyOpeningServices
{
public:
    bool ChooseSurveyToOpen(const std::string&, std::string&, bool&) override { return false; }
    // Answers the save at once with the fixed path, so a survey that has no file yet is written
    // where the test can read it.
    bool ChooseSaveName(SaveDialogKind, const std::string&, const std::string&, SaveChoice& choice) override
    {
        choice.path = path;
        return true;
    }
    int AskYesNoCancel(const char*) override { return 0; }
    void SwitchToStage(int) override {}
    int CurrentStage() override { return -1; }
    void AddRecentFile(const std::string&) override {}
    std::string UserName() override { return "test"; }
    std::string path; // where a survey without a file is saved
};

class PlanDialogTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        s = AddQuestion({.type = 1, .name = "S", .categories = "Homme;Femme", .categoryCount = 2});
        n = AddQuestion({.type = 1, .name = "N", .categories = "Un;Deux;Trois", .categoryCount = 3});
        t = AddQuestion({.type = 6, .name = "T"});
        Open();
        // The six rows hold each pair of S and N once: (1,1), (2,2), (1,3), (2,1), (1,2), (2,3).
        // The text answer stays empty.
        for (int i = 0; i < 6; ++i)
            Append({{static_cast<unsigned char>(i % 2 + 1)}, {static_cast<unsigned char>(i % 3 + 1)}, {}});
        // The rows were added after Open, so counts made earlier no longer hold.
        doc.selection.countsValid = false;
        // Without a plan the dialog has to make the first one itself; tests that need a given plan
        // add it before opening.
        doc.questionnaire.plans.clear();
        // This index is shared by the whole program and picks the plan the dialog shows first, so
        // it is reset for each test.
        CurrentPlanIndex() = 0;
        CurrentSettings().reportAsText = 1;
        PlanRun() = PlanRunState{};
        // The run asks this whether to stop; answering no lets it go to its end.
        PlanRun().stopRequested = [] { return false; };
        saving.path = folder + "/saved.que";
    }
    void TearDown() override
    {
        // The run state and the result table outlive the fixture, so they are reset here, before
        // the base class takes the survey down.
        PlanRun() = PlanRunState{};
        FreeResultTable();
        TabulationFixture::TearDown();
    }
    // Opens the dialog and runs the steps in it (and in the dialogs it opens), one per wait.
    int WithDialog(const std::vector<std::function<void(platform::HWND)>>& steps)
    {
        // The cast holds because SetUp installed a headless display.
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        for (const auto& step : steps)
            screen.QueueStep([step] {
                // The window is looked up when the step runs, not when it is queued, so a step can
                // land in a nested dialog. If no window is active, the assertion ends this step
                // only and the test goes on.
                platform::HWND dialog = platform::GetActiveWindow();
                ASSERT_NE(nullptr, dialog);
                step(dialog);
            });
        // Gives the dialog's own result: 1 after OK or Execute, 0 after Cancel.
        return EditAnalysisPlans();
    }
    // Sends the command as a control would, with the id in the low word and the notification code
    // in the high word. It is sent and not posted, so the handler has finished when the next line
    // reads the controls.
    static void Command(platform::HWND dialog, int id, unsigned code = 0)
    {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(static_cast<unsigned>(id), code), 0);
    }
    static std::string ListLine(platform::HWND dialog, int id, int index)
    {
        std::string text;
        GetListItemText(dialog, id, index, &text);
        return text;
    }
    // Reads the file again at each call and gives an empty string while nothing has been saved.
    std::string SavedQuestionnaire() const
    {
        std::ifstream in(saving.path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    PlanRecord& Plan(int i) { return doc.questionnaire.plans[static_cast<std::size_t>(i)]; }

    int s = -1, n = -1, t = -1;
    QuietSaving saving;
    // Declared after the object it points to, so it is destroyed first and the service is never
    // left installed on a dead object.
    ScopedService<SurveyOpeningServices> savingInstalled{&saving};
};

} // namespace

TEST_F(PlanDialogTest, TheFirstPlanIsMadeAndItsFlatTablesChosenAreKeptAndSaved)
{
    // Filled inside the dialog and checked after it, when its controls are gone.
    std::vector<std::string> items, elements;
    const std::string before = SavedQuestionnaire();
    const int end = WithDialog({[&](platform::HWND d) {
        for (int k = 0; k < PlanItemKinds; ++k)
            items.push_back(ListLine(d, PlanItemList, k));
        // The last enabled item is shown: the recap tables, without a list.
        EXPECT_EQ(PlanRecapTables, GetListSelection(d, PlanItemList));
        EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(d, PlanElementList)));
        Command(d, PlanItemList, platform::LBN_SELCHANGE);
        (void)SetListSelection(d, PlanItemList, PlanFlatTables);
        // Setting the selection from code does not notify the dialog, so the notification is sent
        // by hand. Without it the element list would still be that of the item shown before.
        Command(d, PlanItemList, platform::LBN_SELCHANGE);
        EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(d, PlanElementList)));
        for (int i = 0; i < GetListCount(d, PlanElementList); ++i)
            elements.push_back(ListLine(d, PlanElementList, i));
        // The number in the item's line follows the selection: 0 after none, 1 after one line is
        // picked, 2 after all. The summary then gives 2, as the plan makes a single pass.
        Command(d, PlanSelectNone);
        EXPECT_EQ(Fr("+ Tableaux a plat  (0)"), ListLine(d, PlanItemList, PlanFlatTables));
        (void)SelectListItems(d, PlanElementList, 1, true);
        Command(d, PlanElementList, platform::LBN_SELCHANGE);
        EXPECT_EQ(Fr("+ Tableaux a plat  (1)"), ListLine(d, PlanItemList, PlanFlatTables));
        Command(d, PlanSelectAll);
        EXPECT_EQ(Fr("+ Tableaux a plat  (2)"), ListLine(d, PlanItemList, PlanFlatTables));
        EXPECT_EQ(Fr("Ce plan comporte 2 analyse(s).\r\n"), [&] {
            std::string text;
            (void)GetDlgItemString(d, PlanSummaryLabel, &text, 256);
            return text;
        }());
        (void)CheckDlgItem(d, PlanLegendBox, 1);
        Command(d, PlanOk);
    }});
    EXPECT_EQ(1, end);
    ASSERT_EQ(1u, doc.questionnaire.plans.size());
    EXPECT_EQ(Fr("Plan n° 1"), Plan(0).NomPlan.Get());
    // These lines were copied as the dialog opened, before any selection changed. The size is
    // asserted first because the checks below index the list.
    ASSERT_EQ(static_cast<std::size_t>(PlanItemKinds), items.size());
    // A new survey's questions are in every plan.
    EXPECT_EQ(Fr("+ Tableaux a plat  (2)"), items[0]);
    EXPECT_EQ(Fr("- Tableaux croisés"), items[1]);
    EXPECT_EQ(Fr("+ Tableaux récapitulatifs  (0)"), items[3]);
    // The text question is not listed.
    ASSERT_EQ(2u, elements.size());
    EXPECT_NE(std::string::npos, elements[0].find('S'));
    EXPECT_NE(std::string::npos, elements[1].find('N'));
    // The first plan made holds bit 1, so that is the bit to look for in the questions.
    EXPECT_NE(0, doc.Question(s).Plan & 1);
    EXPECT_NE(0, doc.Question(n).Plan & 1);
    EXPECT_EQ(16, Plan(0).Verbose);
    // Saved with the questionnaire.
    EXPECT_FALSE(doc.modified);
    EXPECT_NE(before, SavedQuestionnaire());
    EXPECT_NE(std::string::npos, SavedQuestionnaire().find(Fr("Plan n° 1")));
}

// OK saves the survey and the main window's status line says so; Cancel
// saves nothing and says nothing.
TEST_F(PlanDialogTest, TheStatusLineSaysTheSurveyWasSavedWhenTheDialogSavedIt)
{
    // The status line belongs to the main window, so one has to exist for the message to be kept.
    const ScopedMainWindow main;
    ASSERT_NE(main.Window(), nullptr);
    // Cancel comes first, while there is neither a message nor a file, so that whatever appears
    // after the second opening is due to OK.
    EXPECT_EQ(0, WithDialog({[](platform::HWND d) { Command(d, platform::IDCANCEL); }}));
    EXPECT_EQ(StatusMessage(), "");
    EXPECT_EQ(SavedQuestionnaire(), "");
    EXPECT_EQ(1, WithDialog({[](platform::HWND d) { Command(d, PlanOk); }}));
    EXPECT_FALSE(doc.modified) << "saved";
    EXPECT_NE(SavedQuestionnaire(), "");
    // The status text is converted to UTF-8 here, where the other tests convert the expected text
    // instead.
    EXPECT_EQ(Utf8(StatusMessage()), "Enquête enregistrée");
}

TEST_F(PlanDialogTest, ExecuteRunsTheShownPlanIntoTheReport)
{
    RecordedReport report;
    ScopedService<ReportOutput> reportInstalled{&report};
    // The plan is made before the dialog opens, so the dialog shows it and does not add one of its
    // own.
    ASSERT_EQ(0, NewAnalysisPlan(doc));
    SetPlanMembership(doc, Plan(0), PlanFlatTables, s, true);
    SetPlanMembership(doc, Plan(0), PlanFlatTables, n, true);
    const int end = WithDialog({[&](platform::HWND d) {
        (void)CheckDlgItem(d, PlanTitleBox, 1);
        // Execute closes the dialog with the same result as OK, and the report is complete when
        // WithDialog returns.
        Command(d, PlanExecute);
    }});
    EXPECT_EQ(1, end);
    // The whole plan goes into one report, begun and ended once. Its two flat tables in a single
    // pass give two text tables, each with a title since the title box was ticked.
    EXPECT_EQ(1, report.begun);
    EXPECT_EQ(1, report.ended);
    EXPECT_EQ(2, report.Count(PieceTableText));
    EXPECT_EQ(2, report.Count(PieceTitle));
}

TEST_F(PlanDialogTest, TooManyElementsKeepTheDialogOpenAndCancelKeepsTheChangesUnsaved)
{
    // A plan run on each stratum makes one pass more than there are strata: 1,001 passes of 2
    // tables are 2,002 elements, above the limit of 2,000. One table alone would give 1,001 and be
    // accepted.
    for (int i = 0; i < 1000; ++i)
        doc.selection.strata.push_back(std::make_unique<FilterRecord>());
    ASSERT_EQ(0, NewAnalysisPlan(doc));
    SetPlanMembership(doc, Plan(0), PlanFlatTables, s, true);
    SetPlanMembership(doc, Plan(0), PlanFlatTables, n, true);
    // Read after the plan is prepared, so a difference at the end could only come from the dialog.
    const std::string before = SavedQuestionnaire();
    bool stayed = false;
    const int end = WithDialog({[&](platform::HWND d) {
        Command(d, PlanEachStratum);
        Command(d, PlanOk);
        // 1,001 passes of 2 tables: refused, the dialog still there.
        stayed = platform::IsWindow(d) && platform::GetActiveWindow() == d;
        // The refused OK left the dialog open, so the step must still close it or the call would
        // not return.
        Command(d, platform::IDCANCEL);
    }});
    EXPECT_EQ(0, end);
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(Fr("Le plan comporte trop d'analyses. Procéder par étapes."), messages.shown.back());
    // Cancel takes nothing back: the choice made in the dialog stays in the plan, and only the
    // save is left out.
    EXPECT_EQ(-1, Plan(0).Observations);
    EXPECT_EQ(before, SavedQuestionnaire());
}

TEST_F(PlanDialogTest, DeleteShowsThePlanBeforeAndKeepsTheLastOne)
{
    ASSERT_EQ(0, NewAnalysisPlan(doc));
    ASSERT_EQ(1, NewAnalysisPlan(doc, "Second"));
    // The dialog opens on this plan, so the first deletion removes the second one.
    CurrentPlanIndex() = 1;
    std::string shown;
    const int end = WithDialog({[&](platform::HWND d) {
        EXPECT_EQ(1, GetComboSelection(d, PlanCombo));
        GetComboItemText(d, PlanCombo, 1, &shown);
        Command(d, PlanDelete);
        // Deleting the plan at index 1 moves the selection to index 0, the plan before it.
        EXPECT_EQ(0, GetComboSelection(d, PlanCombo));
        EXPECT_EQ(1, GetComboCount(d, PlanCombo));
        Command(d, PlanDelete); // the last plan stays
        EXPECT_EQ(1, GetComboCount(d, PlanCombo));
        Command(d, PlanOk);
    }});
    EXPECT_EQ(1, end);
    EXPECT_EQ("Second", shown);
    ASSERT_EQ(1u, doc.questionnaire.plans.size());
    EXPECT_EQ(Fr("Plan n° 1"), Plan(0).NomPlan.Get());
}

TEST_F(PlanDialogTest, CommandEightyFiveOfTheAnalysisStageOpensTheDialog)
{
    InstallAnalysisStageCommands();
    auto& commands = Handlers().analysis.commands;
    // Asserted before the command is called below, so that the lookup finds a handler that is
    // really there.
    ASSERT_EQ(1u, commands.count(PlanDialogCommand));
    // The view in front is closed before the plans open.
    TabulationViews views;
    ScopedService<SurveyViews> viewsInstalled{&views};
    // A view has to be open beforehand, otherwise its absence in the step would prove nothing.
    ASSERT_NE(nullptr, OpenAnalysisDialog(s, 1));
    bool opened = false;
    bool viewClosed = false;
    // The step is queued before the command is called, because the call runs the whole dialog and
    // returns only after it closes. Both flags are read inside the step, which shows that the view
    // was already gone while the dialog was open.
    const int end = [&] {
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        screen.QueueStep([&] {
            opened = platform::GetActiveWindow() != nullptr;
            viewClosed = AnalysisWindow() == nullptr;
            Command(platform::GetActiveWindow(), PlanOk);
        });
        return commands[PlanDialogCommand](PlanDialogCommand);
    }();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(viewClosed);
    EXPECT_EQ(1, end);
    // SetUp left no plan, so this one was made by opening the dialog.
    EXPECT_EQ(1u, doc.questionnaire.plans.size());
}

TEST_F(PlanDialogTest, SwitchingAnItemOffKeepsItsElementsBitsAndHidesThemFromTheCount)
{
    // The label counts passes and not strata: one stratum gives 1 + 1, hence the 2 in the text
    // checked below.
    doc.selection.strata.push_back(std::make_unique<FilterRecord>());
    ASSERT_EQ(0, NewAnalysisPlan(doc));
    SetPlanMembership(doc, Plan(0), PlanFlatTables, s, true);
    std::string eachStratum, summaryOff;
    bool listEnabledWhenOff = true;
    const int end = WithDialog({[&](platform::HWND d) {
        (void)GetDlgItemString(d, PlanEachStratum, &eachStratum, 256);
        (void)SetListSelection(d, PlanItemList, PlanFlatTables);
        Command(d, PlanItemList, platform::LBN_SELCHANGE);
        // A double click switches the selected item between on and off. The flat tables are on in
        // a new plan, so this one turns them off.
        Command(d, PlanItemList, platform::LBN_DBLCLK);
        EXPECT_EQ(Fr("- Tableaux a plat"), ListLine(d, PlanItemList, PlanFlatTables));
        listEnabledWhenOff = IsDlgItemEnabled(d, PlanElementList) != 0;
        (void)GetDlgItemString(d, PlanSummaryLabel, &summaryOff, 256);
        Command(d, PlanOk);
    }});
    EXPECT_EQ(1, end);
    EXPECT_EQ(Fr("S&ur les 2 strates successivement"), eachStratum);
    EXPECT_FALSE(listEnabledWhenOff);
    EXPECT_EQ(Fr("Ce plan comporte 0 analyse(s).\r\n"), summaryOff);
    // Only the item's own switch changes. The question keeps its bit, so switching the item on
    // again finds the same elements, while the summary counts 0 in the meantime.
    EXPECT_EQ(0, ItemEnabled(Plan(0).subPlans[PlanFlatTables]));
    EXPECT_NE(0, doc.Question(s).Plan & Plan(0).NumPlan);
}

TEST_F(PlanDialogTest, EachItemShowsItsChartChoiceTestsAndAddButtons)
{
    struct Case
    {
        int item;
        bool tests, chartType, add, addEnabled;
    };
    // The add button has three conditions: hidden, shown and usable, or shown but disabled. Only
    // the cross tables and the multiple tables have a usable one, the two kinds that the tests
    // further down add from the plan.
    const Case cases[] = {
        {PlanFlatTables, true, true, false, false},      {PlanCrossTables, true, true, true, true},
        {PlanRecapTables, false, false, false, false},   {PlanMultipleTables, false, true, true, true},  
        {PlanCrossedMeans, true, true, true, false},     {PlanCharacteristics, false, false, true, false},
        {PlanMultivariate, false, false, false, false},  {PlanStructuredLists, false, false, true, false},
    };
    ASSERT_EQ(0, NewAnalysisPlan(doc));
    // Items are switched on first, since an item that is off has its controls disabled and the
    // table describes what the kind itself allows.
    for (SubPlanRecord& it : Plan(0).subPlans)
        it.Dedans = 1;
    const auto visible = [](platform::HWND d, int id) { return platform::IsWindowVisible(platform::GetDlgItem(d, id)) != 0; };
    (void)WithDialog({[&](platform::HWND d) {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.item);
            (void)SetListSelection(d, PlanItemList, c.item);
            Command(d, PlanItemList, platform::LBN_SELCHANGE);
            // The tests and values buttons go together, and so do the chart type and its options
            // button, so one expected value serves each pair.
            EXPECT_EQ(c.tests, visible(d, PlanTestsButton));
            EXPECT_EQ(c.tests, visible(d, PlanValuesButton));
            EXPECT_EQ(c.chartType, visible(d, PlanChartTypeCombo));
            EXPECT_EQ(c.chartType, visible(d, PlanChartOptionsButton));
            EXPECT_EQ(c.add, visible(d, PlanAddElements));
            // Checked for hidden buttons as well: where the button is not shown, it must also be
            // disabled.
            EXPECT_EQ(c.addEnabled, IsDlgItemEnabled(d, PlanAddElements) != 0);
        }
        Command(d, platform::IDCANCEL);
    }});
}

TEST_F(PlanDialogTest, TheChartTypeIsChosenOnlyWithTheChartAndKeptByTheItemAndItsKind)
{
    ASSERT_EQ(0, NewAnalysisPlan(doc));
    // The chart type is also written to the display profiles, so they are reset to give the test a
    // known start.
    ResetDisplayProfiles(false);
    bool enabledWithoutChart = true, enabledWithChart = false;
    std::string line;
    (void)WithDialog({[&](platform::HWND d) {
        (void)SetListSelection(d, PlanItemList, PlanFlatTables);
        Command(d, PlanItemList, platform::LBN_SELCHANGE);
        (void)CheckDlgItem(d, PlanChartBox, 0);
        // Ticking the box from code changes the control only; the command is what makes the dialog
        // enable or disable the chart type.
        Command(d, PlanChartBox);
        enabledWithoutChart = IsDlgItemEnabled(d, PlanChartTypeCombo) != 0;
        (void)CheckDlgItem(d, PlanChartBox, 1);
        Command(d, PlanChartBox);
        enabledWithChart = IsDlgItemEnabled(d, PlanChartTypeCombo) != 0;
        (void)SetComboSelection(d, PlanChartTypeCombo, 1);
        Command(d, PlanChartTypeCombo, platform::CBN_SELCHANGE);
        GetComboItemText(d, PlanChartTypeCombo, 1, &line);
        Command(d, PlanOk);
    }});
    EXPECT_FALSE(enabledWithoutChart);
    EXPECT_TRUE(enabledWithChart);
    EXPECT_EQ(Fr("Secteurs"), line);
    EXPECT_EQ(1, ItemChartType(Plan(0).subPlans[PlanFlatTables])) << "the line of the kind's chart types";
    EXPECT_EQ(2, PlanItemChartCode(PlanFlatTables, Plan(0).subPlans[PlanFlatTables])) << "the pie chart";
    EXPECT_EQ(2, DisplayProfileTables()[23][1]) << "the flat tables' default chart type";
    EXPECT_NE(std::string::npos, SavedQuestionnaire().find("Choix2")) << "kept with the plan";
}

TEST_F(PlanDialogTest, CrossTablesAddedFromThePlanJoinIt)
{
    ASSERT_EQ(0, NewAnalysisPlan(doc));
    // The item must be on for its add button to be enabled.
    Plan(0).subPlans[PlanCrossTables].Dedans = 1;
    // The steps are queued directly and not through WithDialog, whose steps need an active window;
    // the last step here has none and works on the handle kept by the first.
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    platform::HWND plan = nullptr;
    int listed = -1;
    bool selected = false;
    // The add command is posted, so this step ends before the second dialog opens and the next
    // step finds that dialog as the active window.
    screen.QueueStep([&] {
        plan = platform::GetActiveWindow();
        (void)SetListSelection(plan, PlanItemList, PlanCrossTables);
        Command(plan, PlanItemList, platform::LBN_SELCHANGE);
        (void)platform::PostMessage(plan, platform::WM_COMMAND, PlanAddElements, 0);
    });
    screen.QueueStep([&] {
        platform::HWND cross = platform::GetActiveWindow();
        (void)SetComboSelection(cross, CrossFirstCombo, 0);
        (void)SetComboSelection(cross, CrossSecondCombo, 1);
        // The add button records the table at once, so Cancel afterwards only closes this dialog
        // and the table remains.
        Command(cross, CrossAddButton);
        Command(cross, platform::IDCANCEL);
    });
    // No window is active again after the nested dialog: the plan's is kept.
    screen.QueueStep([&] {
        listed = GetListCount(plan, PlanElementList);
        selected = IsListItemSelected(plan, PlanElementList, 0) != 0;
        Command(plan, PlanOk);
    });
    EXPECT_EQ(1, EditAnalysisPlans());
    EXPECT_EQ(1, listed);
    EXPECT_TRUE(selected) << "the new table is selected";
    ASSERT_EQ(1u, doc.questionnaire.crossTables.size());
    // The table is in the plan without any click in the element list: adding it from the plan is
    // enough.
    EXPECT_TRUE(IsInPlan(doc, Plan(0), PlanCrossTables, 0));
}

TEST_F(PlanDialogTest, AMultipleTableDefinedFromThePlanJoinsItAndOnlyThePlansKindsAreOffered)
{
    ASSERT_EQ(0, NewAnalysisPlan(doc));
    Plan(0).subPlans[PlanMultipleTables].Dedans = 1;
    // This state is shared and TearDown does not reset it, so the test does so before and after.
    MultipleTables() = MultipleTablesState{};
    MultipleTables().kind = 1000;
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    platform::HWND plan = nullptr;
    std::vector<int> shownKinds;
    bool scaleShown = true;
    int listed = -1;
    bool selected = false;
    screen.QueueStep([&] {
        plan = platform::GetActiveWindow();
        (void)SetListSelection(plan, PlanItemList, PlanMultipleTables);
        Command(plan, PlanItemList, platform::LBN_SELCHANGE);
        (void)platform::PostMessage(plan, platform::WM_COMMAND, PlanAddElements, 0);
    });
    screen.QueueStep([&] {
        platform::HWND multiple = platform::GetActiveWindow();
        // Collects the kinds whose buttons are visible, in the order of the button ids, so the
        // list compared below depends on that order too.
        for (int id = MtFirstKindButton; id <= MtLastKindButton; ++id)
            if (platform::IsWindowVisible(platform::GetDlgItem(multiple, id)) != 0)
                shownKinds.push_back(KindOfButton(id));
        scaleShown = platform::IsWindowVisible(platform::GetDlgItem(multiple, MtScaleAsNumber)) != 0;
        // Opened on the broken-down table: S by N's "Deux".
        (void)SetComboSelection(multiple, MtRowCombo, 0);
        (void)SetComboSelection(multiple, MtQuestionCombo, 1);
        // The question's change is notified before the category is picked, because the categories
        // on offer are those of the question.
        Command(multiple, MtQuestionCombo, platform::CBN_SELCHANGE);
        (void)SetComboSelection(multiple, MtCategoryCombo, 1);
        Command(multiple, MtCategoryCombo, platform::CBN_SELCHANGE);
        Command(multiple, platform::IDOK);
    });
    screen.QueueStep([&] {
        listed = GetListCount(plan, PlanElementList);
        selected = IsListItemSelected(plan, PlanElementList, 0) != 0;
        Command(plan, PlanOk);
    });
    EXPECT_EQ(1, EditAnalysisPlans());
    EXPECT_EQ(shownKinds, (std::vector<int>{4, 5, 6, 13}));
    EXPECT_FALSE(scaleShown);
    EXPECT_EQ(1, listed);
    EXPECT_TRUE(selected) << "the new table is selected";
    ASSERT_EQ(1u, doc.questionnaire.analyses.size());
    EXPECT_EQ(MultipleBrokenDown, doc.questionnaire.analyses[0].Type);
    EXPECT_EQ(s, doc.questionnaire.analyses[0].Variables1[0]);
    // The column is one number made from a question and a category counted from 0, so 1 stands for
    // "Deux".
    EXPECT_EQ(EncodeColumnDefinition(n, 1), doc.questionnaire.analyses[0].Variables2[0]);
    EXPECT_TRUE(IsInPlan(doc, Plan(0), PlanMultipleTables, 0));
    MultipleTables() = MultipleTablesState{};
}

// The multiple table defined from the plan joins it at the history entry it
// was recorded at, also when no entry was added: over the last one of a full
// history (255 entries), or at the entry equal to it already there; the
// entries before are left out of the plan.
TEST_F(PlanDialogTest, AMultipleTableDefinedFromThePlanJoinsItAtItsHistoryEntry)
{
    // The same table the dialog steps below define: S in rows, "Deux" of N as column. It must
    // match in every field compared, or the case where the history already holds it would add an
    // entry.
    AnalysisRecord brokenDown;
    brokenDown.Type = MultipleBrokenDown;
    brokenDown.NbVariables1 = 1;
    brokenDown.Variables1[0] = s;
    brokenDown.NbVariables2 = 1;
    brokenDown.Variables2[0] = EncodeColumnDefinition(n, 1);
    struct Case
    {
        const char* name;
        int held;   // entries before, each another joined table
        int sameAt; // where the history holds this table already (-1 nowhere)
        int joined; // the entry that joins the plan
    };
    // In the first case the history holds 255 entries and none is equal, so the table replaces the
    // last one, at index 254. In the second, entry 1 of 3 is equal, so nothing is added and entry
    // 1 joins the plan.
    const Case cases[] = {
        {"full history", HistoryMaxEntries, -1, HistoryMaxEntries - 1},
        {"already held", 3, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases share one document. Clearing the plans lets the new one come back at index 0,
        // and clearing the analyses lets each case build its own history.
        doc.questionnaire.plans.clear();
        doc.questionnaire.analyses.clear();
        for (int i = 0; i < c.held; ++i)
        {
            AnalysisRecord other;
            other.Type = MultipleJoined;
            other.NbVariables1 = 2;
            // The first variable differs for each filler, so no two of them are equal and none can
            // be taken for the table under test.
            other.Variables1[0] = 1000 + i;
            other.Variables1[1] = s;
            doc.questionnaire.analyses.push_back(i == c.sameAt ? brokenDown : other);
        }
        ASSERT_EQ(0, NewAnalysisPlan(doc));
        Plan(0).subPlans[PlanMultipleTables].Dedans = 1;
        MultipleTables() = MultipleTablesState{};
        MultipleTables().kind = 1000;
        // The current position is shared with the case before, so each case starts again from the
        // first entry.
        TheAnalysisHistory().SetCurrent(0);
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        platform::HWND plan = nullptr;
        std::vector<int> selected;
        screen.QueueStep([&] {
            plan = platform::GetActiveWindow();
            (void)SetListSelection(plan, PlanItemList, PlanMultipleTables);
            Command(plan, PlanItemList, platform::LBN_SELCHANGE);
            (void)platform::PostMessage(plan, platform::WM_COMMAND, PlanAddElements, 0);
        });
        screen.QueueStep([&] {
            platform::HWND multiple = platform::GetActiveWindow();
            (void)SetComboSelection(multiple, MtRowCombo, 0);
            (void)SetComboSelection(multiple, MtQuestionCombo, 1);
            Command(multiple, MtQuestionCombo, platform::CBN_SELCHANGE);
            (void)SetComboSelection(multiple, MtCategoryCombo, 1);
            Command(multiple, MtCategoryCombo, platform::CBN_SELCHANGE);
            Command(multiple, platform::IDOK);
        });
        screen.QueueStep([&] {
            // Every line is looked at, not just the expected one, so an extra selected line would
            // make the comparison fail.
            for (int line = 0; line < GetListCount(plan, PlanElementList); ++line)
                if (IsListItemSelected(plan, PlanElementList, line) != 0)
                    selected.push_back(line);
            Command(plan, PlanOk);
        });
        EXPECT_EQ(1, EditAnalysisPlans());
        // A new table adds an entry up to the limit: min(255 + 1, 255) = 255 for the full history.
        // A table already held adds none, so 3 stays 3.
        ASSERT_EQ(static_cast<std::size_t>(std::min(c.sameAt < 0 ? c.held + 1 : c.held, HistoryMaxEntries)),
                  doc.questionnaire.analyses.size());
        const AnalysisRecord& joined = doc.questionnaire.analyses[static_cast<std::size_t>(c.joined)];
        EXPECT_EQ(MultipleBrokenDown, joined.Type);
        EXPECT_EQ(EncodeColumnDefinition(n, 1), joined.Variables2[0]);
        EXPECT_EQ((std::vector<int>{c.joined}), selected) << "the listed line of the entry, alone";
        // The fillers must stay out of the plan, so membership is expected at the joined entry and
        // refused at each other one.
        for (int e = 0; e < static_cast<int>(doc.questionnaire.analyses.size()); ++e)
            EXPECT_EQ(e == c.joined, IsInPlan(doc, Plan(0), PlanMultipleTables, e)) << e;
        EXPECT_EQ(1, CountPlanElements(doc, Plan(0)).items[PlanMultipleTables]);
    }
    MultipleTables() = MultipleTablesState{};
}

namespace
{

// The charts' option dialog: what it was given, and a changed option.
class ChangingChartOptions : public ChartOptionDialogs
{
public:
    // Records the table it was handed and flips option 30 between 0 and 1 even when it then
    // answers false. The caller must drop the changed table in that case, which is what the test
    // verifies.
    bool EditOptions(ResultTable& table) override
    {
        kind = table.Kind;
        chartType = table.ChartType();
        table.Profile[30] = 1 - table.Profile[30];
        return confirm;
    }
    bool EditDimensions(ResultTable&) override { return false; }
    int kind = -1, chartType = -1;
    bool confirm = true;
};

} // namespace

TEST_F(PlanDialogTest, TheChartOptionsOfTheItemsKindAreKeptAsItsDefaults)
{
    ASSERT_EQ(0, NewAnalysisPlan(doc));
    ResetDisplayProfiles(false);
    Plan(0).subPlans[PlanCrossTables].Dedans = 1;
    Plan(0).subPlans[PlanCrossTables].Choix2 = 1;
    ItemChartType(Plan(0).subPlans[PlanCrossTables]) = 2; // "Profils"
    ChangingChartOptions options;
    ScopedService<ChartOptionDialogs> installed(&options);
    // The refused edit comes first, and the profiles are not reset in between.
    for (bool confirm : {false, true})
    {
        SCOPED_TRACE(confirm);
        options.confirm = confirm;
        // Read again in each round, so the expected value is worked out from what the round before
        // left.
        const std::int32_t before = DisplayProfileTables()[30][2];
        (void)WithDialog({[&](platform::HWND d) {
            (void)SetListSelection(d, PlanItemList, PlanCrossTables);
            Command(d, PlanItemList, platform::LBN_SELCHANGE);
            EXPECT_NE(0, IsDlgItemEnabled(d, PlanChartOptionsButton));
            Command(d, PlanChartOptionsButton);
            // The plan dialog is cancelled in both rounds: the options are defaults of the kind of
            // table, kept when their own dialog is confirmed, whatever becomes of the plan.
            Command(d, platform::IDCANCEL);
        }});
        EXPECT_EQ(2, options.kind);
        EXPECT_EQ(7, options.chartType) << "the item's chart type";
        EXPECT_EQ(confirm ? 1 - before : before, DisplayProfileTables()[30][2]);
    }
}

TEST_F(PlanDialogTest, TheTestsAndValuesOfTheItemsKindAreKeptAsItsDefaults)
{
    ASSERT_EQ(0, NewAnalysisPlan(doc));
    ResetDisplayProfiles(false);
    for (int item : {PlanFlatTables, PlanCrossTables, PlanCrossedMeans})
        Plan(0).subPlans[static_cast<std::size_t>(item)].Dedans = 1;
    // The starting values all differ from those expected at the end, so an edit that was not kept
    // cannot pass unnoticed.
    DisplayProfileTables()[15][1] = 1; // flat tables: percentages of the citations
    DisplayProfileTables()[18][2] = 0; // cross tables: no test
    DisplayProfileTables()[18][3] = 0; // means by criteria: no test
    DisplayProfileTables()[14][3] = CrossCounts;
    // The flat tables' tests button is never pressed here, so this value must come out unchanged
    // although the tests of two other kinds are edited.
    const std::int32_t flatTests = DisplayProfileTables()[18][1];
    bool flatEnabled = false, meansEnabled = false, meansExtraShown = true;
    (void)WithDialog({[&](platform::HWND d) {
                          (void)SetListSelection(d, PlanItemList, PlanFlatTables);
                          Command(d, PlanItemList, platform::LBN_SELCHANGE);
                          flatEnabled = IsDlgItemEnabled(d, PlanValuesButton) && IsDlgItemEnabled(d, PlanTestsButton);
                          // Each button opens a dialog that takes the next step of the list while
                          // this one is still running, so the four steps below must stand in the
                          // order of the clicks: flat values, cross tests, means tests, means
                          // values.
                          Command(d, PlanValuesButton);
                          (void)SetListSelection(d, PlanItemList, PlanCrossTables);
                          Command(d, PlanItemList, platform::LBN_SELCHANGE);
                          Command(d, PlanTestsButton);
                          (void)SetListSelection(d, PlanItemList, PlanCrossedMeans);
                          Command(d, PlanItemList, platform::LBN_SELCHANGE);
                          meansEnabled = IsDlgItemEnabled(d, PlanValuesButton) && IsDlgItemEnabled(d, PlanTestsButton);
                          Command(d, PlanTestsButton);
                          Command(d, PlanValuesButton);
                          // Cancelling the plan does not undo the four edits, as each was
                          // confirmed in its own dialog.
                          Command(d, platform::IDCANCEL);
                      },
                      // The flat values dialog, then the cross tests dialog.
                      [](platform::HWND d) {
                          (void)CheckDlgItem(d, FlatValueCitationsRadio, 0);
                          (void)CheckDlgItem(d, FlatValueObservationsRadio, 1);
                          // Ticking a radio button from code does not clear its neighbour, so the
                          // old choice is unticked by hand before OK reads the group.
                          Command(d, platform::IDOK);
                      },
                      [](platform::HWND d) {
                          (void)CheckDlgItem(d, CrossChiSquareCheck, 1);
                          Command(d, platform::IDOK);
                      },
                      // The crossed means: the cross tests, without the
                      // extra test of the cross tables, then the cross values.
                      [&](platform::HWND d) {
                          meansExtraShown = platform::IsWindowVisible(platform::GetDlgItem(d, CrossExtraCheck)) != 0;
                          (void)CheckDlgItem(d, CrossChiSquareCheck, 1);
                          Command(d, platform::IDOK);
                      },
                      [](platform::HWND d) {
                          (void)CheckDlgItem(d, CrossValueCountsRadio, 0);
                          (void)CheckDlgItem(d, CrossValueRowRadio, 1);
                          Command(d, platform::IDOK);
                      }});
    EXPECT_TRUE(flatEnabled);
    EXPECT_TRUE(meansEnabled);
    EXPECT_FALSE(meansExtraShown);
    // The value went from 1, the citations, to 2, the observations.
    EXPECT_EQ(2, DisplayProfileTables()[15][1]);
    EXPECT_EQ(TestChiSquare, DisplayProfileTables()[18][2]);
    // Cross tables and crossed means use the same tests dialog but keep their results in separate
    // columns, 2 and 3, so one must not overwrite the other.
    EXPECT_EQ(TestChiSquare, DisplayProfileTables()[18][3]) << "the crossed means' own defaults";
    EXPECT_EQ(CrossRowPercent, DisplayProfileTables()[14][3]);
    EXPECT_EQ(flatTests, DisplayProfileTables()[18][1]) << "the flat tables' tests untouched";
}
