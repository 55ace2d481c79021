/*
 * Checks the program as its start-up wires it: services, handler tables and hooks are installed
 * once over a headless display, and the tests then go through those slots and stage commands as
 * the program would. Dialog steps are queued on the display before the command that opens the
 * dialog; they run in order while the modal call waits, and what they saw is checked after it
 * returns. The open survey, the work stage, the settings and the current result are shared program
 * state, so a test that changes them puts them back. Tests needing real answers open a copy of the
 * sample survey under the suite's private folder.
 */
#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/exchange/VariableChanges.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/document/entry/EntryStageCommands.h"
#include "analysis/document/selection/OneQuestionChoice.h"
#include "analysis/tools/entry/EntryTools.h"
#include "analysis/tools/entry/FastEntryWindow.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "analysis/tabulation/plans/PlanAnalyses.h"
#include "analysis/tabulation/plans/PlanRun.h"
#include "analysis/tabulation/plans/AnalysisPlans.h"
#include "analysis/tabulation/plans/PlanOutputs.h"
#include "tests/analysis/tabulation/plans/RecordedReport.h"
#include "analysis/tools/DataTools.h"
#include "analysis/tools/quotas/Quotas.h"
#include "analysis/design/expertise/ExpertiseNeighbours.h"
#include "analysis/tools/images/ImageCoding.h"
#include "analysis/tools/scores/Scores.h"
#include "analysis/tools/listings/ListingBuild.h"
#include "analysis/tools/listings/ListingView.h"
#include "analysis/tools/qualify/Qualification.h"
#include "analysis/tools/menus/ToolPages.h"
#include "analysis/tools/transform/TransformVariable.h"
#include "analysis/document/SurveyStructure.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "apps/quorin/QuorinServices.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/menus/MenuBar.h"
#include "analysis/shell/menus/RecentFilesInMenu.h"
#include "analysis/shell/app/CommonCommands.h"
#include "analysis/document/entry/EntryStageCommands.h"
#include "core/BusyCursor.h"
#include "platform/framework/WaitCursor.h"
#include "platform/win/Menus.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/AcpWindow.h"
#include "analysis/analyses/factor/FactorCommands.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/means/MeansCharts.h"
#include "analysis/analyses/means/TwoEvaluationsDialog.h"
#include "analysis/analyses/regression/RegressionDialogs.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionWindow.h"
#include "analysis/analyses/regression/TwoVariableWindow.h"
#include "analysis/tabulation/means/CategoryMeansServices.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/significance/Significance.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/design/commands/StageCommands.h"
#include "analysis/design/wizard/NewSurveyWizard.h"
#include "analysis/document/opening/TextExchanges.h"
#include "core/que/QueCodec.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/design/view/QuestionnaireView.h"
#include "analysis/shell/app/CommonCommands.h"

#include "analysis/design/expertise/ExpertiseNeighbours.h"
#include "analysis/design/expertise/ExpertiseOptions.h"
#include "analysis/design/expertise/ExpertiseReport.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpeningServices.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/exchange/ProfileEditor.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/tables/CrossTableCommand.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/multi/CompoundTableDialog.h"
#include "analysis/tabulation/multi/CompoundTableFile.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/multi/MultipleCommands.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/multi/MultipleTablesDialog.h"
#include "analysis/tabulation/windows/ResultTablePaint.h"
#include "analysis/tabulation/windows/CellListing.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/dialogs/FullScreen.h"
#include "analysis/shell/dialogs/OptionsDialog.h"
#include "analysis/shell/help/Help.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/panels/PanelRoutines.h"
#include "analysis/shell/panels/HomePanel.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/windows/ResultsBrowser.h"
#include "analysis/tabulation/QuestionTableOpeners.h"
#include "analysis/document/textpanel/TextPanel.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/export/TextViewPrinting.h"
#include "analysis/tools/varlist/VariableListTools.h"
#include "analysis/analyses/numeric/NumericClassesWindow.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/analyses/output/ReportOutputRun.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/export/AlcesteExport.h"
#include "analysis/text/sampling/SamplingAid.h"
#include "analysis/document/opening/SaveAsDialog.h"
#include "analysis/document/opening/TextExchanges.h"
#include "analysis/document/opening/DataFileOpening.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/start/StartScreen.h"
#include "analysis/text/results/LexicalResultWindow.h"
#include "analysis/text/results/SegmentWindows.h"
#include "analysis/text/segments/RepeatedSegments.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "analysis/text/verbatim/VerbatimWindow.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/shell/panels/SurveyFacts.h"
#include "platform/controls/lists/ListView.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "analysis/text/workshop/AnswerTextView.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/text/listing/BriefListingDialog.h"
#include "analysis/text/listing/ObservationSearch.h"
#include "analysis/document/entry/viewer/ObservationViewer.h"
#include "analysis/document/entry/EntryWindow.h"
#include "analysis/text/dict/DictionaryManager.h"
#include "analysis/text/edit/AnswerEditing.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/text/variables/LexicalVariables.h"
#include "analysis/text/variables/RecodingDialog.h"
#include "analysis/text/variables/TextVariableServices.h"
#include "analysis/text/lemma/MainVariables.h"
#include "analysis/text/listing/BriefListingDialog.h"
#include "analysis/text/listing/ListingChart.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/text/listing/ListingCounts.h"
#include "analysis/text/navigation/NavigationFilter.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/document/exchange/TextComputations.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "core/text/String.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/Clipboard.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"
#include "platform/win/WinConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

namespace
{

// The program's services and handler tables installed once, over a private
// settings folder on the headless display.
class QuorinServicesTest : public ::testing::Test
{
protected:
    // Runs once before the first test. The folders and settings paths are redirected before the
    // services are installed, so what the installation reads or writes by these paths lies in the
    // private folder. The display comes before the standard controls and the handler tables come
    // last.
    static void SetUpTestSuite()
    {
        // mkdtemp writes the final name over the six X's in place, hence the writable
        // pattern.data(); root takes the name only once the folder exists.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorin-services-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/program");
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("HOME", root.c_str(), 1);
        platform::SetProgramFolder(root + "/program");
        // Paths() is filled by hand here instead of being derived by the program's start. The two
        // settings files sit directly under root, while the application data folder sits under its
        // config folder.
        quorin::ShellPaths& paths = quorin::Paths();
        paths.programFolder = root + "/program";
        paths.appDataFolder = root + "/config/Quorin";
        paths.quorinIniPath = root + "/Quorin.ini";
        paths.talvekIniPath = root + "/Talvek.ini";
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        quorin::RegisterQuorinBundle();
        // The two calls belong together: the first installs the services reached through
        // Service<>, the second fills the handler tables reached through Handlers(). The tests
        // below look at both.
        InstallQuorinServices();
        FillShellHandlers();
    }
    // The program folder is cleared before the directory goes. The error_code overload of
    // remove_all reports trouble through its argument instead of throwing, so a file that cannot
    // be deleted does not fail the suite.
    static void TearDownTestSuite()
    {
        platform::SetProgramFolder("");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Marks a survey as open without loading one: enq.que is only a name, no file of that name is
    // made here. Tests that need questions or answers call OpenSampleSurvey, which replaces this
    // state.
    void SetUp() override
    {
        quorin::WorkStage() = -1;
        quorin::SurveyDocument& doc = quorin::TheSurvey();
        doc.surveyOpen = true;
        doc.surveyFileName = root + "/enq.que";
        doc.observationCount = 0;
    }
    // Resets just the stage, the open flag and the name. A test that loaded a survey calls
    // CloseSurvey itself, since dropping the flag here closes nothing.
    void TearDown() override
    {
        quorin::WorkStage() = -1;
        quorin::TheSurvey().surveyOpen = false;
        quorin::TheSurvey().surveyFileName.clear();
    }
    // The sample survey opened from a copy in a folder of its own.
    static void OpenSampleSurvey(const std::string& name)
    {
        // Each test that opens a survey comes through here or makes the same call, so registering
        // the classes again has to answer 1 as well.
        ASSERT_EQ(quorin::RegisterWindowClasses(), 1);
        const std::string folder = root + "/" + name;
        std::filesystem::create_directories(folder);
        // Folder names can repeat between tests: "lexical" and "listing" are each used twice.
        // Overwriting gives the second test the original survey files again and not those the
        // first one changed.
        for (const char* extension : {".que", ".rep", ".ouv"})
            std::filesystem::copy_file(std::string(SUITE_SOURCE_DIR "/data/samples/enquete") + extension,
                                       folder + "/enquete" + extension, std::filesystem::copy_options::overwrite_existing);
        quorin::SurveyDocument& doc = quorin::TheSurvey();
        // SetUp left the open flag on although nothing is loaded. It is cleared so that OpenSurvey
        // starts from a closed document, and the assertion below then depends on the opening
        // itself.
        doc.surveyOpen = false;
        doc.surveyFileName = folder + "/enquete.que";
        quorin::OpenSurvey(doc, quorin::OpenNamed);
        ASSERT_TRUE(doc.surveyOpen);
    }
    // The open survey's questions that keep() accepts, in order.
    template <typename Keep>
    static std::vector<int> QuestionsWhere(Keep keep)
    {
        // The result is in survey order, so a test taking element 0 gets the first question of the
        // wanted kind, whatever its position in the sample.
        const quorin::SurveyDocument& doc = quorin::TheSurvey();
        std::vector<int> found;
        for (int q = 0; q < doc.QuestionCount(); q++)
            if (keep(doc.Question(q)))
                found.push_back(q);
        return found;
    }
    // Command 64 programs the cross table of two questions and opens it in the analysis window.
    static void ProgramCrossTable(int first, int second)
    {
        // Two steps are queued, one adding the pair and one pressing the analyse button, then the
        // command runs and blocks until they have closed the dialog. The first step holds place by
        // reference, which holds because the command returns before this function does.
        const quorin::SurveyDocument& doc = quorin::TheSurvey();
        auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        // The combo's item is looked up by the question's list label, so the helper does not
        // depend on the combo's positions matching the question indices.
        const auto place = [&doc](platform::HWND dialog, int combo, int q) {
            (void)quorin::SetComboSelection(dialog, combo,
                                            quorin::FindComboString(dialog, combo, quorin::GetQuestionListLabel(doc, q)));
        };
        display.QueueStep([&place, first, second] {
            const platform::HWND dialog = platform::GetActiveWindow();
            place(dialog, quorin::CrossFirstCombo, first);
            place(dialog, quorin::CrossSecondCombo, second);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, quorin::CrossAddButton, 0);
        });
        display.QueueStep([] {
            (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, quorin::CrossAnalyseButton, 0);
        });
        const auto command = quorin::Handlers().analysis.commands.find(quorin::CrossTableCommand);
        ASSERT_NE(command, quorin::Handlers().analysis.commands.end());
        // A fatal assertion leaves only this helper, not the test that called it. Callers
        // therefore wrap it in ASSERT_NO_FATAL_FAILURE, without which they would go on with no
        // table.
        ASSERT_EQ(command->second(quorin::CrossTableCommand), 1);
    }
    // Static because SetUpTestSuite fills it before any fixture object exists and the tests of the
    // suite share it.
    static std::string root;
};

std::string QuorinServicesTest::root;

TEST_F(QuorinServicesTest, TheDocumentsStageCodesMoveTheProgramBetweenItsStages)
{
    quorin::SurveyOpeningServices& opening = Service<quorin::SurveyOpeningServices>::Get();
    EXPECT_EQ(opening.CurrentStage(), -1);
    struct Case
    {
        int code;
        int stage;
        int reported;
    };
    // In these cases the stage is the code's tens less one: 30 gives stage 2, 10 gives 0, 20 gives
    // 1. The code 11 also gives stage 0 but is reported as 10, so the units are not kept. -1 means
    // no stage in both directions.
    const Case cases[] = {{30, 2, 30}, {10, 0, 10}, {20, 1, 20}, {11, 0, 10}, {-1, -1, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        opening.SwitchToStage(c.code);
        EXPECT_EQ(quorin::WorkStage(), c.stage);
        EXPECT_EQ(opening.CurrentStage(), c.reported);
    }
}

TEST_F(QuorinServicesTest, TheQuestionLibraryIsKnownToTheStagesAndTheDocument)
{
    // The library is asked about through two roads, the stage hooks and the document hooks, which
    // must agree. Both look at the open survey's file name; the extension is given in capitals
    // here and is still recognised.
    quorin::DocumentHooks* hooks = quorin::FindDocumentHooks();
    ASSERT_NE(hooks, nullptr);
    const quorin::StageHooks& stages = quorin::StageServices();
    ASSERT_TRUE(stages.isLibraryFile);
    EXPECT_FALSE(stages.isLibraryFile());
    EXPECT_FALSE(hooks->IsQuestionLibraryOpen());
    quorin::TheSurvey().surveyFileName = root + "/modeles.BIB";
    EXPECT_TRUE(stages.isLibraryFile());
    EXPECT_TRUE(hooks->IsQuestionLibraryOpen());
    // A library with observations is a survey.
    quorin::TheSurvey().observationCount = 4;
    EXPECT_FALSE(hooks->IsQuestionLibraryOpen());
    // Leaving the questionnaire stage is refused while the library is open.
    quorin::TheSurvey().observationCount = 0;
    // Code 30 moves an ordinary survey to stage 2, as the stage code test shows. The move to stage
    // 0 comes first, so a stage still at 0 after the second call shows the refusal.
    Service<quorin::SurveyOpeningServices>::Get().SwitchToStage(10);
    Service<quorin::SurveyOpeningServices>::Get().SwitchToStage(30);
    EXPECT_EQ(quorin::WorkStage(), 0);
}

TEST_F(QuorinServicesTest, RemovingTheAnalysesOrClosingBringsTheTestThresholdsBack)
{
    quorin::DocumentHooks* hooks = quorin::FindDocumentHooks();
    ASSERT_NE(hooks, nullptr);
    // The thresholds are shared by the whole program, so they are initialised here before their
    // defaults are copied; the copy is by value and does not follow later changes.
    quorin::InitSignificanceThresholds();
    const quorin::SignificanceThresholdTable defaults = quorin::SignificanceThresholds();
    quorin::SetSignificanceLevel(80.0);
    // Guards the two checks that follow: if a level of 80 left the table as it was, finding the
    // defaults again would prove nothing.
    ASSERT_NE(quorin::SignificanceThresholds(), defaults);
    hooks->ClearAnalysisHistory();
    EXPECT_EQ(quorin::SignificanceThresholds(), defaults);
    // They belong to the survey: closing it brings them back as well.
    quorin::SetSignificanceLevel(80.0);
    hooks->SurveyClosed();
    EXPECT_EQ(quorin::SignificanceThresholds(), defaults);
}

TEST_F(QuorinServicesTest, TheStartUpAnswersTheShellsQuestionsAboutTheOpenSurvey)
{
    const quorin::CompanionHooks& companions = quorin::Companions();
    ASSERT_TRUE(companions.isOffHomeView);
    ASSERT_TRUE(companions.questionSelection);
    // With the analysis stage active and no window open, the hooks have to answer from an empty
    // state: not off the home view, and no selected questions.
    quorin::WorkStage() = 2;
    EXPECT_FALSE(companions.isOffHomeView()); // no view of the tabulation is open
    EXPECT_TRUE(companions.questionSelection().empty()); // no result table
    // The stage code comes from the questionnaire's own StadePanneau field. TearDown does not
    // touch the questionnaire, so the field is set back to 0 at the end of the test.
    quorin::TheSurvey().questionnaire.StadePanneau = 10;
    ASSERT_TRUE(quorin::StageServices().surveyStageCode);
    EXPECT_EQ(quorin::StageServices().surveyStageCode(), 10);
    quorin::TheSurvey().questionnaire.StadePanneau = 0;
}

TEST_F(QuorinServicesTest, TheViewRefreshesAreInstalledAndDoNothingWithoutAView)
{
    const quorin::OptionsHooks& options = quorin::OptionsServices();
    const quorin::DisplayHooks& display = quorin::DisplayServices();
    // An unfilled std::function converts to false, and calling it would throw. The slots are
    // therefore asserted before any of them is run.
    ASSERT_TRUE(options.refreshActiveView);
    ASSERT_TRUE(options.recomputeForDecimals);
    ASSERT_TRUE(display.refreshActiveView);
    ASSERT_TRUE(display.applyDisplaySettings);
    ASSERT_TRUE(quorin::FullScreenServices().resultPane);
    // Stage 2 is active but no result window exists. The three refreshes pass if they simply
    // return, and a null pane has to come back for a null window.
    quorin::WorkStage() = 2;
    options.refreshActiveView();
    options.recomputeForDecimals();
    display.applyDisplaySettings();
    EXPECT_EQ(quorin::FullScreenServices().resultPane(nullptr), nullptr);
    // Full screen with no view shows nothing.
    EXPECT_EQ(quorin::ShowFullScreen(), 0);
    // The default options ask for the elements to transfer again.
    quorin::UseTransferChoicesAutomatically() = true;
    // The flag was turned on just above, so the false read next comes from RestoreDefaultOptions
    // and not from an initial value.
    quorin::RestoreDefaultOptions();
    EXPECT_FALSE(quorin::UseTransferChoicesAutomatically());
}

TEST_F(QuorinServicesTest, TheAutomaticAnalysisWindowIsAViewOfTheDocumentAndTheShell)
{
    // Follows one window through three observers: the document's view registry, the companion hook
    // that tells whether the home view was left, and the full screen hook that names the pane to
    // show. All three have to change when the window opens, and the first two are looked at again
    // after it closes.
    quorin::SurveyViews& views = Service<quorin::SurveyViews>::Get();
    EXPECT_FALSE(views.IsViewOpen(quorin::ViewKind::AutomaticAnalysis));
    const platform::HWND browser = quorin::OpenResultsBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(views.IsViewOpen(quorin::ViewKind::AutomaticAnalysis));
    // The registry distinguishes kinds: opening the results browser must not make the analysis
    // window count as open.
    EXPECT_FALSE(views.IsViewOpen(quorin::ViewKind::Analysis));
    quorin::WorkStage() = 2;
    EXPECT_TRUE(quorin::Companions().isOffHomeView());
    EXPECT_EQ(quorin::FullScreenServices().resultPane(browser), quorin::ResultsBrowserView());
    // New fonts make the results window again; a refresh leaves it open.
    quorin::DisplayServices().applyDisplaySettings();
    // Applying the display settings makes the window again, so the handle kept in browser may no
    // longer be the current one. From here on the window is asked for anew through
    // ResultsBrowser().
    ASSERT_NE(quorin::ResultsBrowser(), nullptr);
    quorin::OptionsServices().refreshActiveView();
    EXPECT_NE(quorin::ResultsBrowser(), nullptr);
    // Closed through the registry, as the document would do it, and not through the browser's own
    // function; the window itself has to be gone as well.
    views.CloseView(quorin::ViewKind::AutomaticAnalysis);
    EXPECT_EQ(quorin::ResultsBrowser(), nullptr);
    EXPECT_FALSE(views.IsViewOpen(quorin::ViewKind::AutomaticAnalysis));
    EXPECT_FALSE(quorin::Companions().isOffHomeView());
}

TEST_F(QuorinServicesTest, TheQuestionnaireStageHasTheCommandsThatNeedNoQuestionnaireView)
{
    // Checks table entries without running them.
    const std::map<int, quorin::CommandHandler>& commands = quorin::Handlers().questionnaire.commands;
    for (const int command : {7, 8, 399, 40})
    {
        SCOPED_TRACE(command);
        const auto found = commands.find(command);
        ASSERT_NE(found, commands.end());
        // An entry can be present and still hold an empty std::function, which would throw when
        // called, so finding the key is not enough.
        EXPECT_TRUE(static_cast<bool>(found->second));
    }
    // The designer's own commands go through the stage's handler, which tries this table first.
    EXPECT_EQ(commands.count(32), 0u);
    // These slots are filled by different parts of the start-up: the questionnaire stage, the home
    // view, the shell's survey operations and the designer. An unfilled one would show up here
    // instead of as a command that does nothing.
    EXPECT_TRUE(quorin::Handlers().questionnaire.command);
    EXPECT_TRUE(quorin::Handlers().questionnaire.menuInit);
    EXPECT_TRUE(quorin::Handlers().home.command) << "the commands while no survey is open";
    EXPECT_TRUE(quorin::Handlers().survey.openRecentFile);
    EXPECT_TRUE(quorin::Designer().neighbours.checkSpelling) << "the spelling check of the questionnaire (502)";
    EXPECT_TRUE(quorin::Designer().editPart);
}

// "Imprimer..." at the questionnaire stage shows the questionnaire view,
// then saves and prints.
TEST_F(QuorinServicesTest, PrintingTheQuestionnaireOpensItsViewFirst)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("imprimer"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    // A view left by the opening would make the later check worthless, so it is closed and its
    // absence asserted before the command runs.
    quorin::CloseQuestionnaireView();
    ASSERT_EQ(quorin::QuestionnaireViewWindow(), nullptr);
    // A precondition of the expected road: with a layout program installed, the command need not
    // go through the program's own dialogs.
    ASSERT_FALSE(quorin::IsLayoutProgramInstalled());
    const auto print = quorin::Handlers().questionnaire.commands.find(8);
    ASSERT_NE(print, quorin::Handlers().questionnaire.commands.end());
    // The print question comes up over the view; cancelled, nothing prints.
    bool viewShown = false;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The view is looked for while the print question is up, which shows that it was opened before
    // the question and not after it. The cancel is posted, so the step returns before the dialog
    // ends.
    display.QueueStep([&viewShown] {
        viewShown = quorin::QuestionnaireViewWindow() != nullptr;
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(print->second(8), 1);
    // Zero pending steps shows that the dialog really appeared. An unused step would stay in the
    // queue and run in some later test's dialog.
    EXPECT_EQ(display.PendingSteps(), 0u);
    EXPECT_TRUE(viewShown);
    EXPECT_NE(quorin::QuestionnaireViewWindow(), nullptr);
    quorin::CloseQuestionnaireView();
    (void)quorin::CloseSurvey(doc);
}

// Without the layout program the entry stage's page setup is the program's
// own dialog; the search of observations is the stage's too.
TEST_F(QuorinServicesTest, TheEntryStageHasItsPageSetupAndTheSearchOfObservations)
{
    // No survey file is loaded: the page setup opens on the name given by SetUp alone. That name,
    // enq.que, is also why enq.prn is the file looked for after cancelling.
    const std::map<int, quorin::CommandHandler>& commands = quorin::Handlers().entry.commands;
    ASSERT_NE(commands.find(quorin::SearchObservationsCommand), commands.end());
    const auto setup = commands.find(7);
    ASSERT_NE(setup, commands.end());
    ASSERT_FALSE(quorin::IsLayoutProgramInstalled());
    std::string caption;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The caption is read before the cancel is posted, while the window still exists. Comparing it
    // afterwards tells the page setup from any other dialog that might have opened.
    display.QueueStep([&caption] {
        const platform::HWND dialog = platform::GetActiveWindow();
        char text[128] = {};
        (void)platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(setup->second(7), 1);
    EXPECT_EQ(display.PendingSteps(), 0u);
    EXPECT_EQ(caption, quorin::FrenchText("Mise en page du questionnaire"));
    EXPECT_FALSE(std::filesystem::exists(root + "/enq.prn")) << "cancelled: nothing written";
}

TEST_F(QuorinServicesTest, TheStartUpServesTheTablesOfNumbersInFrontOfTheMeans)
{
    // The table becomes the program's current result, which is what FormatResultCell reads. Rows
    // and columns are addressed from 1 here.
    quorin::ResultTable& t = quorin::NewResultTable(21);
    t.RowCount = 2;
    t.ColumnCount = 2;
    // 32767.0 marks a number that was not answered. The same formatting call has to turn it into
    // "-" while an ordinary 12.0 becomes "12".
    t.ShownValues[1][1] = 32767.0;
    t.ShownValues[1][2] = 12.0;
    EXPECT_EQ(quorin::FormatResultCell(1, 1), "-") << "a table of numbers' missing value";
    EXPECT_EQ(quorin::FormatResultCell(1, 2), "12");
    // The table was made directly, without an analysis window to own it, so it is freed here
    // before another test looks at the current result.
    quorin::FreeResultTable();
}

TEST_F(QuorinServicesTest, TheAutomaticAnalysisGoesToThePrinterAndToTheReportAsAPlan)
{
    // Find() lets the test ask whether a service is installed and compare the answer with null.
    // Nothing is run: these checks cover the wiring alone.
    EXPECT_NE(Service<quorin::AutomaticPrinter>::Find(), nullptr);
    EXPECT_NE(Service<quorin::AutomaticReporter>::Find(), nullptr) << "the report through the plan run";
    EXPECT_NE(Service<quorin::PlanParts>::Find(), nullptr) << "the plan runs' part headings";
    EXPECT_NE(Service<quorin::PlanAnalysesAboveTables>::Find(), nullptr) << "the plans' multivariate analyses";
}

TEST_F(QuorinServicesTest, TheSummaryTablesGetTheDesignersTypeLists)
{
    quorin::SummaryTypeLists* lists = Service<quorin::SummaryTypeLists>::Find();
    ASSERT_NE(lists, nullptr);
    // A document made on the spot has no questions, so the type lists can be asked for without
    // opening a survey.
    quorin::SurveyDocument empty;
    EXPECT_TRUE(lists->TypeLists(empty).empty()) << "no question, no list";
    EXPECT_NE(Service<quorin::SummaryNumbersTables>::Find(), nullptr) << "groups shown as tables of numbers";
}

TEST_F(QuorinServicesTest, TheStartUpInstallsTheTablesOfMeansAndTheirCommands)
{
    EXPECT_NE(Service<quorin::CategoryMeansServices>::Find(), nullptr);
    // A non-null pointer alone could also be the tabulation's own charts. The cast succeeds only
    // if the object installed is the one that knows the tables of means.
    EXPECT_NE(dynamic_cast<quorin::MeansResultCharts*>(Service<quorin::ResultCharts>::Find()), nullptr)
        << "the charts of the tables of means over the tabulation's";
    const std::map<int, quorin::CommandHandler>& commands = quorin::Handlers().analysis.commands;
    for (const int command : {70, 71, 694})
    {
        SCOPED_TRACE(command);
        const auto found = commands.find(command);
        ASSERT_NE(found, commands.end());
        EXPECT_TRUE(static_cast<bool>(found->second));
    }
}

TEST_F(QuorinServicesTest, TheAnalysisStageHasTheClassesAndChooserCommands)
{
    // The three commands belong to windows of different parts of the analysis, yet are looked up
    // in one stage table; a handler must be both present and callable.
    const std::map<int, quorin::CommandHandler>& commands = quorin::Handlers().analysis.commands;
    // 54 numeric classes, 68 the analysis chooser, 75 the classification.
    for (const int command : {54, 68, 75})
    {
        SCOPED_TRACE(command);
        const auto found = commands.find(command);
        ASSERT_NE(found, commands.end());
        EXPECT_TRUE(static_cast<bool>(found->second));
    }
    // Their windows are views of the open survey: with none open, the
    // others are looked at.
    ASSERT_TRUE(static_cast<bool>(quorin::Handlers().survey.getActiveView));
    // SetUp marks a survey as open but opens no window, so the shell's question about the active
    // view has to come back empty.
    EXPECT_EQ(quorin::Handlers().survey.getActiveView(), nullptr);
}

TEST_F(QuorinServicesTest, TheStartUpInstallsTheConditionEditorThatThePanelSelectionCalls)
{
    quorin::ObservationProfileEditor* editor = Service<quorin::ObservationProfileEditor>::Find();
    ASSERT_NE(editor, nullptr);
    // A document of its own, so the program's survey is left alone: one stratum holding one
    // condition, reset to its neutral state, gives the editor something to show.
    quorin::SurveyDocument panel;
    panel.selection.strata.push_back(std::make_unique<FilterRecord>());
    panel.selection.strata.back()->conditions.resize(1);
    quorin::ResetCondition(panel.selection.strata.back()->conditions[0]);
    std::string caption;
    // The dialog is ended with IDCANCEL from inside the step, and the editor has to report the
    // cancelled choice as false.
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&caption] {
        platform::HWND dialog = platform::GetActiveWindow();
        char text[128] = {};
        (void)platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
    });
    EXPECT_FALSE(editor->EditObservationProfile(panel, 1, true));
    EXPECT_EQ(caption, "Profil des pan\xE9listes");
}


// The whole road with the program's own services: the sample survey opened,
// command 64 programs and computes a cross table, the analysis window shows
// it through the table view (framed cells and notes where the layout says,
// in a picture under the build folder), a change of the selection makes the
// table again, and a copy is the table's transfer text.
TEST_F(QuorinServicesTest, TheSampleSurveysCrossTableFromCommand64ToTheClipboard)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("road"));
    // The first two single-answer questions are taken from whatever the sample holds, so the test
    // does not depend on their names.
    const std::vector<int> singles = QuestionsWhere([](const auto& question) { return question.Type == 1; });
    ASSERT_GE(singles.size(), 2u);
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    ASSERT_NO_FATAL_FAILURE(ProgramCrossTable(singles[0], singles[1]));
    const platform::HWND window = quorin::AnalysisWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(quorin::AnalysisView(), nullptr);
    ASSERT_NE(quorin::CurrentResult(), nullptr);
    // The road is followed through its results: kind 2 and the first question in the rows show
    // that the table is the one chosen in the dialog.
    EXPECT_EQ(quorin::CurrentResult()->Kind, 2);
    EXPECT_EQ(quorin::CurrentResult()->RowQuestion(), singles[0]);
    // Kept as a plain number, because the table is about to be made again and the current result
    // may then be another object.
    const double firstCell = quorin::CurrentResult()->Cells[1][1];

    // Framing asked, then the table made again as a change of the selection does.
    quorin::CurrentResult()->StatisticsFlags() = 16;
    quorin::CurrentResult()->DisplayFlags() = 8;
    Service<quorin::SurveyViews>::Get().RecomputeAnalysisResult();
    ASSERT_EQ(quorin::AnalysisWindow(), window);
    // The reference is taken after the recomputation. One taken before could refer to a table that
    // has been replaced.
    const quorin::ResultTable& t = *quorin::CurrentResult();
    EXPECT_EQ(t.Cells[1][1], firstCell);
    // The whole window is drawn into a picture, which serves twice: it is saved for looking at,
    // and its pixels are searched for the frames below.
    auto image = platform::RenderWindowImage(window);
    ASSERT_NE(image, nullptr);
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    EXPECT_EQ(platform::SavePng(*image, std::string(SUITE_OUTPUT_DIR) + "/whole_road.png"), platform::ImageError::None);
    // Cell rectangles are relative to the table view, while the picture starts at the window's
    // corner. The difference of the two corners moves one onto the other: a view 12 pixels right
    // of the window's left edge shifts each cell by 12.
    platform::Rect viewRect, windowRect;
    platform::GetWindowRect(quorin::AnalysisView(), &viewRect);
    platform::GetWindowRect(window, &windowRect);
    int framed = 0;
    for (int i = 1; i < t.RowCount; i++)
        for (int j = 1; j < t.ColumnCount; j++)
        {
            // The marks are bits, so a cell can carry others besides the frame. Cells without the
            // framed bit are passed over.
            const unsigned marks = t.CellMarks[i][j];
            if ((marks & quorin::MarkFramed) == 0)
                continue;
            framed++;
            platform::Rect cell = quorin::ResultCellRect(i, j);
            cell.Offset(viewRect.left - windowRect.left, viewRect.top - windowRect.top);
            const platform::ColorRef ink = quorin::ColourOfSquare(quorin::CellHighlightColour(marks));
            // A ColorRef keeps red in its lowest byte, the picture keeps it in bits 16 to 23, so
            // the outer bytes change places and green stays. Pure red, 0x0000FF, becomes 0xFF0000.
            const std::uint32_t pixel = ((ink & 0xFF) << 16) | (ink & 0xFF00) | ((ink >> 16) & 0xFF);
            bool found = false;
            // The search is clipped to the picture, since a cell may reach past its edge, and
            // stops at the first pixel of the frame's colour. It shows that the colour is present
            // in the cell, not the frame's shape.
            for (int y = std::max(0, cell.top); y < std::min(cell.bottom, image->Height()) && !found; y++)
                for (int x = std::max(0, cell.left); x < std::min(cell.right, image->Width()) && !found; x++)
                    found = (image->GetPixel(x, y) & 0xFFFFFF) == pixel;
            EXPECT_TRUE(found) << "framed cell " << i << ", " << j;
        }
    // Without one framed cell the loop above would have checked nothing and still passed.
    EXPECT_GT(framed, 0);
    const platform::Rect notes = quorin::LastResultDrawing().notesRect;
    // The notes are laid out from the table's own rectangle, ten pixels beneath it, so they follow
    // a table that grows or shrinks.
    EXPECT_EQ(notes.top, quorin::LastResultDrawing().tableRect.bottom + 10);
    EXPECT_GE(notes.Width(), 800);

    // The clipboard text is the table's text form with its whitespace collapsed and one line end
    // added. The same steps are repeated here, so a change in the copy has to be matched in this
    // sequence.
    std::string expected = quorin::ResultTableAsText();
    quorin::CollapseWhitespace(expected, false);
    expected += "\r\n";
    quorin::CopyResultTableText();
    std::string copied;
    ASSERT_TRUE(platform::Clipboard::GetText(&copied));
    // The clipboard holds UTF-8, the program's texts its own code page.
    const String utf8 = String::FromBytes(expected.data(), static_cast<int>(expected.size())).ToUTF8();
    EXPECT_EQ(copied, std::string(utf8.GetText()));
    // The window is closed before the survey, so that no window is left showing a table whose
    // survey is gone.
    quorin::CloseAnalysisWindow();
    (void)quorin::CloseSurvey(doc);
}

// Commands 65 and 69 on the sample survey: the joined flat tables of three
// closed questions of one size chosen in the multiple tables dialog, then a
// flat compound table of two category lines and their subtotal made in its
// editor, saved beside the questionnaire and read again after the survey
// was closed and opened again; the counts are the flat tables'.
TEST_F(QuorinServicesTest, TheSampleSurveysMultipleAndCompoundTablesFromCommands65And69)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("multi"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    const std::vector<int> three =
        QuestionsWhere([](const auto& question) { return question.Type >= 1 && question.Type <= 3; });
    ASSERT_GE(three.size(), 3u) << "three closed questions";
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Packs the control's number in the low word and the notification code in the high word, as
    // WM_COMMAND expects. A code of 0 is a plain button press.
    const auto send = [](platform::HWND dialog, int id, unsigned code = 0) {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(id, code), 0);
    };
    // The first closed question by the next two, juxtaposed.
    display.QueueStep([&doc, &three, send] {
        const platform::HWND dialog = platform::GetActiveWindow();
        send(dialog, quorin::MtFirstKindButton + 3); // "Croisés juxtaposés"
        (void)quorin::SetComboSelection(
            dialog, quorin::MtRowCombo,
            quorin::FindComboString(dialog, quorin::MtRowCombo, quorin::GetQuestionListLabel(doc, three[0])));
        for (int k : {1, 2})
            (void)quorin::SelectListItems(
                dialog, quorin::MtColumnList,
                quorin::FindListString(dialog, quorin::MtColumnList,
                                       quorin::GetQuestionListLabel(doc, three[static_cast<std::size_t>(k)]), -1),
                true);
        send(dialog, platform::IDOK);
    });
    // The command table is held by reference and used for both commands. Presence is asserted
    // before at(), which would throw for a key that is not there.
    const auto& commands = quorin::Handlers().analysis.commands;
    ASSERT_NE(commands.find(quorin::MultipleTablesCommand), commands.end());
    EXPECT_NE(quorin::TwoEvaluationsHandler(), nullptr) << "the dialog's \"Performance / importance\" is offered";
    ASSERT_EQ(commands.at(quorin::MultipleTablesCommand)(quorin::MultipleTablesCommand), 1);
    ASSERT_NE(quorin::AnalysisWindow(), nullptr);
    const quorin::ResultTable* juxtaposed = quorin::CurrentResult();
    ASSERT_NE(juxtaposed, nullptr);
    EXPECT_EQ(juxtaposed->Kind, 5);
    // By hand over the records: each pair of answers (the first slot's 0 a
    // non-response, empty later slots ignored) in the row's category and
    // the column question's block.
    const QuestionRecord& row = doc.Question(three[0]);
    // The expected counts, keyed by the row's category code and the column heading, which is the
    // column variable's name, a blank and the category's label. Using the heading as key lets the
    // comparison follow the table's own column order.
    std::map<std::pair<int, std::string>, double> naive;
    for (int o = 0; o < doc.observationCount; o++)
    {
        const unsigned char* record = quorin::GetAnswerField(doc, -1, o);
        ASSERT_NE(record, nullptr);
        for (int k : {1, 2})
        {
            const QuestionRecord& column = doc.Question(three[static_cast<std::size_t>(k)]);
            // One byte is read for each answer slot. A MaxReponses of 0 is raised to 1, so the
            // first slot is still looked at.
            for (int a = 0; a < std::max(1, row.MaxReponses); a++)
                for (int b = 0; b < std::max(1, column.MaxReponses); b++)
                {
                    // Worked through: row answers {2, 0} and column answers {1, 3} give the pairs
                    // (2, 1) and (2, 3). The row's second 0 is skipped because it is not in the
                    // first slot; row answers {0, 0} would count once, as a non-response.
                    const int r = record[row.fieldOffset + a];
                    const int c = record[column.fieldOffset + b];
                    if ((a > 0 && r == 0) || (b > 0 && c == 0))
                        continue;
                    naive[{r, std::string(column.Variable.Get()) + " " +
                                  quorin::GetCategoryLabel(doc, three[static_cast<std::size_t>(k)], c)}]++;
                }
        }
    }
    // A -1 in RowOrder[0] means that no row is shown for the non-responses. Table row i then
    // stands for category i; otherwise row 1 is category 0 and row i is category i - 1.
    const int firstRow = juxtaposed->RowOrder[0] == -1 ? 1 : 0;
    int compared = 0;
    for (int i = 1; i < juxtaposed->RowCount; i++)
        for (int j = 1; j <= juxtaposed->ColumnCount; j++)
        {
            const auto found = naive.find({i - 1 + firstRow, juxtaposed->ColumnHeaders[static_cast<std::size_t>(j)]});
            // A pair absent from the hand count must show as 0 in the table, so cells that ought
            // to be empty are checked as well as filled ones.
            EXPECT_EQ(juxtaposed->Cells[i][j], found == naive.end() ? 0.0 : found->second) << i << ", " << j;
            compared++;
        }
    // More than four cells have to have been compared, which rules out a table too small for the
    // test to mean anything.
    EXPECT_GT(compared, 4);
    quorin::CloseAnalysisWindow();

    const int q = three[0];
    // Fills three lines of the editor: category 1, category 2 and their subtotal. The editor
    // starts with a first line, which is why CtAddLine is sent before the second and the third but
    // not before the first.
    display.QueueStep([&doc, q, send] {
        const platform::HWND dialog = platform::GetActiveWindow();
        const std::string label = quorin::GetQuestionListLabel(doc, q);
        for (int category : {1, 2})
        {
            if (category == 2)
                send(dialog, quorin::CtAddLine);
            (void)quorin::SetComboSelection(dialog, quorin::CtQuestionCombo,
                                            quorin::FindComboString(dialog, quorin::CtQuestionCombo, label));
            // Setting a combo's selection by message does not notify its dialog, so the
            // CBN_SELCHANGE is sent by hand. The question must be announced first, since the
            // category combo depends on it.
            send(dialog, quorin::CtQuestionCombo, platform::CBN_SELCHANGE);
            (void)quorin::SetComboSelection(dialog, quorin::CtCategoryCombo, category);
            send(dialog, quorin::CtCategoryCombo, platform::CBN_SELCHANGE);
        }
        send(dialog, quorin::CtAddLine);
        (void)quorin::SetComboSelection(dialog, quorin::CtKindCombo, quorin::LineSubtotal);
        send(dialog, quorin::CtKindCombo, platform::CBN_SELCHANGE);
        // Checking the radio button changes its look; the command sent after it tells the dialog.
        platform::CheckRadioButton(dialog, quorin::CtFlat, quorin::CtCrossed, quorin::CtFlat);
        send(dialog, quorin::CtFlat);
        send(dialog, platform::IDOK);
    });
    ASSERT_NE(commands.find(quorin::CompoundTablesCommand), commands.end());
    ASSERT_EQ(commands.at(quorin::CompoundTablesCommand)(quorin::CompoundTablesCommand), 1);
    const std::string file = quorin::CompoundTableFilePath(doc.surveyFileName);
    EXPECT_TRUE(std::filesystem::exists(file));
    // Used on two tables, the one just made and the one read back from the file. Rows 1 and 2 must
    // be the flat counts of categories 1 and 2, and row 3 their sum: counts of 12 and 8 would need
    // a 20. The last check rules out a table of zeros.
    const auto expectFlatCounts = [q](const quorin::ResultTable& t) {
        ASSERT_EQ(t.Kind, 19);
        ASSERT_EQ(t.RowCount, 3);
        ASSERT_EQ(t.ColumnCount, 1);
        const quorin::QuestionAccumulator& flat = *quorin::QuestionCounts(q);
        EXPECT_EQ(t.Cells[1][1], quorin::AccumulatorCount(flat, 1));
        EXPECT_EQ(t.Cells[2][1], quorin::AccumulatorCount(flat, 2));
        EXPECT_EQ(t.Cells[3][1], quorin::AccumulatorCount(flat, 1) + quorin::AccumulatorCount(flat, 2));
        EXPECT_GT(t.Cells[3][1], 0.0);
    };
    ASSERT_NE(quorin::CurrentResult(), nullptr);
    expectFlatCounts(*quorin::CurrentResult());
    quorin::CloseAnalysisWindow();
    (void)quorin::CloseSurvey(doc);
    EXPECT_TRUE(quorin::CompoundTables().tables.empty()) << "the set goes with the survey";

    // The survey's path is made again from the compound file's: its last three characters are cut
    // off and .que is put in their place.
    doc.surveyFileName = file.substr(0, file.size() - 3) + ".que";
    quorin::OpenSurvey(doc, quorin::OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    // No dialog this time. The kind is set by hand and the table is built from the set that
    // opening the survey has read, so a table equal to the first shows that the file carried
    // everything needed.
    quorin::MultipleTables().kind = quorin::MultipleCompound;
    ASSERT_TRUE(quorin::SetUpJuxtaposedTable());
    ASSERT_EQ(quorin::CompoundTables().tables.size(), 1u);
    EXPECT_EQ(quorin::CompoundTables().tables[0].columnQuestion, -1);
    expectFlatCounts(*quorin::CurrentResult());
    // The table was set up without opening the analysis window, so it is freed directly.
    quorin::FreeResultTable();
    (void)quorin::CloseSurvey(doc);
}

// Command 73 on the sample survey: the criteria chosen in their dialog (its
// three numeric and scale questions), the map opened, F11 pressed and a
// criterion's label dragged; the picture is left for a person to look at.
TEST_F(QuorinServicesTest, TheSampleSurveysPrincipalComponentsFromCommand73)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("acp"));
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // One step both chooses the criteria and confirms. The two messages are sent and not posted,
    // so the choice has been handled before IDOK arrives.
    display.QueueStep([] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 13, 0); // every listed criterion
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    const auto command = quorin::Handlers().analysis.commands.find(quorin::AcpStartCommand);
    ASSERT_NE(command, quorin::Handlers().analysis.commands.end());
    ASSERT_EQ(command->second(quorin::AcpStartCommand), 1);
    const platform::HWND window = quorin::AcpWindow();
    ASSERT_NE(window, nullptr);
    // The map's window has to be the shell's active view as well, so that commands meant for the
    // front window reach it.
    EXPECT_EQ(quorin::Handlers().survey.getActiveView(), window);
    ASSERT_EQ(quorin::AcpCriteria().size(), 3u);
    quorin::MapBlock* b = quorin::CurrentMapBlock();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->factorCount, 2);
    // The share shown on the first axis is the eigenvalue computed here, over three criteria.
    ASSERT_FALSE(quorin::Acp().work.eigenvalues.empty());
    // The share is held as a whole number in hundredths of a per cent and is cut, not rounded. An
    // eigenvalue of 1.5 over three criteria gives 1.5 * 10000 / 3 = 5000, that is 50.00 %.
    EXPECT_EQ(b->Factor(0, quorin::FactorShareEntry),
              static_cast<int>(quorin::Acp().work.eigenvalues[0] * 10000.0 / 3));
    (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_F11, 0);
    // After F11 the two axes must still differ and the horizontal one must be an existing factor,
    // which with two factors means 0 or 1.
    EXPECT_NE(b->horizontalAxis, b->verticalAxis);
    EXPECT_LT(b->horizontalAxis, b->factorCount);
    // The points hidden by "&Observations", then the first criterion's label dragged.
    if (b->displayFlags & quorin::ShowObservations)
        (void)platform::SendMessage(window, platform::WM_COMMAND, quorin::AcpObservations, 0);
    // The command switches the points on and off, so it was sent only if they were shown; sent
    // regardless, it could have turned them on.
    EXPECT_FALSE(quorin::IsDlgItemChecked(window, quorin::AcpObservations));
    const platform::HWND map = quorin::FactorMap().window;
    ASSERT_NE(map, nullptr);
    // The rectangle depends on the line height of the last drawing, so the map must have been
    // painted before it is asked for. The width is checked next: a label of no width could not be
    // caught with the mouse.
    const platform::Rect label = quorin::LabelRect(b->columnLabels[1], quorin::LastFactorDrawing().lineHeight);
    ASSERT_GT(label.Width(), 0);
    // Mouse messages carry the position in one value, y in the high word and x in the low one:
    // (10, 20) becomes 0x0014000A.
    const auto at = [](int x, int y) { return static_cast<platform::LPARAM>((y << 16) | (x & 0xFFFF)); };
    const int x = (label.left + label.right) / 2;
    const int y = (label.top + label.bottom) / 2;
    (void)platform::SendMessage(map, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, at(x, y));
    (void)platform::SendMessage(map, platform::WM_MOUSEMOVE, platform::MK_LBUTTON, at(x + 40, y + 30));
    (void)platform::SendMessage(map, platform::WM_LBUTTONUP, 0, at(x + 40, y + 30));
    // The drag went from the label's centre to a point 40 right and 30 down, and the label keeps
    // exactly that as its displacement.
    EXPECT_EQ(b->columnLabels[1].dx, 40);
    EXPECT_EQ(b->columnLabels[1].dy, 30);
    auto image = platform::RenderWindowImage(window);
    ASSERT_NE(image, nullptr);
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    EXPECT_EQ(platform::SavePng(*image, std::string(SUITE_OUTPUT_DIR) + "/acp_road.png"), platform::ImageError::None);
    quorin::CloseAcpWindow();
    // Closing the window has to release the map block too, or the next analysis would find the old
    // one.
    EXPECT_EQ(quorin::CurrentMapBlock(), nullptr);
    (void)quorin::CloseSurvey(quorin::TheSurvey());
}

// The correlations are remembered through the slot the start-up fills and
// come back from the history in their windows; a structured listing too.
TEST_F(QuorinServicesTest, TheCorrelationsAndTheListingAreRememberedAndResumedFromTheHistory)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("history"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    // The lookup gives a negative index for a name the survey lacks, so the four assertions below
    // stop the test before such an index is used.
    const int note = quorin::FindQuestionByName(doc, "note");
    const int age = quorin::FindQuestionByName(doc, "age");
    const int revenu = quorin::FindQuestionByName(doc, "revenu");
    const int sexe = quorin::FindQuestionByName(doc, "sexe");
    ASSERT_GE(note, 0);
    ASSERT_GE(age, 0);
    ASSERT_GE(revenu, 0);
    ASSERT_GE(sexe, 0);
    quorin::SurveyAnalysisHistory& history = quorin::TheAnalysisHistory();
    // The history is shared by the program. Emptied here, its counts and positions below come from
    // this test alone, and it is emptied again at the end.
    history.Clear();
    quorin::CorrelationHistory* correlations = Service<quorin::CorrelationHistory>::Find();
    ASSERT_NE(correlations, nullptr) << "installed at start-up";
    // The history stores question indices; this turns them into names for the entry's text.
    const auto name = [&doc](int q) { return quorin::GetQuestionName(doc, q); };
    struct Case
    {
        int type;
        std::vector<int> questions;
        int nonResponse;
        const char* text;
    };
    const Case cases[] = {
        {quorin::CorrelationType, {age, revenu}, 1, "CORRELATION : age / revenu"},
        {quorin::MultipleCorrelationType, {note, age}, 0, "CORRELATIONS MULTIPLES : note / (age)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // RecordAnalysis is given the type and the questions but not the rule for non-responses.
        // The setting must hold the case's value beforehand, because the entry takes it from
        // there.
        quorin::RegressionNonResponseSetting() = c.nonResponse;
        correlations->RecordAnalysis(c.type, c.questions);
        const int at = history.Current();
        ASSERT_GE(at, 0);
        const quorin::AnalysisHistoryEntry entry = history.Entry(at);
        EXPECT_EQ(entry.Type(), c.type);
        EXPECT_EQ(entry.NonResponseRule(), c.nonResponse);
        EXPECT_EQ(quorin::HistoryEntryText(entry, name), c.text);
        // The list is emptied and the setting reversed, 1 becoming 0 and 0 becoming 1. What is
        // found after resuming must then have come from the history entry.
        quorin::RegressionQuestionList().clear();
        quorin::RegressionNonResponseSetting() = 1 - c.nonResponse;
        ASSERT_EQ(quorin::ResumeHistoryEntry(at), 1);
        EXPECT_EQ(quorin::RegressionQuestionList(), c.questions);
        EXPECT_EQ(quorin::RegressionNonResponseSetting(), c.nonResponse);
        // A correlation of two variables and a multiple one have a window each. The case's type
        // decides which must be open, and the other must not be.
        const bool pair = c.type == quorin::CorrelationType;
        EXPECT_NE(pair ? quorin::TwoVariableWindow() : quorin::RegressionWindow(), nullptr);
        EXPECT_EQ(pair ? quorin::RegressionWindow() : quorin::TwoVariableWindow(), nullptr);
        (void)quorin::Handlers().survey.closeActiveView(false);
    }
    // Two analyses were recorded and each was resumed once; a count still at 2 shows that resuming
    // adds no entry of its own.
    EXPECT_EQ(history.Count(), 2);
    // A variable gone from the survey: nothing opens.
    quorin::AnalysisHistoryEntry gone = history.Entry(0);
    gone.SetSecond({9999});
    history.Replace(0, gone);
    EXPECT_EQ(quorin::ResumeHistoryEntry(0), 0);
    EXPECT_EQ(quorin::TwoVariableWindow(), nullptr);

    // A listing of two variables sorted by sexe, as a list (format 2).
    (void)quorin::RecordAnalysisLists(quorin::StructuredListingType, {age, note}, {sexe, 2, 0});
    // The second list recorded above reads {sort question, format, variable by variable}. The
    // settings checked after resuming follow it: grouped by sexe, format 2, and not variable by
    // variable.
    const int listing = history.Current();
    EXPECT_EQ(quorin::HistoryEntryText(history.Entry(listing), name),
              "LISTE STRUCTUREE : age, note TRIEES PAR RAPPORT A sexe");
    // The choice is reset to its defaults, so the settings examined afterwards can only have been
    // filled by the resumed entry.
    quorin::tools::Listing() = quorin::tools::ListingChoice{};
    ASSERT_EQ(quorin::ResumeHistoryEntry(listing), 1);
    ASSERT_NE(quorin::tools::ListingWindow(), nullptr);
    const quorin::ListingSettings& settings = quorin::tools::Listing().settings;
    EXPECT_EQ(settings.questions, (std::vector<int>{age, note}));
    EXPECT_TRUE(settings.grouped);
    EXPECT_EQ(settings.groupQuestion, sexe);
    EXPECT_EQ(settings.format, 2);
    EXPECT_EQ(settings.fieldSeparator, " ; ");
    EXPECT_FALSE(quorin::tools::Listing().variableByVariable);
    quorin::tools::CloseListingWindow();
    history.Clear();
    (void)quorin::CloseSurvey(doc);
}

// A structured listing kept with the survey runs in a plan, one pass per
// category of sexe: each pass's listing, resumed through the listing window,
// goes to the report headed by its title (the count of the pass's
// observations, counted here from the records) and followed by its text,
// one line an observation; the listing is closed afterwards and the user's
// own listing choice is back.
TEST_F(QuorinServicesTest, APlanRunsTheStructuredListingOfEachPassIntoTheReport)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("planlisting"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    const int age = quorin::FindQuestionByName(doc, "age");
    const int note = quorin::FindQuestionByName(doc, "note");
    const int sexe = quorin::FindQuestionByName(doc, "sexe");
    const int revenu = quorin::FindQuestionByName(doc, "revenu");
    // One comparison on the smallest index covers the four lookups.
    ASSERT_GE(std::min({age, note, sexe, revenu}), 0);
    const int categories = doc.Question(sexe).NbModalites;
    ASSERT_GE(categories, 2);
    // Indexed by category code, so there is one place more than there are categories and place 0
    // stays unused. A code outside 1 to the number of categories, such as the 0 of a non-response,
    // is not counted.
    std::vector<int> members(static_cast<std::size_t>(categories + 1), 0);
    for (int o = 0; o < doc.observationCount; o++)
    {
        const unsigned char* record = quorin::GetAnswerField(doc, -1, o);
        ASSERT_NE(record, nullptr);
        const int k = record[doc.Question(sexe).fieldOffset];
        if (k >= 1 && k <= categories)
            ++members[static_cast<std::size_t>(k)];
    }
    quorin::SurveyAnalysisHistory& history = quorin::TheAnalysisHistory();
    history.Clear();
    // age and note as a list (format 2), sorted by sexe.
    (void)quorin::RecordAnalysisLists(quorin::StructuredListingType, {age, note}, {sexe, 2, 0});
    // The history writes into the questionnaire itself: the recorded listing is the one analysis
    // kept with the survey, and the plan is linked to it there.
    ASSERT_EQ(doc.questionnaire.analyses.size(), 1u);
    doc.questionnaire.plans.clear();
    ASSERT_EQ(quorin::NewAnalysisPlan(doc), 0);
    PlanRecord& plan = doc.questionnaire.plans[0];
    // The plan's items are switched off first and the structured lists alone switched on, so
    // nothing else can add pieces to the report.
    for (SubPlanRecord& item : plan.subPlans)
        quorin::ItemEnabled(item) = 0;
    quorin::ItemEnabled(plan.subPlans[quorin::PlanStructuredLists]) = 1;
    plan.Verbose = 31;
    plan.Observations = -2;
    // Together with the line above, this asks for one pass for each category of sexe.
    plan.Variable = sexe;
    // Plan is a set of bits, one for each plan, so the plan's own bit is added with an OR and any
    // other membership stays. The count that follows confirms that the plan now finds exactly one
    // element.
    doc.questionnaire.analyses[0].Plan |= plan.NumPlan;
    ASSERT_EQ(quorin::CountPlanElements(doc, plan).items[quorin::PlanStructuredLists], 1);

    quorin::tools::Listing() = quorin::tools::ListingChoice{};
    // The user's own choice is a question the planned listing does not use. Finding it again after
    // the run shows that the plan put the choice back.
    quorin::tools::Listing().settings.questions = {revenu};
    RecordedReport report;
    // The report and the clipboard session are replaced while the test runs, so that the pieces
    // sent by the plan end up in report.pieces, where they can be examined.
    ScopedService<quorin::ReportOutput> reportInstalled{&report};
    quorin::ReportClipboardTap tap{nullptr};
    ScopedService<quorin::ClipboardSession> tapInstalled{&tap};
    // The run asks this whether to stop. Here it says no each time; the slot is emptied again
    // after the run.
    quorin::PlanRun().stopRequested = [] { return false; };
    ASSERT_EQ(quorin::RunAnalysisPlan(doc, plan), 1);
    quorin::PlanRun().stopRequested = nullptr;

    EXPECT_EQ(quorin::tools::ListingWindow(), nullptr) << "closed after its element";
    EXPECT_EQ(quorin::CurrentResult(), nullptr);
    EXPECT_EQ(quorin::tools::Listing().settings.questions, std::vector<int>{revenu}) << "the user's choice is back";
    // These are pointers into report.pieces. They stay valid because the run is over and nothing
    // is added to the report any more.
    std::vector<const Piece*> headings, titles, seconds, texts;
    bool headed = false;
    for (const Piece& p : report.pieces)
    {
        if (p.code == quorin::PieceHeading)
        {
            headings.push_back(&p);
            headed = true;
        }
        // Pieces before the first heading belong to the report and not to a pass, so they are left
        // out of the four lists.
        if (!headed)
            continue; // the report's own heading
        if (p.code == quorin::PieceTitle)
            titles.push_back(&p);
        if (p.code == quorin::PieceSecondText)
            seconds.push_back(&p);
        if (p.code == quorin::PiecePlain)
            texts.push_back(&p);
    }
    // A category nobody chose gives no pass. With member counts {unused, 12, 0, 5} there are two
    // passes, and the report must hold one heading, title, second text and plain text for each.
    const auto passes = static_cast<std::size_t>(std::count_if(members.begin() + 1, members.end(), [](int n) { return n > 0; }));
    ASSERT_EQ(headings.size(), passes);
    ASSERT_EQ(titles.size(), passes);
    ASSERT_EQ(seconds.size(), passes);
    ASSERT_EQ(texts.size(), passes);
    // p numbers the passes and k the categories, which drift apart where a category is empty. With
    // {unused, 12, 0, 5}, pass 0 is category 1; for pass 1, k becomes 2 and the inner loop moves
    // it on to 3.
    for (std::size_t p = 0, k = 1; p < passes; ++p, ++k)
    {
        while (members[k] == 0)
            ++k;
        SCOPED_TRACE(k);
        EXPECT_NE(headings[p]->text.find(quorin::GetCategoryLabel(doc, sexe, static_cast<int>(k))), std::string::npos)
            << headings[p]->text;
        // The literal is split in two because a hexadecimal escape takes in as many hex digits as
        // follow, and the e after \xE9 would be read as one of them.
        EXPECT_EQ(titles[p]->text, "Liste structur\xE9" "e");
        EXPECT_EQ(seconds[p]->text, std::to_string(members[k]) + " r\xE9ponses \xE0 : age, note tri\xE9" "es par rapport \xE0 sexe");
        // The group heading of the pass's category, then its observations.
        const std::string& listed = texts[p]->text;
        EXPECT_NE(listed.find(quorin::GetCategoryLabel(doc, sexe, static_cast<int>(k))), std::string::npos) << listed;
        int lines = 0;
        // Counts lines and not separators: after a hit the search goes on from that line's end. On
        // a last line without a line end, both searches give npos and the loop stops.
        for (std::size_t at = listed.find(" ; "); at != std::string::npos; at = listed.find(" ; ", listed.find('\n', at)))
            ++lines;
        EXPECT_EQ(lines, members[k]) << listed;
    }
    // The report must have been finished, and nothing may follow its end piece.
    EXPECT_EQ(report.pieces.back().code, quorin::PieceEnd);
    history.Clear();
    (void)quorin::CloseSurvey(doc);
}

// Command 694 asks for the two evaluations first; cancelled, no analysis
// window opens.
TEST_F(QuorinServicesTest, Command694AsksForTheTwoEvaluationsFirst)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("two"));
    const auto command = quorin::Handlers().analysis.commands.find(quorin::TwoEvaluationsCommand);
    ASSERT_NE(command, quorin::Handlers().analysis.commands.end());
    bool asked = false;
    // The step notes that a dialog was there and cancels it. The flag matters: the command could
    // also answer 0 without having asked anything.
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&asked] {
        const platform::HWND dialog = platform::GetActiveWindow();
        asked = dialog != nullptr;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(command->second(quorin::TwoEvaluationsCommand), 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(quorin::AnalysisWindow(), nullptr);
    (void)quorin::CloseSurvey(quorin::TheSurvey());
}

// F1 in the analysis window asks the topic of the table it shows, as the
// window shows it, and nothing of a table that is gone.
TEST_F(QuorinServicesTest, F1InTheAnalysisWindowAsksTheTopicOfTheTableShown)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("help"));
    // Closed questions of three categories or more: their cross table can be a factorial map.
    const std::vector<int> wide = QuestionsWhere([](const auto& question) {
        return (question.Type == 1 || question.Type == 2) && question.NbModalites >= 3;
    });
    ASSERT_GE(wide.size(), 2u);
    // Help topics depend on the stage, and no stage switch runs here, so the stage and its help
    // context are both set by hand.
    quorin::WorkStage() = 2;
    quorin::SetStageHelpContext(2);
    // The sequence of topics matters: the flat table first, then the cross table in its place,
    // then the factorial form of that cross table and the way back. After each change F1 must name
    // what is shown now, not what the window first opened with.
    ASSERT_NE(quorin::OpenAnalysisDialog(wide[0], 1), nullptr);
    EXPECT_EQ(quorin::HelpTopicName(), "228_ANATRI_PLAT");

    ASSERT_NO_FATAL_FAILURE(ProgramCrossTable(wide[0], wide[1]));
    const platform::HWND window = quorin::AnalysisWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(quorin::HelpTopicName(), "228_ANATRI_CROISE");
    // The factorial map, asked even where the table's dependence is weak.
    platform::QueueMessageBoxAnswer(platform::IDYES);
    (void)platform::SendMessage(window, platform::WM_COMMAND, quorin::ButtonFactorial, 0);
    platform::ClearMessageBoxLog();
    // Form 3 is the factorial map. Asserting it first separates two failures: a map that was not
    // made, and a map that was made but has the wrong topic.
    ASSERT_EQ(quorin::CurrentResult()->DisplayForm, 3);
    EXPECT_EQ(quorin::HelpTopicName(), "228_ANATRI_AFC");
    (void)platform::SendMessage(window, platform::WM_COMMAND, quorin::ButtonTable, 0);
    EXPECT_EQ(quorin::HelpTopicName(), "228_ANATRI_CROISE");

    quorin::CloseAnalysisWindow();
    // With the window closed the topic falls back to the stage's own.
    EXPECT_EQ(quorin::HelpTopicName(), "INFOTRAI");
    quorin::PushHelpContext("IDD_228_ANATRI");
    // The name pushed is a dialog resource's, and the topic is that name without its "IDD_".
    EXPECT_EQ(quorin::HelpTopicName(), "228_ANATRI");
    quorin::SetStageHelpContext(-1);
    (void)quorin::CloseSurvey(quorin::TheSurvey());
}

// F1 in the questionnaire stage asks the questionnaire window's topic once
// the side panel is out of sight, and the stage's own while it is shown.
TEST_F(QuorinServicesTest, F1InTheQuestionnaireStageFollowsTheSidePanel)
{
    quorin::SidePanelState& panel = quorin::SidePanel();
    // The side panel is shared state, so the test first makes sure that no earlier one has left a
    // window in it.
    ASSERT_EQ(panel.window, nullptr);
    // A plain window serves as the main window, since the panel needs one to be created in. The
    // suite itself never opens the real main window here.
    const platform::HWND main = platform::CreateWindow("STATIC", "Quorin", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE,
                                                       0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    quorin::MainWindow() = main;
    quorin::WorkStage() = 0;
    quorin::SetStageHelpContext(0);
    EXPECT_EQ(quorin::HelpTopicName(), "FENQUES"); // no panel yet
    panel.kind = quorin::HomePanel;
    quorin::CreateSidePanel();
    EXPECT_NE(panel.window, nullptr);
    const quorin::SurveyOperations& survey = quorin::Handlers().survey;
    struct Case
    {
        bool show;
        const char* topic;
    };
    // Shown, hidden, shown again: the third case makes sure that the topic follows the panel both
    // ways and does not stay where hiding put it.
    const Case cases[] = {{true, "INFOQUES"}, {false, "FENQUES"}, {true, "INFOQUES"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.show);
        ASSERT_TRUE(c.show ? survey.showSidePanel : survey.hideSidePanel);
        (c.show ? survey.showSidePanel : survey.hideSidePanel)();
        EXPECT_EQ(quorin::HelpTopicName(), c.topic);
    }
    // The panel's context is the stage's in every other stage.
    quorin::SetStageHelpContext(1);
    survey.hideSidePanel();
    EXPECT_EQ(quorin::HelpTopicName(), "INFOSAIS");
    quorin::SetStageHelpContext(-1);
    // Hiding the panel need not destroy its window, so it is destroyed here, before its parent,
    // and the shared handles are cleared so that later tests do not find windows that are gone.
    if (panel.window != nullptr)
        platform::DestroyWindow(panel.window);
    panel.window = nullptr;
    quorin::MainWindow() = nullptr;
    platform::DestroyWindow(main);
}

} // namespace

namespace
{

// The questionnaire stage of the program: the sample survey asked for at
// stage 10 opens its questionnaire view through the stage's own hooks; a
// question copied and pasted is saved and read back with the skip rules.
TEST_F(QuorinServicesTest, TheQuestionnaireStageCopiesAndPastesAQuestionThatIsSavedAndReadBack)
{
    platform::SetMessageBoxEcho(false);
    quorin::SidePanel().questionListShown = false;
    // Code 10 asks for the questionnaire stage, so the opening below ends in stage 0 with the
    // designer's view on screen.
    quorin::RequestOpeningStage(10);
    // The questionnaire alone: pasting is refused once answers exist.
    ASSERT_EQ(quorin::RegisterWindowClasses(), 1);
    const std::string folder = root + "/designer";
    std::filesystem::create_directories(folder);
    // Only the .que file is copied, unlike in OpenSampleSurvey. With no answer files the survey
    // opens with no observations, which the test asserts before it pastes.
    std::filesystem::copy_file(SUITE_SOURCE_DIR "/data/samples/enquete.que", folder + "/enquete.que",
                               std::filesystem::copy_options::overwrite_existing);
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    doc.surveyOpen = false;
    doc.surveyFileName = folder + "/enquete.que";
    quorin::OpenSurvey(doc, quorin::OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    ASSERT_EQ(doc.observationCount, 0);
    ASSERT_EQ(quorin::WorkStage(), 0);
    ASSERT_NE(quorin::QuestionnaireViewWindow(), nullptr) << "opened by the stage switch";
    quorin::DisplayServices().applyDisplaySettings();
    EXPECT_NE(quorin::QuestionnaireViewWindow(), nullptr) << "made again with the new fonts";
    ASSERT_GE(doc.QuestionCount(), 5);
    const int count = doc.QuestionCount();
    // The names are kept because positions will move. The question pasted after row 2 takes
    // position 3, and the one that was there goes to 4.
    const std::string copied = doc.Question(2).Variable.Get();
    const std::string after = doc.Question(3).Variable.Get();
    JumpRecord rule;
    // The rule leads from question 1 to question 4, so the paste at position 3 falls between its
    // two ends: the start has to stay at 1 while the target moves on by one.
    rule.Depart = 1;
    rule.Arrivee = 4;
    rule.Type = JumpWithoutCondition;
    doc.questionnaire.jumps.push_back(rule);
    const std::string target = doc.Question(4).Variable.Get();
    // Command 13 copies the selected question and 14 pastes it, both sent through the stage's
    // dispatcher as the menu would send them.
    quorin::SelectRow(2, 1, 0);
    ASSERT_EQ(quorin::DispatchStageCommand(13), 1);
    ASSERT_EQ(quorin::DispatchStageCommand(14), 1);
    ASSERT_EQ(doc.QuestionCount(), count + 1);
    const std::string pasted = doc.Question(3).Variable.Get();
    EXPECT_NE(pasted, copied);
    // Looking the new name up has to lead to position 3. If another question had the same name,
    // the first of the two could be found instead.
    EXPECT_FALSE(quorin::FindQuestionByName(doc, pasted) != 3) << "the copy's name is its own";
    EXPECT_EQ(quorin::Handlers().survey.saveSurvey(), 1);

    quorin::CloseQuestionnaireView();
    // Only the flag is dropped, so that OpenSurvey reads the saved file again. What is compared
    // afterwards comes from the file and not from memory.
    doc.surveyOpen = false;
    quorin::OpenSurvey(doc, quorin::OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    ASSERT_EQ(doc.QuestionCount(), count + 1);
    EXPECT_EQ(doc.Question(2).Variable.Get(), copied);
    EXPECT_EQ(doc.Question(3).Variable.Get(), pasted);
    EXPECT_EQ(doc.Question(4).Variable.Get(), after);
    ASSERT_EQ(doc.questionnaire.jumps.size(), 1u);
    EXPECT_EQ(doc.questionnaire.jumps[0].Depart, 1);
    // The target is compared by name: it was question 4 before the paste, so its index alone would
    // not show whether the rule was moved along.
    EXPECT_EQ(doc.Question(doc.questionnaire.jumps[0].Arrivee).Variable.Get(), target) << "the rule follows its target";
    quorin::CloseQuestionnaireView();
    EXPECT_EQ(quorin::CloseSurvey(doc), 1) << "its lock goes with it";
}

} // namespace

namespace
{

TEST_F(QuorinServicesTest, TheViewsNewQuestionDefinesAClosedQuestionThatIsSavedAndReadBack)
{
    platform::SetMessageBoxEcho(false);
    quorin::SidePanel().questionListShown = false;
    quorin::RequestOpeningStage(10);
    ASSERT_EQ(quorin::RegisterWindowClasses(), 1);
    const std::string folder = root + "/questiondialog";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(SUITE_SOURCE_DIR "/data/samples/enquete.que", folder + "/enquete.que",
                               std::filesystem::copy_options::overwrite_existing);
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    doc.surveyOpen = false;
    doc.surveyFileName = folder + "/enquete.que";
    quorin::OpenSurvey(doc, quorin::OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    ASSERT_NE(quorin::QuestionnaireViewWindow(), nullptr);
    // These slots let the designer reach dialogs that live in other parts of the program. Several
    // are tested in one expression, which is false as soon as one of them is empty.
    const quorin::DesignerNeighbours& n = quorin::Designer().neighbours;
    EXPECT_TRUE(n.openQuestionDialog && n.editNewQuestion && n.editConditionsOfSelection && n.openFormulasDialog);
    EXPECT_TRUE(n.modifyCategoriesWithAnswers && n.editCategoryList) << "the data tools' category editors";
    EXPECT_TRUE(n.groupSelection && n.editGroupLoop && n.editQuestionGroups) << "the group commands";
    EXPECT_TRUE(n.chooseAutomaticScores) << "the scores' \"Edition auto...\" (the scores tool's scale choice)";
    const int count = doc.QuestionCount();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Field 8 receives the question's text and field 25 its categories, while field 10 is emptied.
    // The variable is nevertheless expected to be called "Fruit", so the name is taken from the
    // text.
    display.QueueStep([] {
        const platform::HWND dialog = platform::GetActiveWindow();
        quorin::SetDlgItemString(dialog, 8, "Fruit");
        quorin::SetDlgItemString(dialog, 10, "");
        quorin::SetDlgItemString(dialog, 25, "Pomme;Poire;pomme");
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // Command 32 returns after the step has confirmed the dialog, and the count must then be one
    // higher, with the new question last.
    ASSERT_EQ(quorin::DispatchStageCommand(32), 1);
    ASSERT_EQ(doc.QuestionCount(), count + 1);
    EXPECT_EQ(quorin::Handlers().survey.saveSurvey(), 1);

    quorin::CloseQuestionnaireView();
    doc.surveyOpen = false;
    quorin::OpenSurvey(doc, quorin::OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    ASSERT_EQ(doc.QuestionCount(), count + 1);
    const QuestionRecord& fruit = doc.Question(count);
    EXPECT_STREQ(fruit.Variable.Get(), "Fruit");
    EXPECT_EQ(fruit.Type, 1);
    // The list is tidied on the way: blanks around the separators, a separator at the end, and an
    // underscore added to the third category, which differs from the first only by its capital.
    EXPECT_STREQ(fruit.Modalites.Get(), "Pomme ; Poire ; pomme_ ;");
    EXPECT_EQ(fruit.NbModalites, 3);
    // A group edit's score refresh is the scores tool's: a score past the
    // categories goes, one among them turns the question's scores on.
    ASSERT_TRUE(static_cast<bool>(n.refreshScoreFlags));
    // Scores are indexed by category code. The question has three categories, so index 2 is one of
    // them and index 5 lies beyond the last.
    doc.Question(count).Ponderations[2] = 4;
    doc.Question(count).Ponderations[5] = 7;
    n.refreshScoreFlags();
    EXPECT_EQ(doc.Question(count).Ponderations[5], quorin::tools::NoScore);
    EXPECT_EQ(doc.Question(count).Ponderations[2], 4);
    // The question's own flag follows from the one score that was kept; the tool's flag for the
    // whole survey is checked after it.
    EXPECT_EQ(doc.Question(count).weightsPresent, 1);
    EXPECT_TRUE(quorin::tools::Scores().anyScores);
    quorin::CloseQuestionnaireView();
    EXPECT_EQ(quorin::CloseSurvey(doc), 1);
}

// The question dialog's "Barème..." offers "Edition auto...": the scores
// tool's scale choice on the question being defined; a cancelled choice
// leaves the scores, a confirmed one is in the question once it is added.
TEST_F(QuorinServicesTest, TheNewQuestionsAutomaticScoresComeFromTheChosenScale)
{
    platform::SetMessageBoxEcho(false);
    quorin::SidePanel().questionListShown = false;
    quorin::RequestOpeningStage(10);
    ASSERT_EQ(quorin::RegisterWindowClasses(), 1);
    const std::string folder = root + "/automaticscores";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(SUITE_SOURCE_DIR "/data/samples/enquete.que", folder + "/enquete.que",
                               std::filesystem::copy_options::overwrite_existing);
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    doc.surveyOpen = false;
    doc.surveyFileName = folder + "/enquete.que";
    quorin::OpenSurvey(doc, quorin::OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    const int count = doc.QuestionCount();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    auto command = [](platform::HWND dialog, int id) {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    };
    // Reads row 2, the third category, from the list of the scores dialog; that is the line where
    // the text of "0,5" and of the padding can be checked.
    auto line = [](platform::HWND scores) {
        std::string text;
        quorin::GetListItemText(scores, 8, 2, &text);
        return text;
    };
    bool offered = false;
    std::string chosen, afterCancel;
    // Three dialogs open one inside another. Each step queues the step of the next dialog just
    // before sending the command that opens it, because that command does not return until the
    // inner dialog has closed. Queued in another order, a step would run in the wrong dialog.
    display.QueueStep([&] {
        const platform::HWND dialog = platform::GetActiveWindow();
        quorin::SetDlgItemString(dialog, 8, "Fruit");
        quorin::SetDlgItemString(dialog, 10, "");
        quorin::SetDlgItemString(dialog, 25, "Pomme;Poire;Peche");
        display.QueueStep([&] {
            const platform::HWND scores = platform::GetActiveWindow();
            offered = quorin::IsDlgItemEnabled(scores, 53) != 0;
            display.QueueStep([&] {
                const platform::HWND choose = platform::GetActiveWindow();
                // The scale holds one entry for each category: a whole number, something that is
                // not a number, and a decimal written with a comma. They have to become 2, no
                // score and 0.5.
                quorin::SetDlgItemString(choose, 3, "2 ; x ; 0,5");
                command(choose, platform::IDOK);
            });
            command(scores, 53);
            chosen = line(scores);
            display.QueueStep([&] {
                const platform::HWND choose = platform::GetActiveWindow();
                // Three values quite unlike the first scale are typed and then cancelled, so a
                // scores list that took them would differ at once from the line kept in chosen.
                quorin::SetDlgItemString(choose, 3, "7 ; 7 ; 7");
                command(choose, platform::IDCANCEL);
            });
            command(scores, 53);
            afterCancel = line(scores);
            command(scores, platform::IDOK);
        });
        command(dialog, 53);
        command(dialog, platform::IDOK);
    });
    ASSERT_EQ(quorin::DispatchStageCommand(32), 1);
    EXPECT_TRUE(offered);
    // The label is padded to 38 characters before the equals sign: five for "Peche" and 33 blanks.
    EXPECT_EQ(chosen, "Peche" + std::string(33, ' ') + " = 0.5");
    EXPECT_EQ(afterCancel, chosen);
    ASSERT_EQ(doc.QuestionCount(), count + 1);
    const QuestionRecord& fruit = doc.Question(count);
    // The scores are stored from index 1, so the three categories are found at 1, 2 and 3.
    EXPECT_EQ(fruit.Ponderations[1], 2);
    EXPECT_EQ(fruit.Ponderations[2], quorin::tools::NoScore);
    EXPECT_EQ(fruit.Ponderations[3], 0.5);
    quorin::CloseQuestionnaireView();
    // The added question is not to be saved. Clearing the flag lets the survey close without
    // unsaved changes to deal with.
    doc.modified = false;
    EXPECT_EQ(quorin::CloseSurvey(doc), 1);
}

// With answers recorded the view's new question is defined in append mode:
// the automatic kind chosen in its entry controls goes with the question the
// stage appends, and is in the file once saved.
TEST_F(QuorinServicesTest, ANewQuestionMadeWhileAnswersExistKeepsItsAutomaticKind)
{
    platform::SetMessageBoxEcho(false);
    quorin::SidePanel().questionListShown = false;
    quorin::RequestOpeningStage(10);
    ASSERT_EQ(quorin::RegisterWindowClasses(), 1);
    const std::string folder = root + "/appendkind";
    std::filesystem::create_directories(folder);
    // The answer files are copied along with the questionnaire, unlike in the tests above: having
    // observations is what leads to the append mode.
    for (const char* extension : {".que", ".rep", ".ouv"})
        std::filesystem::copy_file(std::string(SUITE_SOURCE_DIR "/data/samples/enquete") + extension,
                                   folder + "/enquete" + extension, std::filesystem::copy_options::overwrite_existing);
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    doc.surveyOpen = false;
    doc.surveyFileName = folder + "/enquete.que";
    quorin::OpenSurvey(doc, quorin::OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    ASSERT_GT(doc.observationCount, 0);
    // Kept so that it can be compared after the reopening: adding a field rewrites the answer
    // files, and no observation may be lost by it.
    const int observations = doc.observationCount;
    const int count = doc.QuestionCount();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    platform::QueueMessageBoxAnswer(platform::IDYES); // "Des réponses ont déjà été saisies..."
    // Control 52 opens a second page, so its step is queued first. On that page the box 110 is
    // checked and announced before the combo 111 is set. Both pages are then confirmed from the
    // inside outwards.
    display.QueueStep([&display] {
        const platform::HWND dialog = platform::GetActiveWindow();
        quorin::SetDlgItemString(dialog, 8, "Fruit");
        quorin::SetDlgItemString(dialog, 10, "");
        quorin::SetDlgItemString(dialog, 25, "Pomme;Poire");
        display.QueueStep([] {
            const platform::HWND page = platform::GetActiveWindow();
            (void)quorin::CheckDlgItem(page, 110, 1);
            (void)platform::SendMessage(page, platform::WM_COMMAND, 110, 0);
            (void)quorin::SetComboSelection(page, 111, 6); // "Identique à l'observation précédente"
            (void)platform::SendMessage(page, platform::WM_COMMAND, platform::IDOK, 0);
        });
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 52, 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    ASSERT_EQ(quorin::DispatchStageCommand(32), 1);
    ASSERT_EQ(doc.QuestionCount(), count + 1);
    // The combo's item 6 is stored as kind 7, one more than its index. The attribute bit checked
    // next has to be set as well, and the kind is looked at again after saving and reopening.
    EXPECT_EQ(doc.Runtime(count).automaticKind, 7);
    EXPECT_NE(doc.Question(count).Attributs & 0x100, 0);
    EXPECT_EQ(quorin::Handlers().survey.saveSurvey(), 1);

    quorin::CloseQuestionnaireView();
    doc.surveyOpen = false;
    quorin::OpenSurvey(doc, quorin::OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    ASSERT_EQ(doc.QuestionCount(), count + 1);
    // The label is compared here, so field 8 of the dialog is seen to supply the label too.
    EXPECT_STREQ(doc.Question(count).Libelle.Get(), "Fruit");
    EXPECT_EQ(doc.Runtime(count).automaticKind, 7);
    EXPECT_EQ(doc.observationCount, observations) << "the answer files took the new question's field";
    quorin::CloseQuestionnaireView();
    EXPECT_EQ(quorin::CloseSurvey(doc), 1);
}

TEST_F(QuorinServicesTest, ARecentFileOpensItsSurveyAndAMissingOneIsReported)
{
    platform::SetMessageBoxEcho(false);
    ASSERT_EQ(quorin::RegisterWindowClasses(), 1);
    const std::string folder = root + "/recent";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(SUITE_SOURCE_DIR "/data/samples/enquete.que", folder + "/recent.que",
                               std::filesystem::copy_options::overwrite_existing);
    (void)quorin::WriteIniString("FICHIERS", "FIC1", (folder + "/recent.que").c_str(), quorin::QuorinIni());
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    doc.surveyOpen = false;
    // Entry 0 of the menu is the settings key FIC1, which has just been written by hand. The copy
    // is called recent.que, so the name shows that this file was opened.
    EXPECT_EQ(quorin::OnOpenRecentFile(0), 1);
    ASSERT_TRUE(doc.surveyOpen);
    EXPECT_EQ(doc.surveyFileName, folder + "/recent.que");
    // Opening put the survey first in the list: a file since deleted takes its place.
    (void)quorin::WriteIniString("FICHIERS", "FIC1", (folder + "/gone.que").c_str(), quorin::QuorinIni());
    // The log is emptied so that the single box counted below can only come from the refused
    // opening.
    platform::ClearMessageBoxLog();
    EXPECT_EQ(quorin::OnOpenRecentFile(0), 0);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_NE(platform::GetMessageBoxLog()[0].text.find("gone.que"), std::string::npos);
    EXPECT_TRUE(doc.surveyOpen) << "the open survey stays open";
    EXPECT_EQ(doc.surveyFileName, folder + "/recent.que");
    quorin::CloseQuestionnaireView();
    EXPECT_EQ(quorin::CloseSurvey(doc), 1);
}

} // namespace
// The data tools: their stage commands, the named handlers of the management
// panel, the variable pipeline behind the document's callers and the
// category editor of the coding panel are installed by the start-up.
TEST_F(QuorinServicesTest, TheStartUpInstallsTheDataTools)
{
    // The entry and analysis stages have a command table each, and the tools register in one or
    // the other. The named tools are asked for by string, which is how the management panel finds
    // them.
    quorin::ShellHandlers& handlers = quorin::Handlers();
    const auto panel = handlers.analysis.commands.find(quorin::ToolsPanelCommand);
    ASSERT_NE(panel, handlers.analysis.commands.end());
    EXPECT_NE(handlers.entry.commands.find(quorin::DataToolsCommand), handlers.entry.commands.end());
    for (const char* name : {quorin::tools::MacroTool, quorin::tools::CombineTool})
        EXPECT_TRUE(quorin::tools::IsToolAvailable(name)) << name;
    for (const char* name : {"MeanVariable", "QualityVariable", "MergeVariablesDialog", "BestCombinationsDialog",
                             quorin::tools::NumberTool})
        EXPECT_TRUE(quorin::tools::IsToolAvailable(name)) << name;
    EXPECT_NE(handlers.entry.commands.find(quorin::NumberingCommand), handlers.entry.commands.end());
    EXPECT_NE(handlers.analysis.commands.find(501), handlers.analysis.commands.end()) << "Options de dépouillement";
    for (const char* name : {quorin::tools::TransformTool, quorin::tools::DichotomiseTool, quorin::tools::RegroupTool, "ScoresDialog"})
        EXPECT_TRUE(quorin::tools::IsToolAvailable(name)) << name;
    EXPECT_NE(handlers.analysis.commands.find(quorin::tools::ImageCodingCommand), handlers.analysis.commands.end());
    for (const char* name : {quorin::tools::ReplaceValuesTool, quorin::tools::QualifyTool})
        EXPECT_TRUE(quorin::tools::IsToolAvailable(name)) << name;
    EXPECT_NE(handlers.analysis.commands.find(quorin::tools::ListObservationsCommand), handlers.analysis.commands.end());
    EXPECT_NE(handlers.entry.commands.find(quorin::tools::QualifyDataCommand), handlers.entry.commands.end());
    // The same machinery is reached by different callers: one slot for new variables, one for
    // changed ones and one for the coding panel's categories.
    EXPECT_TRUE(static_cast<bool>(quorin::NewVariablePipeline()));
    EXPECT_TRUE(static_cast<bool>(quorin::VariableChangesPipeline()));
    EXPECT_TRUE(static_cast<bool>(quorin::CodingPanelServices().editCategories));

    // Command 76 opens the panel "Transformer / Combiner"; "Fermer" starts nothing.
    std::string caption;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep([&caption] {
        const platform::HWND dialog = platform::GetActiveWindow();
        char text[128] = {};
        (void)platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 2, 0);
    });
    // The command returns the panel's outcome: 0 when it is closed without starting a tool.
    EXPECT_EQ(panel->second(quorin::ToolsPanelCommand), 0);
    EXPECT_EQ(caption, "Transformer / Combiner");
}

namespace
{

// The file dialog answered with one path.
class ChosenFile : public quorin::FileDialogRunner
{
public:
    // The path is public on purpose of use: a test can change it between two dialogs while the
    // runner stays installed.
    explicit ChosenFile(std::string chosen) : path(std::move(chosen)) {}
    bool Run(const quorin::FileDialogRequest&, std::string* chosen, int* filterIndex) override
    {
        *chosen = path;
        // A caller that does not ask for the filter passes null, so the pointer is tested before
        // it is written.
        if (filterIndex)
            *filterIndex = 1;
        return true;
    }
    std::string path;
};

} // namespace

// Through the program: command 76, "Modifications avancées...", "Importer des
// libelles" on a file; the survey opened again carries the new short labels.
TEST_F(QuorinServicesTest, TheStartUpInstallsTheFastAndSpreadsheetEntry)
{
    // These are the slots through which the entry stage reaches the fast entry and the
    // spreadsheet; the last two let the fast entry reach on to the table mode and the
    // dictionaries.
    EXPECT_TRUE(static_cast<bool>(quorin::EntryWindows().runFastEntry));
    EXPECT_TRUE(static_cast<bool>(quorin::EntryWindows().runSpreadsheet));
    EXPECT_TRUE(static_cast<bool>(quorin::tools::FastEntryServices().openTableMode));
    EXPECT_TRUE(static_cast<bool>(quorin::tools::FastEntryServices().manageDictionaries));
    EXPECT_NE(quorin::Handlers().entry.commands.find(quorin::tools::FastEntryCommand),
              quorin::Handlers().entry.commands.end());
}

TEST_F(QuorinServicesTest, TheToolsPanelImportsShortLabelsIntoTheSampleSurvey)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("labels"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    ASSERT_GE(doc.QuestionCount(), 2);
    const std::string first = doc.Question(0).Variable.Get();
    const std::string second = doc.Question(1).Variable.Get();
    const std::string file = root + "/labels/libelles.txt";
    {
        // The inner scope closes the file, and so flushes it, before the tool reads it. Of its
        // lines one is empty and one names no variable, which leaves the two that must be counted.
        std::ofstream out(file, std::ios::binary);
        out << first << "\tPremier libell\xE9\r\n\r\nPAS_UNE_VARIABLE\tx\r\n" << second << "\tSecond\r\n";
    }
    ChosenFile chooser(file);
    ScopedService<quorin::FileDialogRunner> installed(&chooser);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The first step answers the tools panel with button 20, the second the dialog that this opens
    // with button 4. The file itself comes from the installed chooser.
    display.QueueStep([] { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, 20, 0); });
    display.QueueStep([] { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, 4, 0); });
    platform::ClearMessageBoxLog();
    platform::QueueMessageBoxAnswer(platform::IDOK);
    const auto panel = quorin::Handlers().analysis.commands.find(quorin::ToolsPanelCommand);
    ASSERT_NE(panel, quorin::Handlers().analysis.commands.end());
    // The panel hands back what the import returned, the number of labels changed, which the
    // message box has to show as well.
    EXPECT_EQ(panel->second(quorin::ToolsPanelCommand), 2);
    const std::vector<platform::MessageBoxRecord> boxes = platform::GetMessageBoxLog();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().text.find("2 libell"), std::string::npos) << boxes.back().text;

    // The path is copied before the survey is closed and assigned again, so that the reopening
    // reads the file and the labels are seen to have been saved.
    const std::string path = doc.surveyFileName;
    (void)quorin::CloseSurvey(doc);
    doc.surveyFileName = path;
    quorin::OpenSurvey(doc, quorin::OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    EXPECT_STREQ(doc.Question(0).LibelleCourt.Get(), "Premier libell\xE9");
    EXPECT_STREQ(doc.Question(1).LibelleCourt.Get(), "Second");
    (void)quorin::CloseSurvey(doc);
}

TEST_F(QuorinServicesTest, TheSidePanelOpensTheTextWorkshopWhoseLexiconFollowsTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("workshop"));
    const std::vector<int> texts = QuestionsWhere([](const auto& question) { return question.Type == 6; });
    ASSERT_FALSE(texts.empty());
    ASSERT_TRUE(static_cast<bool>(quorin::TextPanelServices().openTextWorkshop)) << "the start-up fills the panel's slot";
    quorin::TextPanelServices().openTextWorkshop(texts[0]);
    const platform::HWND frame = quorin::TextWorkshopWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Service<quorin::SurveyViews>::Get().IsViewOpen(quorin::ViewKind::TextWorkshop));
    // The session is one shared object, taken by reference: it is still the one to look at after
    // the workshop has been closed and opened again.
    quorin::WorkshopSession& w = quorin::Workshop();
    const platform::HWND list = platform::GetDlgItem(w.lexiconPane, quorin::LexiconListId);
    ASSERT_NE(list, nullptr);
    const int rows = static_cast<int>(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0));
    ASSERT_GT(rows, 1);
    // displayOrder holds word indices in the order listed, so each neighbouring pair goes through
    // it. Occurrences may stay level but must not rise from one line to the next.
    for (int i = 1; i < w.lexicon.listedCount; i++)
        EXPECT_GE(w.lexicon.words[static_cast<std::size_t>(w.lexicon.displayOrder[static_cast<std::size_t>(i - 1)])].occurrences,
                  w.lexicon.words[static_cast<std::size_t>(w.lexicon.displayOrder[static_cast<std::size_t>(i)])].occurrences);

    // "Caractériser..." of the word menu lists the observations holding the word.
    std::string listingHeader;
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&listingHeader] {
        const platform::HWND dialog = platform::GetActiveWindow();
        char text[512] = {};
        (void)platform::GetWindowText(platform::GetDlgItem(dialog, quorin::ListingHeaderLabel), text, sizeof text);
        listingHeader = text;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    // The first word listed, which by the order just checked is also the most frequent. The
    // command characterises it, and marks it on the way.
    const int top = w.lexicon.displayOrder[0];
    quorin::RunWordMenuCommand(platform::GetDlgItem(w.lexiconPane, quorin::AnswerTextId), 14, top, false);
    EXPECT_NE(listingHeader.find("Observations contenant le mot '" + w.lexicon.DisplayText(top) + "'"), std::string::npos)
        << listingHeader;
    EXPECT_TRUE(w.lexicon.words[static_cast<std::size_t>(top)].marked);
    // The mark left by the command is removed, so that it does not take part in what follows.
    w.lexicon.ClearMarks();

    // A double click on the most frequent word fills the concordance pane.
    (void)platform::SendMessage(list, platform::LB_SETCURSEL, 0, 0);
    (void)platform::SendMessage(w.lexiconPane, platform::WM_COMMAND, platform::MAKEWPARAM(quorin::LexiconListId, platform::LBN_DBLCLK),
                                reinterpret_cast<platform::LPARAM>(list));
    // A list box tells its parent of a double click by a message with LBN_DBLCLK, and the receiver
    // reads the current selection, which is why the selection was set first. The pane must then
    // list one line for each occurrence of the word.
    EXPECT_EQ(w.view, quorin::EnvironmentView);
    const platform::HWND lines = platform::GetDlgItem(w.concordancePane, quorin::ConcordanceListId);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(static_cast<int>(platform::SendMessage(lines, platform::LB_GETCOUNT, 0, 0)),
              w.lexicon.words[static_cast<std::size_t>(w.lexicon.displayOrder[0])].occurrences);
    auto image = platform::RenderWindowImage(frame);
    ASSERT_NE(image, nullptr);
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    EXPECT_EQ(platform::SavePng(*image, std::string(SUITE_OUTPUT_DIR) + "/text_workshop.png"), platform::ImageError::None);

    // The selection message of the document builds the lexicon again and shows the observations.
    const int tokens = w.lexicon.tokenCount;
    Service<quorin::SurveyViews>::Get().SendToView(quorin::ViewKind::TextWorkshop, quorin::SelectionChangedMessage);
    EXPECT_EQ(w.view, quorin::ObservationsView);
    EXPECT_EQ(w.lexicon.tokenCount, tokens);
    EXPECT_EQ(w.lexicon.markedCount, 0) << "a rebuilt lexicon has no marks";

    // Closing the view writes the question's lexicon file with its deletion.
    const int first = w.lexicon.displayOrder[0];
    w.lexicon.SetMarked(first, true);
    w.lexicon.DeleteMarkedWords();
    // The file's path is made from the survey's path and the variable's name, and is worked out
    // before the view closes.
    const std::string path =
        quorin::GetLexiconFilePath(quorin::TheSurvey().surveyFileName, quorin::TheSurvey().Question(texts[0]).Variable.Get());
    Service<quorin::SurveyViews>::Get().CloseView(quorin::ViewKind::TextWorkshop);
    EXPECT_EQ(quorin::TextWorkshopWindow(), nullptr);
    EXPECT_TRUE(quorin::LexiconFileMatches(path, quorin::TheSurvey().Question(texts[0]).Variable.Get()));

    // Escape typed in the lexicon list reaches the workshop as the main window's active view: it closes.
    quorin::TextPanelServices().openTextWorkshop(texts[0]);
    ASSERT_NE(quorin::TextWorkshopWindow(), nullptr);
    EXPECT_EQ(quorin::Handlers().survey.getActiveView(), quorin::TextWorkshopWindow());
    quorin::ShowWorkshopView(quorin::ObservationsView);
    // The queue is emptied first, so that whatever happens after the key is posted is due to the
    // key.
    while (!platform::IsQueueEmpty())
        EXPECT_TRUE(quorin::RunMessageStep());
    (void)platform::PostMessage(platform::GetDlgItem(w.lexiconPane, quorin::LexiconListId), platform::WM_KEYDOWN,
                                platform::VK_ESCAPE, 0);
    // Escape is posted and then taken through the program's message step, the same road as a real
    // key. Sent straight to the list, it would have passed by the handling that closes the
    // workshop.
    while (!platform::IsQueueEmpty())
        EXPECT_TRUE(quorin::RunMessageStep());
    EXPECT_EQ(quorin::TextWorkshopWindow(), nullptr);

    // Closing the survey closes a workshop still open, before its answers go.
    quorin::TextPanelServices().openTextWorkshop(texts[0]);
    ASSERT_NE(quorin::TextWorkshopWindow(), nullptr);
    (void)quorin::CloseSurvey(quorin::TheSurvey());
    EXPECT_EQ(quorin::TextWorkshopWindow(), nullptr);
}

// Through the program: command 76, "Combiner des variables", "MO&YENNE" on
// two numeric questions named "M"; each observation's M is the mean of its
// answered values, and their mean is R's mean of the row means of the same
// records (exported as CSV for R).
TEST_F(QuorinServicesTest, TheToolsPanelCombinesTwoNumericQuestionsIntoTheirMean)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("mean"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    const std::vector<int> numeric = QuestionsWhere([](const auto& question) { return question.Type == 4; });
    ASSERT_GE(numeric.size(), 2u);
    // Their rows in the list of the dialog, which shows the questions of types 4 and 5.
    std::vector<int> rows;
    int row = 0;
    // Turns question indices into rows of a list that holds types 4 and 5. With types 6, 4, 5, 4
    // the numeric questions 1 and 3 are rows 0 and 2. The test on rows.size() ends the loop before
    // numeric would be read beyond its second entry.
    for (int q = 0; q < doc.QuestionCount() && rows.size() < 2; q++)
    {
        if (q == numeric[rows.size()])
            rows.push_back(row);
        row += doc.Question(q).Type == 4 || doc.Question(q).Type == 5 ? 1 : 0;
    }
    ASSERT_EQ(rows.size(), 2u);
    const int count = doc.QuestionCount();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    const auto post = [](int id) { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, id, 0); };
    display.QueueStep([post] { post(4); });  // "Combiner des variables"
    display.QueueStep([post] { post(21); }); // "MO&YENNE"
    display.QueueStep([post] { post(platform::IDOK); });
    // Five dialogs are answered in turn. This one marks the two source rows in a list that allows
    // several, where a 1 in wParam means select; the next gives the new variable its name.
    display.QueueStep([post, rows] {
        const platform::HWND dialog = platform::GetActiveWindow();
        for (int r : rows)
            (void)platform::SendDlgItemMessage(dialog, 5, platform::LB_SETSEL, 1, r);
        post(platform::IDOK);
    });
    display.QueueStep([post] {
        quorin::SetDlgItemString(platform::GetActiveWindow(), 17, "M");
        post(platform::IDOK);
    });
    const auto panel = quorin::Handlers().analysis.commands.find(quorin::ToolsPanelCommand);
    ASSERT_NE(panel, quorin::Handlers().analysis.commands.end());
    (void)panel->second(quorin::ToolsPanelCommand);
    ASSERT_EQ(doc.QuestionCount(), count + 1);
    // A new variable is added at the end, so its index is the former number of questions.
    const int m = count;
    EXPECT_STREQ(doc.Question(m).Variable.Get(), "M");
    EXPECT_NE(quorin::BuildQuestionListingLine(doc, m).find("\tM\tMoyenne"), std::string::npos)
        << "the questionnaire's listing shows M";
    // The survey's structure text is built from the document, so it shows whether the new variable
    // reached the questionnaire like any other, with its label and its kind.
    const std::string structure = quorin::BuildSurveyStructure(doc);
    EXPECT_NE(structure.find(quorin::GetQuestionListLabel(doc, m) + " : " + quorin::FrenchText("O(numérique)")),
              std::string::npos)
        << "the structure report lists M: " << structure;

    const std::string csv = root + "/mean/values.csv";
    double sum = 0;
    int answered = 0;
    {
        // The values R is to read are written from the stored records, and the scope closes the
        // file before Rscript starts. A number that was not answered, stored as 32767.0, becomes
        // NA, R's own mark for it.
        std::ofstream out(csv);
        out << "a,b\n";
        for (int i = 0; i < doc.observationCount; i++)
        {
            const unsigned char* record = quorin::GetAnswerField(doc, -1, i);
            ASSERT_NE(record, nullptr);
            for (int k = 0; k < 2; k++)
            {
                const QuestionRecord& r = doc.Question(numeric[static_cast<std::size_t>(k)]);
                const double v = answer_layout::LoadNumericField(record + r.fieldOffset, r.TypeNombre);
                out << (v == 32767.0 ? std::string("NA") : std::to_string(v)) << (k == 0 ? "," : "\n");
            }
            const double mean = answer_layout::LoadNumericField(record + doc.Question(m).fieldOffset,
                                                                        doc.Question(m).TypeNombre);
            // An observation that answered neither question has no mean and is left out of the
            // sum.
            if (mean != 32767.0)
            {
                sum += mean;
                answered++;
            }
        }
    }
    ASSERT_GT(answered, 0);
    // rowMeans with na.rm averages the values answered in a row, and a row with none gives NaN,
    // which the outer mean drops. That is the same rule as in the loop above, so the two results
    // can be compared.
    const std::string script = "d <- read.csv('" + csv + "'); cat(sprintf('%.10f', mean(rowMeans(d, na.rm = TRUE), na.rm = TRUE)))";
    const std::string result = root + "/mean/r.txt";
    ASSERT_EQ(std::system(("Rscript -e \"" + script + "\" > " + result).c_str()), 0);
    std::ifstream in(result);
    double reference = 0;
    in >> reference;
    // The CSV carries six decimals and R prints ten, hence a tolerance and not equality.
    EXPECT_NEAR(sum / answered, reference, 1e-6);
    (void)quorin::CloseSurvey(doc);
}

// Through the program: command 76, "Transformer une variable" on the sample
// survey's ordered question with "---> n variables fermées échelles": the
// structure's list of questions shows one "_O" variable per category, and
// the counts of the first are those counted by hand from the ordered answers.
TEST_F(QuorinServicesTest, TheToolsPanelTurnsTheOrderedQuestionIntoScaleVariables)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("ranks"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    // The copy's multiple question "loisirs" made ordered: the answers are stored alike.
    const std::string path = doc.surveyFileName;
    (void)quorin::CloseSurvey(doc);
    {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The search for "Type=2" starts at the variable's name, so the type changed is the one
        // that follows it and not that of an earlier question. Both texts have six characters, so
        // the file keeps its length.
        const std::size_t at = text.find("Variable=loisirs");
        ASSERT_NE(at, std::string::npos);
        const std::size_t type = text.find("Type=2", at);
        ASSERT_NE(type, std::string::npos);
        text.replace(type, 6, "Type=3");
        // The file is opened for writing after it has been read to its end, because trunc empties
        // it at once.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    doc.surveyFileName = path;
    quorin::OpenSurvey(doc, quorin::OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    const std::vector<int> ordered = QuestionsWhere([](const auto& question) { return question.Type == 3; });
    ASSERT_FALSE(ordered.empty());
    const int source = ordered[0];
    const int n = doc.Question(source).NbModalites;
    const int p = doc.Question(source).MaxReponses;
    ASSERT_GT(n, 0);
    // By hand: the rank of category 1 in each observation's ordered answers, p + 1 when not cited.
    std::vector<int> expected(static_cast<std::size_t>(p + 2), 0);
    for (int i = 0; i < doc.observationCount; i++)
    {
        const unsigned char* record = quorin::GetAnswerField(doc, -1, i);
        ASSERT_NE(record, nullptr);
        int rank = p + 1;
        for (int k = 0; k < p; k++)
            if (record[doc.Question(source).fieldOffset + k] == 1)
            {
                rank = k + 1;
                break;
            }
        expected[static_cast<std::size_t>(rank)]++;
    }
    const int count = doc.QuestionCount();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    const auto post = [](int id) { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, id, 0); };
    display.QueueStep([post] { post(3); }); // "Transformer une variable"
    // The source is chosen by its question index, which works as long as the combo lists the
    // survey's questions in order. The change is announced before button 4 is pressed, so the
    // dialog knows the question whose conversion is being chosen.
    display.QueueStep([post, source] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)quorin::SetComboSelection(dialog, 6, source);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(6, platform::CBN_SELCHANGE), 0);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 4, 0); // "---> n variables fermées échelles"
        post(platform::IDOK);
    });
    const auto panel = quorin::Handlers().analysis.commands.find(quorin::ToolsPanelCommand);
    ASSERT_NE(panel, quorin::Handlers().analysis.commands.end());
    (void)panel->second(quorin::ToolsPanelCommand);
    // One new variable for each category of the source, all added at the end in category order.
    ASSERT_EQ(doc.QuestionCount(), count + n);
    for (int k = 0; k < n; k++)
    {
        const std::string name = doc.Question(count + k).Variable.Get();
        EXPECT_EQ(name.substr(name.size() - 2), "_O");
        EXPECT_NE(quorin::BuildQuestionListingLine(doc, count + k).find(name), std::string::npos) << name;
        // A rank variable has the p ranks as categories and one more for "not cited".
        EXPECT_EQ(doc.Question(count + k).NbModalites, p + 1);
    }
    std::vector<int> counted(static_cast<std::size_t>(p + 2), 0);
    for (int i = 0; i < doc.observationCount; i++)
    {
        const unsigned char* record = quorin::GetAnswerField(doc, -1, i);
        ASSERT_NE(record, nullptr);
        // The first new variable belongs to category 1, the one whose ranks were counted by hand.
        // A code of 0 would fail: a category not cited must have received p + 1.
        const int code = record[doc.Question(count).fieldOffset];
        ASSERT_GE(code, 1);
        ASSERT_LE(code, p + 1);
        counted[static_cast<std::size_t>(code)]++;
    }
    // Compared rank by rank as whole vectors, so a wrong spread over the ranks fails even if the
    // total is right.
    EXPECT_EQ(counted, expected);
    (void)quorin::CloseSurvey(doc);
}

// The report goes to the word processor's document without the choice
// dialog (that dialog is the report output's own test); put back after.
// Its first save asks for a name: the report of the test's folder.
struct ReportToTheWordProcessor : quorin::FileDialogRunner
{
    // While an object of this type lives, the report goes straight to the word processor and a
    // request for a file name is answered with path. Tests give it an inner scope around the
    // transfer, which ends both effects.
    explicit ReportToTheWordProcessor(std::string path) : path(std::move(path))
    {
        quorin::ReportOutputSettings() = {quorin::ReportTargetWordProcessor, 0, true, false};
    }
    // The settings go back to their default values, not to those found on construction.
    ~ReportToTheWordProcessor() override { quorin::ReportOutputSettings() = {}; }
    bool Run(const quorin::FileDialogRequest&, std::string* chosen, int* filterIndex) override
    {
        *chosen = path;
        if (filterIndex != nullptr)
            *filterIndex = 1;
        return true;
    }
    std::string path;
    // Declared after path, so the runner is installed once path is set and withdrawn before path
    // is destroyed.
    ScopedService<quorin::FileDialogRunner> installed{this};
};

TEST_F(QuorinServicesTest, TheTextPanelOpensTheLexicalResultsWindowWhoseResultsGoToTheReport)
{
    if (std::system("command -v unrtf > /dev/null") != 0)
        GTEST_FAIL() << "unrtf is a test dependency (scripts/deps.txt)";
    // The unrtf check above fails the test where the program is not there, instead of passing over
    // the part that reads the report.
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("lexical"));
    const std::vector<int> texts = QuestionsWhere([](const auto& question) { return question.Type == 6; });
    const std::vector<int> closed = QuestionsWhere([](const auto& question) { return question.Type == 1; });
    ASSERT_FALSE(texts.empty());
    ASSERT_FALSE(closed.empty());
    ASSERT_TRUE(static_cast<bool>(quorin::TextPanelServices().openTextResultsView)) << "the start-up fills the panel's slot";
    // The panel's slot takes no more than the kind of result, so the text question, the context
    // variable and the table's options are put in place beforehand.
    quorin::CurrentQuestion() = texts[0];
    quorin::LexicalResultOptions().contextVariable = closed[0];
    quorin::LexicalResultOptions().minFrequency = 2;
    quorin::LexicalTableOptions().valueKind = quorin::SpecificityValues;
    // The word options and the context variable are confirmed as they stand.
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    const auto confirm = [] { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0); };
    // Two dialogs come up one after the other, the word options and the context variable, and each
    // takes one step.
    display.QueueStep(confirm);
    display.QueueStep(confirm);
    quorin::TextPanelServices().openTextResultsView(quorin::CrossTableResult);
    const platform::HWND window = quorin::LexicalResultWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Service<quorin::SurveyViews>::Get().IsViewOpen(quorin::ViewKind::LexicalResults));
    const platform::HWND list = platform::GetDlgItem(window, quorin::ResultListView);
    const quorin::LexicalTable& table = quorin::CurrentLexicalTable();
    const quorin::TextLexicon& lexicon = quorin::ResultsLexicon();
    ASSERT_GT(quorin::PresentedRowCount(table, lexicon, quorin::LexicalTableOptions()), 0);
    EXPECT_GE(static_cast<int>(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0)),
              quorin::PresentedRowCount(table, lexicon, quorin::LexicalTableOptions()));
    // Each cell of the first row is the specificity of its word and category.
    const int row = table.SortedRow(0, 0);
    int column = 1;
    // Column 0 holds the word, so the values begin at 1, and column moves on only for a category
    // that is shown. If category 1 is excluded, category 0 is read from column 1 and category 2
    // from column 2.
    for (int c = 0; c <= table.categoryCount; c++)
    {
        if (table.Excluded(c))
            continue;
        char buffer[64] = "";
        platform::LVITEM cell;
        cell.iSubItem = column++;
        cell.pszText = buffer;
        cell.cchTextMax = static_cast<int>(sizeof buffer);
        (void)platform::SendMessage(list, platform::LVM_GETITEMTEXT, 0, reinterpret_cast<platform::LPARAM>(&cell));
        EXPECT_EQ(std::string(buffer), quorin::FormatSpecificity(quorin::LexicalSpecificity(table, row, c, false))) << c;
    }

    // The copy and report commands reach the window.
    quorin::CopyActiveView();
    std::string copied;
    ASSERT_TRUE(platform::Clipboard::GetText(&copied));
    EXPECT_NE(copied.find("MOTS / CAT"), std::string::npos) << copied;
    const std::string folder = root + "/lexical";
    {
        const ReportToTheWordProcessor direct(folder + "/rapport-saved.rtf");
        quorin::TransferActiveViewToReport();
    }
    const std::string rtf = folder + "/rapport.rtf";
    // The report is kept in the word processor's document, so it is saved under another name and
    // turned into plain text by unrtf. Reading it back that way checks the RTF as another program
    // understands it.
    ASSERT_TRUE(quorin::WordProcessor().document.Save(rtf));
    ASSERT_EQ(0, std::system(("unrtf --text '" + rtf + "' > '" + folder + "/rapport.txt' 2>/dev/null").c_str()));
    std::ifstream in(folder + "/rapport.txt");
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(report.find("Tableau lexical crois"), std::string::npos) << report;
    EXPECT_NE(report.find("MOTS / CAT"), std::string::npos) << report;

    // The repeated segments open in the same window.
    display.QueueStep(confirm);
    // The window is used again for another kind of result. One confirmation is queued here,
    // against two for the cross table.
    quorin::TextPanelServices().openTextResultsView(quorin::SegmentsResult);
    ASSERT_NE(quorin::LexicalResultWindow(), nullptr);
    char caption[256] = "";
    platform::GetWindowText(platform::GetDlgItem(quorin::LexicalResultWindow(), quorin::ResultCaption), caption, sizeof caption);
    EXPECT_NE(std::string(caption).find("Principaux"), std::string::npos) << caption;
    // Its options lead on to the segments' own options and result window, whose closing is logged.
    const std::string log = quorin::LexicalLogPath(quorin::TheSurvey().surveyFileName);
    // The old log is removed, so the text read at the end was written by the closing of the
    // segment window.
    std::filesystem::remove(log);
    quorin::Prefs().avecjournallexical = 0;
    std::string segmentHeader;
    // The options dialog opens the segment window when it is confirmed, so the second step is
    // queued inside the first, before its IDOK is posted.
    display.QueueStep(
        [&]
        {
            const platform::HWND options = platform::GetActiveWindow();
            (void)platform::SetDlgItemText(options, 5, "2");
            display.QueueStep(
                [&]
                {
                    const platform::HWND shown = platform::GetActiveWindow();
                    char text[512] = "";
                    platform::GetWindowText(platform::GetDlgItem(shown, 11), text, sizeof text);
                    segmentHeader = text;
                    (void)platform::PostMessage(shown, platform::WM_COMMAND, quorin::SegmentCloseButton, 0);
                });
            (void)platform::PostMessage(options, platform::WM_COMMAND, platform::IDOK, 0);
        });
    (void)platform::SendMessage(quorin::LexicalResultWindow(), platform::WM_COMMAND, quorin::ResultOptionsButton, 0);
    EXPECT_NE(segmentHeader.find("Il y a"), std::string::npos) << segmentHeader;
    std::ifstream logged(log, std::ios::binary);
    const std::string logText((std::istreambuf_iterator<char>(logged)), std::istreambuf_iterator<char>());
    // rfind with a start of 0 can only match at the beginning, so this asks whether the log begins
    // with the heading.
    EXPECT_EQ(logText.rfind(quorin::FrenchText("Segments répétés de '"), 0), 0u) << logText;
    Service<quorin::SurveyViews>::Get().CloseView(quorin::ViewKind::LexicalResults);
    EXPECT_EQ(quorin::LexicalResultWindow(), nullptr);
    (void)quorin::CloseSurvey(quorin::TheSurvey());
}

// "Seulement les éléments concernés" in the workshop: the listing keeps the
// answers that pass the navigation filter (here those holding the marked
// word), counted against a plain scan of the answers.
TEST_F(QuorinServicesTest, TheWorkshopsListingKeepsTheAnswersOfTheNavigationFilter)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("concerned"));
    const std::vector<int> texts = QuestionsWhere([](const auto& question) { return question.Type == 6; });
    ASSERT_FALSE(texts.empty());
    quorin::TextPanelServices().openTextWorkshop(texts[0]);
    ASSERT_NE(quorin::TextWorkshopWindow(), nullptr);
    quorin::WorkshopSession& w = quorin::Workshop();
    ASSERT_GT(w.lexicon.listedCount, 0);
    const int word = w.lexicon.displayOrder[0];
    w.lexicon.SetMarked(word, true);
    // The word is lowered character by character, going through unsigned char because tolower is
    // undefined for negative values, which accented letters can be where char is signed.
    std::string folded = w.lexicon.DisplayText(word);
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Copies of both settings, put back right after the listing is built and before the
    // assertions, so a failing assertion cannot leave the filter on for other tests.
    const quorin::NavigationSettings navigation = quorin::Navigation();
    const quorin::VerbatimSettings verbatim = quorin::Verbatim();
    quorin::Navigation().filter = quorin::AnyMarkedWord;
    quorin::Verbatim().flags = quorin::ListAnswerTexts | quorin::OnlyConcernedElements | quorin::NoHeaderLines;
    int holding = 0;
    for (int i = 0; i < w.source.observationCount; i++)
    {
        std::string answer;
        if (!w.source.read(i, answer))
            continue;
        std::string token;
        bool found = false;
        // A plain splitter: letters, digits and bytes from 0xC0 up, where the code page has its
        // accented letters, build a word and anything else ends it. The blank added at the end
        // closes the last word.
        for (const char c : answer + " ")
        {
            if (std::isalnum(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) >= 0xC0)
                token += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            else
            {
                found = found || token == folded;
                token.clear();
            }
        }
        // An answer counts once however often it holds the word: "Oui, oui" adds 1 and not 2. The
        // listing's own figure counts answers as well.
        holding += found ? 1 : 0;
    }
    const std::string listing = quorin::WorkshopTransferText();
    quorin::Navigation() = navigation;
    quorin::Verbatim() = verbatim;
    ASSERT_GT(holding, 0);
    EXPECT_NE(listing.find("(" + std::to_string(holding) + " r\xE9ponses cit\xE9" "es)"), std::string::npos)
        << folded << " in " << holding << " answers:\n" << listing;
    Service<quorin::SurveyViews>::Get().CloseView(quorin::ViewKind::TextWorkshop);
    (void)quorin::CloseSurvey(quorin::TheSurvey());
}

TEST_F(QuorinServicesTest, TheVerbatimWindowsListingGoesToTheClipboardAndTheReport)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("verbatim"));
    const std::vector<int> texts = QuestionsWhere([](const auto& question) { return question.Type == 6; });
    ASSERT_FALSE(texts.empty());
    quorin::TextPanelServices().openTextWorkshop(texts[0]);
    ASSERT_NE(quorin::TextWorkshopWindow(), nullptr);
    quorin::Verbatim().flags = quorin::ListAnswerTexts | quorin::ShowObservationNumber | quorin::ElementsNotTabulated;
    std::string copied;
    std::string listing;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The selection ("Sélection des textes à extraire") comes first and opens with these flags.
    quorin::Verbatim().confirmedFlags = quorin::Verbatim().flags;
    display.QueueStep([] { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0); });
    display.QueueStep(
        [&]
        {
            // Runs while the verbatim window is open. The listing's file is read here, and the
            // copy and report commands are tried here, because closing the window ends its
            // listing.
            const quorin::VerbatimWindowState& shown = quorin::VerbatimWindowData();
            ASSERT_NE(shown.window, nullptr);
            std::ifstream in(shown.file, std::ios::binary);
            listing.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The copy and report commands of the workshop reach the open window's listing.
            quorin::CopyActiveView();
            (void)platform::Clipboard::GetText(&copied);
            {
                // The object lives for the transfer alone, so the file dialogs and report settings
                // are back to normal before the window is closed.
                const ReportToTheWordProcessor direct(root + "/verbatim/rapport-saved.rtf");
                quorin::TransferActiveViewToReport();
            }
            (void)platform::PostMessage(shown.window, platform::WM_COMMAND, platform::IDCANCEL, 0);
        });
    EXPECT_EQ(quorin::RunVerbatim(quorin::TransferAsk), 1);
    ASSERT_FALSE(listing.empty());
    // The first answer's line: its number, two blanks and ": ".
    const std::size_t marker = listing.find("  : ");
    ASSERT_NE(marker, std::string::npos) << listing;
    // Goes back from the marker to the line end before it and past its two characters. The piece
    // cut out runs to the end of the four-character marker: from a line "12  : texte" it takes "12
    // : ".
    const std::size_t lineStart = listing.rfind("\r\n", marker) + 2;
    const std::string number = listing.substr(lineStart, marker + 4 - lineStart);
    EXPECT_NE(copied.find("\n" + number), std::string::npos) << copied;
    EXPECT_NE(copied.find("cit"), std::string::npos);
    const std::string folder = root + "/verbatim";
    ASSERT_TRUE(quorin::WordProcessor().document.Save(folder + "/rapport.rtf"));
    ASSERT_EQ(0, std::system(("unrtf --text '" + folder + "/rapport.rtf' > '" + folder + "/rapport.txt' 2>/dev/null").c_str()));
    std::ifstream in(folder + "/rapport.txt");
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(report.find("Textes extraits de"), std::string::npos) << report;
    // The report's text runs keep one blank where the listing has two.
    const std::string digits = number.substr(number.find_first_not_of(' '), number.find("  : ") - number.find_first_not_of(' '));
    EXPECT_NE(report.find(digits + " : "), std::string::npos) << report;
    EXPECT_NE(report.find("cit"), std::string::npos);
    EXPECT_EQ(quorin::VerbatimWindowData().window, nullptr);
    Service<quorin::SurveyViews>::Get().CloseView(quorin::ViewKind::TextWorkshop);
    (void)quorin::CloseSurvey(quorin::TheSurvey());
}

namespace
{

// The file dialogs answered in turn; each request's title is kept.
class FileDialogScript : public quorin::FileDialogRunner
{
public:
    bool Run(const quorin::FileDialogRequest& request, std::string* chosen, int* filterIndex) override
    {
        // The title is noted before the answers are looked at, so a request that is turned down is
        // on record too.
        titles.push_back(request.title);
        // Once the answers have run out the dialog behaves as if cancelled, so a request the test
        // did not foresee does not take a wrong path.
        if (answers.empty())
            return false;
        *chosen = answers.front();
        answers.erase(answers.begin());
        if (filterIndex != nullptr)
            *filterIndex = 1;
        return true;
    }
    std::vector<std::string> answers;
    std::vector<std::string> titles;
};

} // namespace

// "Nouvelle enquête" with no survey open: the installed wizard makes an empty
// survey, saved as Enquete1.que in the folder chosen; a question comes from
// the library, command 4 writes the text form and command 102 the laid-out
// Enquete1.rtf, which unrtf reads back.
TEST_F(QuorinServicesTest, ANewSurveyFromTheWizardTakesALibraryQuestionAndIsWrittenOut)
{
    if (std::system("command -v unrtf > /dev/null") != 0)
        GTEST_FAIL() << "unrtf is a test dependency (scripts/deps.txt)";
    platform::SetMessageBoxEcho(false);
    ASSERT_EQ(quorin::RegisterWindowClasses(), 1);
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    doc.surveyOpen = false;
    doc.surveyFileName.clear();
    const std::string folder = root + "/new-survey";
    std::filesystem::create_directories(folder);
    // A library of one question in the questionnaire file format.
    {
        // Built in memory and written with the questionnaire writer, so the library is a real file
        // of the format. The defaults are set before the fields, since they would otherwise
        // overwrite them.
        QuestionnaireDescription library;
        library.Version = 5000;
        QuestionRecord* entry = library.AddOwnedQuestion();
        SetQuestionRecordDefaults(*entry);
        entry->Type = 1;
        // The digits at the end have a purpose: once inserted, the variable is expected to be
        // plain "SATIS", so the number from the library does not come along.
        entry->Variable.Set("SATIS12");
        entry->Libelle.Set("Etes-vous satisfait ?");
        entry->Modalites.Set("Oui;Non");
        entry->NbModalites = 2;
        entry->MaxReponses = 1;
        entry->Theme.Set("Avis");
        library.filePath = (folder + "/questions.bib").c_str();
        ASSERT_EQ(WriteQuestionnaireDescription(nullptr, library), 0);
    }
    // The settings and the opener are copied whole, since the test changes the library, the
    // surveys folder and the way documents are opened; all of it is put back at the end.
    quorin::Settings saved = quorin::CurrentSettings();
    quorin::CurrentSettings().libraryFile = folder + "/questions.bib";
    quorin::CurrentSettings().surveysFolder = folder;
    std::vector<std::string> opened;
    const auto savedOpener = quorin::ReportDocumentOpener();
    // The finished document would be handed to another program here. The replacement notes its
    // path and reports success, so nothing is started.
    quorin::ReportDocumentOpener() = [&opened](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    FileDialogScript files;
    // The text form, then the report's document, each where the user says.
    files.answers = {folder + "/Enquete1.que", folder + "/Enquete1.txt", folder + "/Enquete1.rtf"};
    ScopedService<quorin::FileDialogRunner> installed(&files);

    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    const auto command = [](int id) {
        (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    };
    // One step for each page of the wizard: an option and the next page, the organisation's name
    // and the next page, then another option and the finish.
    display.QueueStep([&] { command(3); command(quorin::WizardNext); });
    display.QueueStep([&] {
        quorin::SetDlgItemString(platform::GetActiveWindow(), 5, "Institut");
        command(quorin::WizardNext);
    });
    display.QueueStep([&] { command(4); command(quorin::WizardFinish); });
    ASSERT_TRUE(static_cast<bool>(quorin::Handlers().survey.newSurveyWizard)) << "installed at start-up";
    ASSERT_TRUE(static_cast<bool>(quorin::StartActions().newSurveyWizard)) << "installed at start-up";
    ASSERT_NE(Service<quorin::QuestionnaireTextCopy>::Find(), nullptr) << "the save-as dialog's text copy";
    ASSERT_EQ(quorin::Handlers().survey.newSurveyWizard(), 1);
    // Three steps for three pages: none may be left over before the survey itself is examined.
    EXPECT_EQ(display.PendingSteps(), 0u);
    ASSERT_TRUE(doc.surveyOpen);
    EXPECT_EQ(doc.surveyName, "Enquete1");
    EXPECT_STREQ(doc.questionnaire.Organisme.Get(), "Institut");
    EXPECT_EQ(quorin::WorkStage(), 0);
    // The first question the wizard asks the main window for: its dialog is left.
    if (quorin::MainWindow() != nullptr)
    {
        display.QueueStep([&] { command(platform::IDCANCEL); });
        platform::MSG message;
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE))
        {
            (void)platform::TranslateMessage(&message);
            (void)platform::DispatchMessage(&message);
        }
    }
    ASSERT_EQ(quorin::Handlers().survey.saveSurvey(), 1);
    // The path follows from the first scripted answer and the survey's name is taken from it
    // without its extension.
    EXPECT_TRUE(std::filesystem::exists(folder + "/Enquete1.que"));

    // "&Utiliser la bibliothèque...": the one entry inserted, then "Terminé".
    display.QueueStep([&] { command(11); command(2); });
    ASSERT_EQ(quorin::DispatchStageCommand(38), 1);
    ASSERT_EQ(doc.QuestionCount(), 1);
    EXPECT_STREQ(doc.Question(0).Libelle.Get(), "Etes-vous satisfait ?");
    // The inserted question is a copy with a name of its own; its label is unchanged from the
    // library.
    EXPECT_STREQ(doc.Question(0).Variable.Get(), "SATIS");
    ASSERT_EQ(quorin::Designer().rows.size(), 1u);

    ASSERT_EQ(quorin::DispatchStageCommand(4), 1);
    std::ifstream text(folder + "/Enquete1.txt", std::ios::binary);
    const std::string form((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
    // The whole layout is compared in one string: the question's number, its text, and one box
    // with its number for each category, each on a line of its own.
    EXPECT_NE(form.find("1.Etes-vous satisfait ?\r\n|__|  1. Oui\r\n|__|  2. Non\r\n"), std::string::npos) << form;

    ASSERT_EQ(quorin::DispatchStageCommand(102), 1);
    const std::string rtf = folder + "/Enquete1.rtf";
    // The opener must have been called exactly once, with the document just written.
    ASSERT_EQ(opened, std::vector<std::string>{rtf});
    ASSERT_EQ(0, std::system(("unrtf --text '" + rtf + "' > '" + folder + "/Enquete1.rtf.txt' 2>/dev/null").c_str()));
    std::ifstream in(folder + "/Enquete1.rtf.txt");
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(report.find("Etes-vous satisfait ?"), std::string::npos) << report;
    EXPECT_NE(report.find("Oui"), std::string::npos) << report;

    quorin::ReportDocumentOpener() = savedOpener;
    quorin::CurrentSettings() = saved;
    quorin::CloseQuestionnaireView();
    doc.modified = false;
    EXPECT_EQ(quorin::CloseSurvey(doc), 1);
}

TEST_F(QuorinServicesTest, TheHomePanelsExpertiseRunsItsThreeSectionsOnTheSampleSurvey)
{
    // The review looks for its rule files beside the program, so they are copied into the private
    // program folder first.
    for (const char* name : {"check.txt", "BaremeConseils.txt", "ConseilsAnalyse.txt"})
        std::filesystem::copy_file(std::string(SUITE_SOURCE_DIR "/data/expertise/") + name, root + "/program/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("expertise"));
    quorin::WorkStage() = 2;
    // Lists the names in the run's temporary folder, sorted because a directory is read in no
    // particular order. Taken before and after, the two lists can be compared directly.
    const auto temporaryFiles = [] {
        std::vector<std::string> names;
        const std::string folder = ToNativePath(GetRunTempFolder());
        std::error_code ignored;
        if (!folder.empty() && std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = temporaryFiles();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::string contextCaption;
    std::vector<std::string> sections;
    // The limit is raised for this review, which computes for longer than an ordinary dialog, and
    // set back to 0 afterwards.
    display.SetStallLimit(20000);
    display.QueueStep([&contextCaption] {
        const platform::HWND context = platform::GetActiveWindow();
        char caption[100] = {};
        (void)platform::GetWindowText(context, caption, sizeof caption);
        contextCaption = caption;
        // The study's context is filled with values that can be recognised later: four first
        // choices, the box for a sample survey, and the three keys set to 0, 1 and 2 in turn.
        for (int k = 0; k < 4; k++)
            (void)quorin::SetComboSelection(context, quorin::ContextFirstChoice + k, 0);
        (void)quorin::CheckDlgItem(context, quorin::ContextSampleSurvey, 1);
        for (int k = 0; k < 3; k++)
            (void)quorin::SetComboSelection(context, quorin::ContextFirstKey + k, k);
        (void)platform::SendMessage(context, platform::WM_COMMAND, platform::IDOK, 0);
    });
    display.QueueStep([&sections] {
        const platform::HWND report = platform::GetActiveWindow();
        const auto shown = [report] {
            std::string text;
            (void)quorin::GetDlgItemString(report, quorin::ReportText, &text, 40000);
            return text;
        };
        // The first section is already on screen when the report opens; the two buttons then bring
        // the others, so sections ends with three texts in the order shown.
        sections.push_back(shown());
        for (int button : {quorin::ReportQuestionnaire, quorin::ReportDataSet})
        {
            (void)platform::SendMessage(report, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
            sections.push_back(shown());
        }
        (void)platform::SendMessage(report, platform::WM_COMMAND, quorin::ReportClose, 0);
    });
    ASSERT_TRUE(static_cast<bool>(quorin::HomePanelServices().methodologicalReview)) << "installed at start-up";
    quorin::HomePanelServices().methodologicalReview();
    display.SetStallLimit(0);
    EXPECT_EQ(display.PendingSteps(), 0u);
    EXPECT_EQ(contextCaption, quorin::FrenchText("Contexte de l'étude"));
    EXPECT_EQ(quorin::ExpertiseSetup().optionsPath, root + "/program/check.txt") << "found beside the program";
    ASSERT_EQ(sections.size(), 3u);
    const std::vector<std::pair<std::size_t, const char*>> headings{
        {0, "CONSEILS POUR L'ANALYSE"}, {1, "EVALUATION DU QUESTIONNAIRE"}, {2, "EVALUATION DU JEU DE DONNEES"}};
    // A position of 0 means that the section begins with its heading, so text left from the
    // section before it would be noticed.
    for (const auto& [k, heading] : headings)
        EXPECT_EQ(sections[k].find(heading), 0u) << sections[k];
    EXPECT_NE(sections[0].find(quorin::FrenchText("Commencez par les tris à plat")), std::string::npos) << sections[0];
    EXPECT_NE(sections[1].find("Nombre de questions\t"), std::string::npos);
    EXPECT_NE(sections[2].find("Marge d'erreur"), std::string::npos) << "a sample survey";
    // The context is kept with the survey as one line of numbers. In it the four leading zeros,
    // the 1 of the checked box and the final 0 1 2 of the keys can be recognised.
    EXPECT_EQ(quorin::ReadSurveySetting(quorin::TheSurvey(), "contexteenquete"), "0 0 0 0 0 1 0 0 1 2");
    EXPECT_EQ(temporaryFiles(), before) << "no file left in the temporary folder";
    (void)quorin::CloseSurvey(quorin::TheSurvey());
}

// The whole road of a text to analyse with the program's own services:
// "Ouvrir un fichier de données", "Un texte à analyser", "Les textes sont
// annotés", the text-open dialog and the review of the names make the survey,
// which opens with the text-analysis side panel; "Enregistrer sous..." and
// "Méthode Alceste" then write its texts for that method.
TEST_F(QuorinServicesTest, ATextToAnalyseBecomesASurveyAndItsTextsAreExportedForAlceste)
{
    platform::SetMessageBoxEcho(false);
    ASSERT_EQ(quorin::RegisterWindowClasses(), 1);
    ASSERT_NE(Service<quorin::TextAnalysisExchange>::Find(), nullptr);
    const std::string folder = root + "/corpus";
    std::filesystem::create_directories(folder);
    const std::string text = folder + "/entretiens.txt";
    {
        std::ofstream out(text, std::ios::binary);
        // Three paragraphs, with an empty line after the first. The survey must have three
        // observations, so the empty line does not become one.
        out << "Le ciel est bleu.\r\n\r\nLa nuit tombe.\r\nLe jour revient.\r\n";
    }
    ChosenFile chooser(text);
    ScopedService<quorin::FileDialogRunner> installed(&chooser);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Ends the dialog in front with the given button. The message is posted, so the step has
    // returned before the dialog closes.
    const auto end = [](int button) {
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND,
                                    static_cast<platform::WPARAM>(button), 0);
    };
    // The start screen's "Texte à analyser", then the kind of data: a text to analyse.
    display.QueueStep([&end] { end(4005); });
    display.QueueStep([&end] {
        const platform::HWND dialog = platform::GetActiveWindow();
        // Of the six choices one is checked and the others are cleared, whatever the dialog
        // proposed at first.
        for (int id = 101; id <= 106; id++)
            platform::CheckDlgButton(dialog, id, id == 105 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
        end(platform::IDOK);
    });
    display.QueueStep([&end] { end(platform::IDOK); }); // "Les textes sont annotés"
    display.QueueStep([&end] {
        const platform::HWND dialog = platform::GetActiveWindow();
        for (int id : {31, 32, 33, 34, 35})
            platform::CheckDlgButton(dialog, id, id == 32 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
        end(platform::IDOK);
    }); // "&Paragraphe"
    display.QueueStep([&end] { end(platform::IDOK); }); // the names of the variables
    display.QueueStep([&end] { end(platform::IDCANCEL); }); // the main lexical variables declined
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    doc.surveyOpen = false;
    // Set to another kind beforehand, so the value checked after the run must have been set by the
    // start screen's action.
    quorin::DataFileKind() = quorin::DataFileForMerge;
    // Two calls share the queued steps: the start screen uses the first and only reports the
    // choice, and the action that follows uses the others.
    ASSERT_EQ(quorin::RunStartScreen(), quorin::StartOpenText);
    quorin::RunStartScreenAction();
    EXPECT_EQ(quorin::DataFileKind(), quorin::TextToAnalyse);
    EXPECT_EQ(display.PendingSteps(), 0u);
    ASSERT_TRUE(doc.surveyOpen);
    EXPECT_EQ(doc.surveyFileName, folder + "/entretiens.que");
    EXPECT_EQ(doc.observationCount, 3);
    EXPECT_STREQ(doc.Question(0).Variable.Get(), "TEXTE");
    EXPECT_EQ(quorin::SidePanel().kind, quorin::TextPanel);

    // The conversion for the Alceste method, its options (the text and a
    // context variable: the text itself), then the file's name (the name
    // proposed, the survey's with ".TXT", would be the text's own here).
    const std::string exported = folder + "/pour-alceste.txt";
    // The chooser is still installed, so changing its path is enough for the next file dialog. The
    // name differs from the source text's, which would otherwise be overwritten.
    chooser.path = exported;
    display.QueueStep([&end] {
        const platform::HWND dialog = platform::GetActiveWindow();
        platform::CheckDlgButton(dialog, quorin::SaveAsBackup, platform::BST_UNCHECKED);
        // Checking the button by function does not notify the dialog, so its command is sent as
        // well, before the method is chosen from the list.
        platform::CheckDlgButton(dialog, quorin::SaveAsConversion, platform::BST_CHECKED);
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, quorin::SaveAsConversion, 0);
        const std::string method = quorin::TranslateScreenText("M\xE9thode Alceste");
        (void)quorin::SetComboSelection(dialog, 18, quorin::FindComboString(dialog, 18, method));
        end(platform::IDOK);
    });
    display.QueueStep([&end] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)quorin::SelectListItems(dialog, quorin::AlcesteContextList, 0, true);
        end(platform::IDOK);
    });
    EXPECT_EQ(quorin::RunSaveAsDialog(doc), 1);
    EXPECT_EQ(display.PendingSteps(), 0u);
    std::ifstream in(exported, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each text has a head line, its number in four digits and the context value after a star, and
    // then its own line. The context variable is the text itself, so each sentence appears twice.
    // An empty line separates the texts and none follows the last.
    EXPECT_EQ(written, "0001 *Le ciel est bleu.\r\nLe ciel est bleu.\r\n\r\n0002 *La nuit tombe.\r\nLa nuit tombe."
                       "\r\n\r\n0003 *Le jour revient.\r\nLe jour revient.");
    quorin::SetSidePanelKind(quorin::HomePanel);
    (void)quorin::CloseSurvey(doc);
}

// The start-up offers the sampling aid to the data tools under its name: it
// opens on the open survey's observations and computes with the risk chosen.
TEST_F(QuorinServicesTest, TheSamplingAidIsOfferedToTheDataToolsAtStartUp)
{
    ASSERT_EQ(quorin::RegisterWindowClasses(), 1);
    ASSERT_TRUE(quorin::tools::IsToolAvailable(quorin::SamplingAidTool));
    EXPECT_TRUE(static_cast<bool>(quorin::ExpertiseServices().samplingHelp)) << "the study context's button";
    // The aid needs the number of observations and not their answers, so setting the count is
    // enough. It goes back to 0 at the end.
    quorin::TheSurvey().observationCount = 1000;
    const int decimals = quorin::CurrentSettings().ratioDecimals;
    // The number of decimals is a setting of the user's. It is fixed at 2 because the expected
    // text shows two, and is put back after the test.
    quorin::CurrentSettings().ratioDecimals = 2;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::string caption;
    std::string result;
    display.QueueStep([&] {
        const platform::HWND dialog = platform::GetActiveWindow();
        char text[1024] = "";
        (void)platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
        (void)platform::SetDlgItemText(dialog, quorin::SamplingFrequencyEdit, "50");
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, quorin::SamplingCompute, 0);
        (void)platform::GetWindowText(platform::GetDlgItem(dialog, quorin::SamplingResult), text, sizeof text);
        result = text;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    EXPECT_EQ(quorin::tools::RunNamedTool(quorin::SamplingAidTool), 1);
    EXPECT_EQ(caption, quorin::FrenchText("Aide à l'échantillonnage"));
    // For 50 % among 1000 observations the half-width is 1.96 times the square root of 0.25 /
    // 1000, about 0.0310. That gives 50 less and plus 3.10, the limits looked for here.
    EXPECT_NE(result.find("46.90% < p < 53.10%"), std::string::npos) << result;
    // The entry stage's command 48 opens it as well.
    caption.clear();
    display.QueueStep([&] {
        const platform::HWND dialog = platform::GetActiveWindow();
        char text[1024] = "";
        (void)platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    const auto command = quorin::Handlers().entry.commands.find(48);
    ASSERT_NE(command, quorin::Handlers().entry.commands.end()) << "installed at start-up";
    EXPECT_EQ(command->second(48), 1);
    EXPECT_EQ(display.PendingSteps(), 0u);
    EXPECT_EQ(caption, quorin::FrenchText("Aide à l'échantillonnage"));
    quorin::CurrentSettings().ratioDecimals = decimals;
    quorin::TheSurvey().observationCount = 0;
}

// Entry command 48 opens the same aid, the expertise has it and the quota
// tools: command 496, the named quota weighting and the generator are installed.
TEST_F(QuorinServicesTest, TheEntryStageOpensTheSamplingAidAndTheQuotaTools)
{
    ASSERT_EQ(quorin::RegisterWindowClasses(), 1);
    quorin::ShellHandlers& handlers = quorin::Handlers();
    // count comes first because operator[] on a map adds an empty entry for a key it does not
    // have; the order keeps the check from changing the table it looks at.
    ASSERT_TRUE(handlers.entry.commands.count(quorin::SamplingAidCommand) == 1 &&
                handlers.entry.commands[quorin::SamplingAidCommand]);
    EXPECT_TRUE(handlers.entry.commands.count(quorin::tools::QuotaCommand) == 1 &&
                handlers.entry.commands[quorin::tools::QuotaCommand]);
    EXPECT_TRUE(quorin::tools::IsToolAvailable(quorin::tools::QuotaTool));
    EXPECT_TRUE(quorin::tools::IsToolAvailable(quorin::tools::GenerateTool));
    EXPECT_TRUE(quorin::tools::IsToolAvailable(quorin::tools::DivideTool));
    for (int command : {45, 488})
        EXPECT_TRUE(handlers.entry.commands.count(command) == 1 && handlers.entry.commands[command]) << command;
    const quorin::ExpertiseNeighbours& expertise = quorin::ExpertiseServices();
    // The expertise reaches the quotas and the sampling aid through five slots. One empty slot
    // makes the whole expression false.
    EXPECT_TRUE(expertise.samplingHelp && expertise.hasQuotaDefinition && expertise.describeQuotas &&
                expertise.compareWithQuotas && expertise.editQuotaDefinition);
    quorin::TheSurvey().observationCount = 400;
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::string caption;
    display.QueueStep([&] {
        const platform::HWND dialog = platform::GetActiveWindow();
        char text[256] = "";
        (void)platform::GetWindowText(dialog, text, sizeof text);
        caption = text;
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // The handler is called by the command's own constant, as the stage would, and answers 1 once
    // the aid has been closed.
    EXPECT_EQ(handlers.entry.commands[quorin::SamplingAidCommand](quorin::SamplingAidCommand), 1);
    EXPECT_EQ(display.PendingSteps(), 0u);
    EXPECT_EQ(caption, quorin::FrenchText("Aide à l'échantillonnage"));
    quorin::TheSurvey().observationCount = 0;
}

// The quota road with the program's own services: on a copy of the sample
// survey, entry command 496 defines quotas on its first two single questions
// (equal shares of the categories that were answered), "Pondérer les
// observations" on the margins; REDRESSEMENT becomes the weight and the
// weighted flat tables of both questions show the target shares.
TEST_F(QuorinServicesTest, TheSampleSurveyIsWeightedByQuotasFromCommand496)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("quotas"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    std::vector<int> quotas;
    for (int q = 0; q < doc.QuestionCount() && quotas.size() < 2; q++)
        if (quorin::IsSingleOrScaleQuestion(doc, q) != 0)
            quotas.push_back(q);
    ASSERT_EQ(quotas.size(), 2u);
    // The targets: an equal share of each answered category, in percent with two decimals.
    quorin::EnsureQuestionCounts();
    std::vector<std::vector<double>> targets;
    for (int q : quotas)
    {
        const quorin::QuestionAccumulator* counts = quorin::QuestionCounts(q);
        ASSERT_NE(counts, nullptr);
        std::vector<int> answered;
        for (int c = 1; c <= doc.Question(q).NbModalites; c++)
            if (quorin::AccumulatorCount(*counts, c) > 0)
                answered.push_back(c);
        ASSERT_GE(answered.size(), 2u);
        std::vector<double> shares(static_cast<std::size_t>(doc.Question(q).NbModalites + 1), 0.0);
        double given = 0;
        for (std::size_t k = 0; k < answered.size(); k++)
        {
            // The shares are cut to two decimals and the last category takes what is left, so they
            // add up to 100. Three categories get 33.33, 33.33 and 33.34. Categories nobody chose
            // keep 0, since no weight could bring them up.
            const double share = k + 1 < answered.size() ? std::floor(10000.0 / answered.size()) / 100.0 : 100.0 - given;
            shares[static_cast<std::size_t>(answered[k])] = share;
            given += share;
        }
        targets.push_back(shares);
    }
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    const auto command = [](platform::HWND dialog, int id, unsigned code) {
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(id, code), 0);
    };
    display.QueueStep([&] {
        const platform::HWND dialog = platform::GetActiveWindow();
        // The dialog has a row of controls for each quota question, numbered alike: 54 + k is its
        // check box, 4 + k its combo, 14 + k its list of categories and 24 + k the share. Each row
        // is switched on before it is filled.
        for (int k = 0; k < 2; k++)
        {
            (void)platform::SendDlgItemMessage(dialog, 54 + k, platform::BM_SETCHECK, 1, 0);
            command(dialog, 54 + k, 0);
            (void)platform::SendDlgItemMessage(dialog, 4 + k, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(k), 0);
            command(dialog, 4 + k, platform::CBN_SELCHANGE);
            for (std::size_t c = 0; c < targets[static_cast<std::size_t>(k)].size(); c++)
            {
                (void)platform::SendDlgItemMessage(dialog, 14 + k, platform::LB_SETCURSEL, c, 0);
                command(dialog, 14 + k, platform::LBN_SELCHANGE);
                char text[32];
                std::snprintf(text, sizeof text, "%.2f", targets[static_cast<std::size_t>(k)][c]);
                (void)platform::SetDlgItemText(dialog, 24 + k, text);
                command(dialog, 24 + k, platform::EN_CHANGE);
            }
        }
        for (int id : {13, 19})
        {
            (void)platform::SendDlgItemMessage(dialog, id, platform::BM_SETCHECK, 1, 0);
            // The two options are marked and then announced one by one; option 18 is cleared
            // afterwards, whatever it proposed.
            command(dialog, id, 0);
        }
        (void)platform::SendDlgItemMessage(dialog, 18, platform::BM_SETCHECK, 0, 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    quorin::ShellHandlers& handlers = quorin::Handlers();
    ASSERT_EQ(handlers.entry.commands[quorin::tools::QuotaCommand](quorin::tools::QuotaCommand), 1);
    EXPECT_EQ(display.PendingSteps(), 0u);
    const int weight = quorin::FindQuestionByName(doc, "REDRESSEMENT");
    ASSERT_GE(weight, 0);
    // The variable made by the tool has to be in use as the survey's weight, not merely present
    // among the questions.
    EXPECT_EQ(doc.weightQuestion, weight);
    EXPECT_TRUE(quorin::WeightingOn(doc));
    // The weight changes the counts, so they are brought up to date again before the weighted ones
    // are read.
    quorin::EnsureQuestionCounts();
    for (std::size_t k = 0; k < 2; k++)
    {
        const quorin::QuestionAccumulator* counts = quorin::QuestionCounts(quotas[k]);
        ASSERT_NE(counts, nullptr);
        ASSERT_FALSE(counts->weightedCounts.empty());
        double total = 0;
        for (std::size_t c = 0; c < targets[k].size(); c++)
            total += counts->weightedCounts[c];
        // The weighted counts are turned into percentages of their total before the comparison, so
        // the size the weights add up to does not matter.
        for (std::size_t c = 0; c < targets[k].size(); c++)
            EXPECT_NEAR(100.0 * counts->weightedCounts[c] / total, targets[k][c], 0.1) << k << " " << c;
    }
    (void)quorin::CloseSurvey(doc);
}

// Through the program: entry command 497, "Remplacer des mots ou des valeurs"
// on a numeric question (non-response -> 0), then the analysis stage's
// listing of that question, variable by variable: no missing text is left.
TEST_F(QuorinServicesTest, TheSampleSurveysMissingNumbersReplacedThenListed)
{
    platform::SetMessageBoxEcho(false);
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("replace"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    // Counts the observations without a number for the question, which the answer reader gives as
    // 32767.0. It is used before the replacement and after it.
    const auto missing = [&doc](int q) {
        int n = 0;
        for (int i = 0; i < doc.observationCount; i++)
            n += quorin::GetAnswerValue(doc, q, quorin::GetAnswerField(doc, -1, i)) == 32767.0 ? 1 : 0;
        return n;
    };
    int target = -1;
    // Takes the first numeric question that has something to replace; the condition on target
    // keeps later ones from taking its place.
    for (int q : QuestionsWhere([](const auto& question) { return question.Type == 4; }))
        if (target < 0 && missing(q) > 0)
            target = q;
    ASSERT_GE(target, 0) << "the sample survey has a numeric question with non-responses";
    const int before = missing(target);

    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep([] { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, 4, 0); });
    // The question is chosen by its index, the value sought is left empty, which means the
    // non-response, and its replacement is 0.
    display.QueueStep([target] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::SendDlgItemMessage(dialog, 7, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(target), 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 7, 0);
        (void)platform::SetDlgItemText(dialog, 21, "");
        (void)platform::SetDlgItemText(dialog, 22, "0");
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // The tool asks before it changes answers. The yes is queued ahead of the command, because the
    // box appears in the middle of it.
    platform::QueueMessageBoxAnswer(platform::IDYES);
    platform::ClearMessageBoxLog();
    const auto tools = quorin::Handlers().entry.commands.find(quorin::DataToolsCommand);
    ASSERT_NE(tools, quorin::Handlers().entry.commands.end());
    EXPECT_EQ(tools->second(quorin::DataToolsCommand), 1);
    const auto log = platform::GetMessageBoxLog();
    // Two boxes are expected, the question and the result. The result must name as many
    // replacements as were counted by hand.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].text.find("Remplacer"), std::string::npos);
    EXPECT_EQ(log[1].text, std::to_string(before) + " remplacements effectu\xE9s.");
    EXPECT_EQ(missing(target), 0);

    const std::string label = quorin::GetQuestionListLabel(doc, target);
    // An LB_SETSEL with position -1 applies to the whole list, so the proposed selection is
    // cleared before the one question is marked.
    display.QueueStep([label] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETSEL, 0, -1);
        const int at = quorin::FindListString(dialog, 3, label, -1);
        (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETSEL, 1, at);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    display.QueueStep([] { (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0); });
    // The last page offers two ways of listing. Button 28 is marked and 27 cleared, which asks for
    // the listing variable by variable.
    display.QueueStep([] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 28, 0);
        (void)platform::SendDlgItemMessage(dialog, 27, platform::BM_SETCHECK, 0, 0);
        (void)platform::SendDlgItemMessage(dialog, 28, platform::BM_SETCHECK, 1, 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    quorin::tools::Listing().settings.format = 3;
    const auto list = quorin::Handlers().analysis.commands.find(quorin::tools::ListObservationsCommand);
    ASSERT_NE(list, quorin::Handlers().analysis.commands.end());
    ASSERT_EQ(list->second(quorin::tools::ListObservationsCommand), 1);
    ASSERT_NE(quorin::tools::ListingWindow(), nullptr);
    EXPECT_TRUE(quorin::tools::Listing().variableByVariable);
    std::ifstream in(quorin::tools::CurrentListing().file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind(std::string(doc.Question(target).Variable.Get()) + " :\r\n\r\n", 0), 0u) << text.substr(0, 80);
    int zeros = 0;
    // Walks the text line by line, going past the two characters of each line end. A last line
    // without one is taken up to the end of the text, and at then lies beyond it and ends the
    // loop.
    for (std::size_t at = 0, end; at < text.size(); at = end + 2)
    {
        end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        EXPECT_NE(line, quorin::NonResponseText());
        zeros += line == "0" ? 1 : 0;
    }
    // At least as many zeros as were replaced: answers that already were 0 add to them.
    EXPECT_GE(zeros, before);
    // Remembered with its format and order, and resumed so from the history.
    quorin::SurveyAnalysisHistory& history = quorin::TheAnalysisHistory();
    ASSERT_GE(history.Current(), 0);
    const quorin::AnalysisHistoryEntry listed = history.Entry(history.Current());
    EXPECT_EQ(listed.Type(), quorin::StructuredListingType);
    EXPECT_EQ(listed.FirstCount(), 1);
    EXPECT_EQ(listed.First(0), target);
    // The entry's second list holds the sort question, the format and the order. The last two must
    // be those in use, so that the listing can be made again in the same way.
    ASSERT_EQ(listed.SecondCount(), 3);
    EXPECT_EQ(listed.Second(1), quorin::tools::Listing().settings.format);
    EXPECT_EQ(listed.Second(2), 1) << "variable by variable";
    quorin::tools::CloseListingWindow();
    EXPECT_EQ(quorin::tools::ListingWindow(), nullptr);
    // The choice is altered before resuming, so finding the order and the question again shows
    // that the entry brought them back.
    quorin::tools::Listing().variableByVariable = false;
    quorin::tools::Listing().settings.questions.clear();
    ASSERT_EQ(quorin::ResumeHistoryEntry(history.Current()), 1);
    ASSERT_NE(quorin::tools::ListingWindow(), nullptr);
    EXPECT_TRUE(quorin::tools::Listing().variableByVariable);
    EXPECT_EQ(quorin::tools::Listing().settings.questions, std::vector<int>{target});
    std::ifstream again(quorin::tools::CurrentListing().file, std::ios::binary);
    // The strongest form of the check: the resumed listing's file is the same text, character for
    // character.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), text);
    quorin::tools::CloseListingWindow();
    EXPECT_EQ(quorin::tools::ListingWindow(), nullptr);
    // Closing the window must also forget its file, so that nothing goes on reading a listing that
    // is no longer shown.
    EXPECT_TRUE(quorin::tools::CurrentListing().file.empty());
    (void)quorin::CloseSurvey(doc);
}

// The text analysis's slots are the program's own: the brief listing, the
// browsers' lexical filter, the coding panel's characterised observations,
// the pipeline's computations, the side panel's buttons and the designer's
// lemmatiser. The side panel's "variables" button on the sample survey's
// text question asks the options, runs qvn-lemmatiser installed beside the
// program, and the variables are there after the survey is reopened; a flat
// table of one of them is computed.
TEST_F(QuorinServicesTest, TheSidePanelsVariablesButtonCreatesTheMainLexicalVariablesThroughTheLemmatiser)
{
    // These are the slots other parts of the program use to reach the text analysis. They are
    // checked before the long run below, so an empty one is reported by itself.
    EXPECT_NE(Service<quorin::BriefListing>::Find(), nullptr);
    EXPECT_NE(Service<quorin::ResultWindowCommands>::Find(), nullptr);
    EXPECT_NE(Service<quorin::ObservationTextFilter>::Find(), nullptr);
    EXPECT_NE(Service<quorin::TextVariableComputations>::Find(), nullptr);
    EXPECT_TRUE(static_cast<bool>(quorin::CodingPanelServices().markCharacterised));
    EXPECT_TRUE(static_cast<bool>(quorin::TextServices().lemmatise));
    ASSERT_TRUE(static_cast<bool>(quorin::TextPanelServices().createWordVariables));
    ASSERT_TRUE(static_cast<bool>(quorin::TextPanelServices().thematicAnalysis));
    EXPECT_TRUE(static_cast<bool>(quorin::TextAnswerSplitter())) << "the recoding's split of the answers";

    std::filesystem::copy_file(QVN_LEMMATISER, root + "/program/qvn-lemmatiser",
                               std::filesystem::copy_options::overwrite_existing);
    // The data folder is redirected for the time of the run as well, and the variable is removed
    // at the end of the test.
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    platform::SetMessageBoxEcho(false);
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("lexical"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    const std::vector<int> texts = QuestionsWhere([](const auto& question) { return question.Type == 6; });
    ASSERT_FALSE(texts.empty());
    const int before = doc.QuestionCount();
    std::string base = doc.Question(texts[0]).Variable.Get();
    // The names of the new variables start with the question's name without its underscores, so
    // the same is done here to look them up.
    base.erase(std::remove(base.begin(), base.end(), '_'), base.end());

    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.QueueStep([] {
        const platform::HWND dialog = platform::GetActiveWindow();
        // Of the six options the first four are switched on and the last two off, whatever was
        // proposed.
        for (int id : {11, 12, 13, 14, 15, 16})
            platform::CheckDlgButton(dialog, id, id <= 14 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    quorin::TextPanelServices().createWordVariables(texts[0]);
    EXPECT_EQ(display.PendingSteps(), 0u);
    ASSERT_GT(doc.QuestionCount(), before);
    // The sample's short answers hold adjectives and adverbs rather than verbs.
    EXPECT_GE(quorin::FindQuestionByName(doc, base + "_VERBES"), 0);
    // The names are kept as text because the survey is closed and reopened below, after which the
    // questions are looked up anew.
    const std::string lemmatised = base + "_L";
    const std::string closed = base + "_50MOTS";
    EXPECT_GE(quorin::FindQuestionByName(doc, base + "_L"), 0);
    EXPECT_GE(quorin::FindQuestionByName(doc, base + "_LONGUEUR"), 0);

    // Reopened, the lemmatised texts are there.
    const std::string path = doc.surveyFileName;
    (void)quorin::CloseSurvey(doc);
    doc.surveyFileName = path;
    quorin::OpenSurvey(doc, quorin::OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    const int q = quorin::FindQuestionByName(doc, lemmatised);
    ASSERT_GE(q, 0) << lemmatised;
    int filled = 0;
    // The reader answers with a value above 0 for an observation that has a text, so this counts
    // the lemmatised texts that really were written to the file.
    for (int i = 0; i < doc.observationCount; i++)
        filled += quorin::GetOpenAnswerText(doc, q, i) > 0 ? 1 : 0;
    EXPECT_GT(filled, 0);

    // The flat table of the closed variable on the main words.
    const int main = quorin::FindQuestionByName(doc, closed);
    ASSERT_GE(main, 0) << closed;
    ASSERT_NE(quorin::OpenAnalysisDialog(main, 1), nullptr);
    ASSERT_NE(quorin::CurrentResult(), nullptr);
    EXPECT_EQ(quorin::CurrentResult()->Kind, 1);
    double cited = 0;
    // One cited word is enough: the sum shows that the closed variable has answers and that the
    // flat table counts them.
    for (int row = 1; row < quorin::CurrentResult()->RowCount; row++)
        cited += quorin::CurrentResult()->Cells[row][1];
    EXPECT_GT(cited, 0.0);
    quorin::CloseAnalysisWindow();
    (void)quorin::CloseSurvey(doc);
    unsetenv("XDG_DATA_HOME");
}

// A cell of a cross table in the analysis window: the cell listing opens the
// program's brief listing (no stand-in) on the cell's observations, whose
// number is the cell's count; "--&>" goes on to the next cell.
TEST_F(QuorinServicesTest, ACrossTablesCellOpensTheBriefListingOfItsObservations)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("listing"));
    const std::vector<int> singles = QuestionsWhere([](const auto& question) { return question.Type == 1; });
    ASSERT_GE(singles.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(ProgramCrossTable(singles[0], singles[1]));
    ASSERT_NE(quorin::CurrentResult(), nullptr);
    // Taken before the listing opens, as the number that the listing has to announce and to list.
    const int count = static_cast<int>(quorin::CurrentResult()->Cells[1][1]);
    ASSERT_GT(count, 0);
    const platform::Rect cell = quorin::ResultCellRect(1, 1);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::vector<std::string> shown;
    quorin::TheBriefListingSettings().mode = 1;
    // The first step reads the listing of the cell and goes on to the next one; the second step
    // then finds the listing changed and closes it.
    display.QueueStep([&shown] {
        shown.push_back(quorin::CurrentListingText());
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, quorin::ListingNext, 0);
    });
    display.QueueStep([&shown] {
        shown.push_back(quorin::CurrentListingText());
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    // The cell is given by a point in its middle, in the view's own coordinates, as a click would
    // give it.
    EXPECT_EQ(quorin::ListCellObservations((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2), 2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find(" (" + std::to_string(count) + " n\xB0)"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("Liste des num\xE9ros :"), std::string::npos);
    // The numbers listed are the cell's observations.
    int listed = 0;
    // Each number listed is followed by a separator, so counting the separators counts the
    // observations.
    for (std::size_t at = shown[0].find(" ;"); at != std::string::npos; at = shown[0].find(" ;", at + 1))
        listed++;
    EXPECT_EQ(listed, count);
    EXPECT_NE(shown[1], shown[0]);
    // The listing's settings are shared, so they go back to their defaults for the tests that
    // follow.
    quorin::TheBriefListingSettings() = quorin::BriefListingSettings{};
    quorin::CloseAnalysisWindow();
    (void)quorin::CloseSurvey(quorin::TheSurvey());
}

// The cell listing in "Graphique différentiel": the program's distribution
// graph draws the cell's distribution of the question against the whole
// selection as pairs of bars, the local and the global one in their colours.
TEST_F(QuorinServicesTest, TheBriefListingsGraphModeIsDrawnByTheProgramsCharts)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("listing"));
    const std::vector<int> singles = QuestionsWhere([](const auto& question) { return question.Type == 1; });
    ASSERT_GE(singles.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(ProgramCrossTable(singles[0], singles[1]));
    ASSERT_NE(quorin::CurrentResult(), nullptr);
    const platform::Rect cell = quorin::ResultCellRect(1, 1);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The mode, what it displays and the question characterised are set beforehand, since the
    // listing takes them from shared settings. The question is the table's row question, which
    // makes the expected distribution easy to know.
    quorin::TheBriefListingSettings().mode = 2;
    quorin::TheBriefListingSettings().display = 32;
    quorin::CharacterisedQuestion() = singles[0];
    // Changes the byte order from a ColorRef, with red lowest, to that of the picture, with red
    // highest.
    const auto pixel = [](platform::ColorRef c) {
        return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    };
    const std::uint32_t local = pixel(quorin::GetPaletteColor(-7)), global = pixel(quorin::GetPaletteColor(-2));
    int localPixels = 0, globalPixels = 0;
    double groupShare = 0;
    // The chart window exists only while the dialog is open, so it is drawn and searched inside
    // the step. If no picture can be made, both counts stay at 0 and the checks below fail.
    display.QueueStep([&] {
        if (auto image = platform::RenderWindowImage(quorin::ListingChartWindow()))
            for (int y = 0; y < image->Height(); y++)
                for (int x = 0; x < image->Width(); x++)
                {
                    const std::uint32_t p = image->GetPixel(x, y) & 0xFFFFFF;
                    localPixels += p == local ? 1 : 0;
                    globalPixels += p == global ? 1 : 0;
                }
        // Each line: the label, the local share, the global share ...
        const std::string& lines = quorin::ListingChartLines();
        // The first TAB of a line is followed by the local share. atof reads it and stops at the
        // next TAB; the search then goes on from the line's end, so each line adds one number.
        for (std::size_t at = lines.find('\t'); at != std::string::npos; at = lines.find('\t', lines.find('\n', at)))
            groupShare += std::atof(lines.c_str() + at + 1);
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    (void)quorin::ListCellObservations((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    EXPECT_EQ(display.PendingSteps(), 0u);
    // The cell's observations all hold the row's first category: 100 % there.
    EXPECT_NEAR(groupShare, 100.0, 1e-9);
    // One pixel of each colour is enough to show that both kinds of bar were drawn.
    EXPECT_GT(localPixels, 0);
    EXPECT_GT(globalPixels, 0);
    quorin::TheBriefListingSettings() = quorin::BriefListingSettings{};
    // Besides the settings, the question characterised is put back to none.
    quorin::CharacterisedQuestion() = -1;
    quorin::CloseAnalysisWindow();
    (void)quorin::CloseSurvey(quorin::TheSurvey());
}

// F3 in a result window opens the listing of every observation of the
// current stratum, a distribution under "Aperçu sur les résultats".
TEST_F(QuorinServicesTest, FThreeInAResultWindowListsTheObservationsOfTheStratum)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("stratum"));
    ASSERT_NE(Service<quorin::ResultWindowCommands>::Find(), nullptr);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::string shown, caption;
    display.QueueStep([&] {
        shown = quorin::CurrentListingText();
        char text[128] = {};
        (void)platform::GetWindowText(platform::GetActiveWindow(), text, sizeof text);
        caption = text;
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    // The command is run through the service a result window would use for F3, without any such
    // window being open.
    Service<quorin::ResultWindowCommands>::Find()->RunF3Command();
    EXPECT_EQ(caption, "Aper\xE7u sur les r\xE9sultats");
    // A position of 0 asks that the listing begin with this title. The number in it is the whole
    // survey's, as no selection narrows the stratum here.
    EXPECT_EQ(shown.find("Toutes les observations de la strate courante (" +
                         std::to_string(quorin::TheSurvey().observationCount) + " n\xB0)"),
              0u)
        << shown;
    EXPECT_NE(shown.find("R\xE9partition"), std::string::npos) << shown;
    (void)quorin::CloseSurvey(quorin::TheSurvey());
}

// With the workshop open on the sample's text question and one word marked,
// the browsers' navigation with flag 2 goes only to the observations whose
// answer holds it; the coding panel's characterised observations are those.
TEST_F(QuorinServicesTest, TheNavigationOfTheBrowsersFollowsTheWorkshopsFilter)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("navigation"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    const std::vector<int> texts = QuestionsWhere([](const auto& question) { return question.Type == 6; });
    ASSERT_FALSE(texts.empty());
    quorin::TextPanelServices().openTextWorkshop(texts[0]);
    ASSERT_NE(quorin::TextWorkshopWindow(), nullptr);
    quorin::TextLexicon& lexicon = quorin::Workshop().lexicon;
    // The most frequent word, which makes it likely that some answers hold it; that some do not is
    // asserted further down.
    const int word = lexicon.displayOrder[0];
    lexicon.SetMarked(word, true);
    // The settings are first brought to their defaults, so that no condition left by another test
    // narrows the search.
    quorin::Navigation() = quorin::NavigationSettings{};
    quorin::Navigation().filter = quorin::AnyMarkedWord;
    std::vector<int> holding;
    for (int i = 0; i < doc.observationCount; i++)
    {
        const std::string answer = quorin::ReadAnswerText(doc, texts[0], i);
        // An observation has to be in the selection and to pass the filter. The list built here is
        // in survey order, the order in which moving forward has to visit them.
        if (quorin::IsObservationSelected(doc, i) != 0 &&
            quorin::MatchesObservationFilter(lexicon, quorin::Navigation(), i, answer))
            holding.push_back(i);
    }
    ASSERT_FALSE(holding.empty());
    // If each observation held the word, moving without a filter would visit the same ones and the
    // test would not tell the difference.
    ASSERT_LT(holding.size(), static_cast<std::size_t>(doc.observationCount));
    std::vector<int> visited;
    // Starting at -1 lets the first search find observation 0. The walk ends when the search stays
    // where it is or goes past the last observation.
    for (int from = -1;;)
    {
        const int next = quorin::FindNextObservation(doc, from, quorin::NavigateByTextAnalysis, quorin::NavigateForward);
        if (next == from || next >= doc.observationCount)
            break;
        visited.push_back(next);
        from = next;
    }
    EXPECT_EQ(visited, holding);
    std::string description;
    quorin::CodingPanelServices().markCharacterised(description);
    EXPECT_NE(description.find(lexicon.DisplayText(word)), std::string::npos) << description;
    // Checks the observations on both sides: those holding the word must be marked and the others
    // must not.
    for (int i = 0; i < doc.observationCount; i++)
        EXPECT_EQ(quorin::GetEntryMark(doc, i) != 0, std::find(holding.begin(), holding.end(), i) != holding.end()) << i;

    // "Caract.": the brief listing of the same observations under the same title.
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::string listed;
    display.QueueStep([&listed] {
        listed = quorin::CurrentListingText();
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(quorin::ListMatchingObservations(doc), 0);
    // The title made for the coding panel has to open the listing too, followed by the number of
    // observations found by hand.
    EXPECT_EQ(listed.find(description + " (" + std::to_string(holding.size()) + " n\xB0)"), 0u) << listed;
    quorin::Navigation() = quorin::NavigationSettings{};
    (void)quorin::CloseSurvey(doc);
}


// The lexicon's road through the program: "Regrouper" by a root of 2
// characters, a deletion and an expression; the workshop closed and opened
// again reads them back from the lexicon file. Then "Remplacer" rewrites
// the open answers file, and the survey opened again reads the new text.
TEST_F(QuorinServicesTest, TheLexiconsGroupsDeletionAndExpressionComeBackAndAReplacementReachesTheFile)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("lexiconroad"));
    const std::vector<int> texts = QuestionsWhere([](const auto& question) { return question.Type == 6; });
    ASSERT_FALSE(texts.empty());
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    const auto click = [](int id) {
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    };
    quorin::TextPanelServices().openTextWorkshop(texts[0]);
    ASSERT_NE(quorin::TextWorkshopWindow(), nullptr);
    quorin::WorkshopSession& w = quorin::Workshop();
    // The ways of grouping are exclusive, so the four others are cleared before 6 is marked. The
    // next dialog asks for the root and gets a length of 2.
    display.QueueStep([&click] {
        const platform::HWND dialog = platform::GetActiveWindow();
        for (int radio : {3, 4, 5, 7})
            (void)quorin::CheckDlgItem(dialog, radio, 0);
        (void)quorin::CheckDlgItem(dialog, 6, 1);
        click(platform::IDOK);
    });
    display.QueueStep([&click] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)quorin::CheckDlgItem(dialog, 3, 1);
        quorin::SetDlgItemNumber(dialog, 5, 2);
        click(platform::IDOK);
    });
    display.QueueStep([&click] { click(platform::IDOK); }); // the group editor, closed as it is
    (void)platform::SendMessage(w.lexiconPane, platform::WM_COMMAND, quorin::GroupCommand, 0);
    // Sums up the groups as label and number of occurrences. The list is sorted because the order
    // of the words may differ once the lexicon has been read back.
    const auto groups = [&w] {
        std::vector<std::string> labels;
        for (const quorin::LexiconWord& word : w.lexicon.words)
            if (word.isGroup)
                labels.push_back(word.groupLabel + " " + std::to_string(word.occurrences));
        std::sort(labels.begin(), labels.end());
        return labels;
    };
    const std::vector<std::string> grouped = groups();
    std::string words;
    for (int n = 0; n < w.lexicon.WordCount(); n++)
        words += w.lexicon.DisplayText(n) + " ";
    ASSERT_FALSE(grouped.empty()) << "the sample's words share roots: " << words;
    int deleted = -1;
    // Looks for the first listed word that is not a group, because a single form is to be deleted
    // here and the groups are compared separately.
    for (int i = 0; i < w.lexicon.listedCount && deleted < 0; i++)
    {
        const int n = w.lexicon.displayOrder[static_cast<std::size_t>(i)];
        if (!w.lexicon.words[static_cast<std::size_t>(n)].isGroup)
            deleted = n;
    }
    ASSERT_GE(deleted, 0);
    const std::string deletedText = w.lexicon.DisplayText(deleted);
    w.lexicon.SetMarked(deleted, true);
    w.lexicon.DeleteMarkedWords();
    // The deleted word is also made an expression, so that one word serves to check both after the
    // reopening.
    ASSERT_TRUE(quorin::AddExpression(deletedText));
    Service<quorin::SurveyViews>::Get().CloseView(quorin::ViewKind::TextWorkshop);

    // Reopening asks whether to take up the saved lexicon. The answer has to be queued before the
    // workshop opens.
    platform::QueueMessageBoxAnswer(platform::IDYES); // "Reprendre le lexique enregistré ?"
    quorin::TextPanelServices().openTextWorkshop(texts[0]);
    ASSERT_NE(quorin::TextWorkshopWindow(), nullptr);
    EXPECT_EQ(groups(), grouped);
    int form = -1;
    // The search must fail for the deleted word, which shows that the deletion was saved; the
    // groups compared just above show the same for the grouping.
    EXPECT_EQ(w.lexicon.FindWord(deletedText.c_str(), &form), -1) << "still deleted";
    EXPECT_EQ(quorin::Expressions().items, std::vector<std::string>{deletedText});

    // "Remplacer t&out" of the word by another through the replace dialog.
    quorin::TextEditing() = quorin::TextEditState{};
    quorin::TextEditing().rebuildAfterEdit = false;
    display.QueueStep([&click, deletedText] {
        const platform::HWND dialog = platform::GetActiveWindow();
        quorin::SetDlgItemString(dialog, 3, deletedText);
        quorin::SetDlgItemString(dialog, 4, "remplacement");
        click(9);
    });
    (void)platform::SendMessage(w.lexiconPane, platform::WM_COMMAND, quorin::ReplaceCommand, 0);
    // The last box is the tool's report; it must name the new word, which shows that the
    // replacement ran.
    const std::vector<platform::MessageBoxRecord> boxes = platform::GetMessageBoxLog();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().text.find("remplac\xE9" "es par 'remplacement'"), std::string::npos) << boxes.back().text;
    Service<quorin::SurveyViews>::Get().CloseView(quorin::ViewKind::TextWorkshop);

    quorin::SurveyDocument& doc = quorin::TheSurvey();
    const std::string path = doc.surveyFileName;
    (void)quorin::CloseSurvey(doc);
    doc.surveyFileName = path;
    quorin::OpenSurvey(doc, quorin::OpenNamed);
    ASSERT_TRUE(doc.surveyOpen);
    bool found = false;
    // Reading an answer leaves its text in openAnswers.current, which is then searched. The loop
    // ends at the first answer that holds the new word.
    for (int i = 0; i < doc.observationCount && !found; i++)
    {
        (void)quorin::GetOpenAnswerText(doc, texts[0], i);
        found = doc.openAnswers.current.find("remplacement") != std::string::npos;
    }
    EXPECT_TRUE(found) << "the survey opened again reads the new text";
    (void)quorin::CloseSurvey(doc);
}

// The start-up fills the designer's glossary button and the data-entry
// window's "Illustrer" with the real dictionary manager and illustration.
TEST_F(QuorinServicesTest, TheGlossaryButtonAndTheIllustrationAreTheTextAnalysiss)
{
    ASSERT_TRUE(static_cast<bool>(quorin::TextServices().manageDictionaries));
    ASSERT_NE(Service<quorin::TextIllustration>::Find(), nullptr);
    EXPECT_TRUE(static_cast<bool>(quorin::DictionaryManagerSettings().convertToThemes)) << "\"Convertir...\"";
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("illustration"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    const std::vector<int> texts = QuestionsWhere([](const auto& question) { return question.Type == 6; });
    ASSERT_FALSE(texts.empty());
    ASSERT_GE(doc.observationCount, 2);

    // The glossary: Escape leaves the buffer, "Fermer" keeps what was chosen.
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The buffer has a value before the dialog opens, so a cancelled choice can be seen to leave
    // it.
    std::string buffer = "ancien.dic";
    display.QueueStep([] {
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    quorin::TextServices().manageDictionaries(buffer);
    EXPECT_EQ(buffer, "ancien.dic");

    // "Illustrer": the text question chosen, its answer for observation 2 shown.
    display.QueueStep([&texts] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)quorin::CheckDlgItem(dialog, 6, 1);
        (void)quorin::SelectListItems(dialog, 15, texts[0], true);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // Indices start at 0, so 1 is the second observation.
    quorin::CurrentObservationIndex() = 1;
    platform::ClearMessageBoxLog();
    Service<quorin::TextIllustration>::Get().IllustrateTextDialog();
    (void)quorin::GetOpenAnswerText(doc, texts[0], 1);
    // The illustration shows the variable's name between stars and then the answer. Blanks and
    // line ends at the end are removed, as the box need not keep them.
    std::string expected = "*" + std::string(doc.Question(texts[0]).Variable.Get()) + "* " + doc.openAnswers.current;
    while (!expected.empty() && (expected.back() == ' ' || expected.back() == '\n' || expected.back() == '\r'))
        expected.pop_back();
    const std::vector<platform::MessageBoxRecord> boxes = platform::GetMessageBoxLog();
    ASSERT_FALSE(boxes.empty());
    // Compared over the expected length only, because the box may go on after the answer.
    EXPECT_EQ(boxes.back().text.substr(0, expected.size()), expected);

    // From the data-entry window: the observation on screen, not a stale current one.
    quorin::CurrentObservationIndex() = doc.observationCount + 5;
    std::string counter;
    // Three steps: the entry window, where the counter is read and button 17 is pressed, the
    // choice of the text question, and the entry window again, which is left through 111.
    display.QueueStep([&counter] {
        const platform::HWND window = platform::GetActiveWindow();
        (void)quorin::GetDlgItemString(window, 9, &counter, 256);
        (void)platform::PostMessage(window, platform::WM_COMMAND, 17, 0);
    });
    display.QueueStep([&texts] {
        const platform::HWND dialog = platform::GetActiveWindow();
        (void)quorin::CheckDlgItem(dialog, 6, 1);
        (void)quorin::SelectListItems(dialog, 15, texts[0], true);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    display.QueueStep([] {
        (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND, 111, 0);
    });
    platform::ClearMessageBoxLog();
    ASSERT_EQ(1, quorin::RunEntryWindow(doc, 1));
    // The counter reads "Observation n° N/total".
    const std::size_t digits = counter.find_first_of("0123456789");
    ASSERT_NE(digits, std::string::npos) << counter;
    // stoi stops at the slash, so of "12/50" it reads 12; the display counts from 1 and the index
    // from 0, hence the 1 taken off.
    const int shown = std::stoi(counter.substr(digits)) - 1;
    ASSERT_GE(shown, 0);
    ASSERT_LT(shown, doc.observationCount);
    (void)quorin::GetOpenAnswerText(doc, texts[0], shown);
    expected = "*" + std::string(doc.Question(texts[0]).Variable.Get()) + "* " + doc.openAnswers.current;
    while (!expected.empty() && (expected.back() == ' ' || expected.back() == '\n' || expected.back() == '\r'))
        expected.pop_back();
    bool illustrated = false;
    // The entry window may show other boxes too, so it is enough that one of them begins with the
    // expected text.
    for (const platform::MessageBoxRecord& box : platform::GetMessageBoxLog())
        illustrated = illustrated || box.text.substr(0, expected.size()) == expected;
    EXPECT_TRUE(illustrated) << expected;

    (void)quorin::CloseSurvey(doc);
}

TEST_F(QuorinServicesTest, TheHistoryReplaysTheFactorialAnalyses)
{
    EXPECT_NE(Service<quorin::HistoryAnalyses>::Find(), nullptr);
}

// "Etudier les textes" of one question, from "Analyser une variable" and
// from the results window, has the text analysis to run.
TEST_F(QuorinServicesTest, TheTablesStudyTheTextsOfAQuestion)
{
    // The first slot serves the table windows; the second check asks whether the results browser
    // may open its request of that kind.
    EXPECT_TRUE(quorin::QuestionTextStudy());
    EXPECT_TRUE(quorin::IsBrowserRequestOpenable(63));
}

TEST_F(QuorinServicesTest, TheClassificationHasItsCopyAndReportAndTheTableItsClasses)
{
    EXPECT_TRUE(quorin::GeneralisedNumericClasses());
    // The entry for the classification must be able to copy, to give its text and to go to the
    // report; one empty function would leave a menu command without effect.
    const auto& transfers = quorin::ActiveViewTransfers();
    const auto classification = transfers.find(quorin::ViewKind::Classification);
    ASSERT_NE(classification, transfers.end());
    EXPECT_TRUE(classification->second.copy);
    EXPECT_TRUE(classification->second.text);
    EXPECT_TRUE(classification->second.toReport);
    // Without their windows the classification, the numeric classes and the table are not open views.
    quorin::SurveyViews& views = Service<quorin::SurveyViews>::Get();
    for (const quorin::ViewKind kind :
         {quorin::ViewKind::Classification, quorin::ViewKind::Histogram, quorin::ViewKind::GeneralisedTable})
        EXPECT_FALSE(views.IsViewOpen(kind));
}

// With the generalised table or the numeric classes in front, the main
// menu's copy, copy as text and export take that window's content; Ctrl+P
// prints the text views' own text.
TEST_F(QuorinServicesTest, TheGeneralisedTableAndTheNumericClassesAnswerCopyAndExport)
{
    // "Calculer une nouvelle variable..." has the design's formula dialog to
    // take the new variable's formula, then its formulas dialog.
    EXPECT_TRUE(quorin::tools::NewVariableFormula());
    EXPECT_TRUE(quorin::tools::FormulaDefinition());
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("transfers"));
    quorin::SurveyDocument& doc = quorin::TheSurvey();
    // Both questions are looked up by name, and the smaller of the two indices is checked to cover
    // both.
    const int region = quorin::FindQuestionByName(doc, "region"), age = quorin::FindQuestionByName(doc, "age");
    ASSERT_GE(std::min(region, age), 0);
    const auto& transfers = quorin::ActiveViewTransfers();
    for (const quorin::ViewKind kind : {quorin::ViewKind::GeneralisedTable, quorin::ViewKind::Histogram,
                                        quorin::ViewKind::Listing, quorin::ViewKind::TextWorkshop})
    {
        const auto found = transfers.find(kind);
        ASSERT_NE(found, transfers.end()) << static_cast<int>(kind);
        EXPECT_TRUE(found->second.copy && found->second.text && found->second.toReport) << static_cast<int>(kind);
    }
    // The views that are printed as text are listed one by one, and the analysis window is the
    // counter-example: it must not be among them.
    for (const quorin::ViewKind kind : {quorin::ViewKind::Listing, quorin::ViewKind::GeneralisedTable,
                                        quorin::ViewKind::Classification, quorin::ViewKind::TextWorkshop,
                                        quorin::ViewKind::LexicalResults})
        EXPECT_TRUE(quorin::IsPrintedAsText(kind)) << static_cast<int>(kind);
    EXPECT_FALSE(quorin::IsPrintedAsText(quorin::ViewKind::Analysis));

    ASSERT_NE(quorin::OpenGeneralisedTable(region, 255), nullptr);
    // The transfers go to the view in front, so the test first makes sure which one that is.
    ASSERT_EQ(quorin::GetActiveView(), quorin::ViewKind::GeneralisedTable);
    const std::string table = quorin::GetActiveViewText();
    EXPECT_NE(table.find("Nord"), std::string::npos) << table;
    EXPECT_NE(table.find("TOTAL"), std::string::npos) << table;
    // The same table by another road: the text asked for directly and the one on the clipboard
    // must both name regions of the sample.
    quorin::CopyActiveView();
    std::string copied;
    ASSERT_TRUE(platform::Clipboard::GetText(&copied));
    EXPECT_NE(copied.find("Ouest"), std::string::npos) << copied;
    // Closed before the numeric classes open, so that the second half finds them in front.
    quorin::CloseGeneralisedWindow();

    ASSERT_EQ(quorin::OpenNumericClasses(age), 1);
    ASSERT_EQ(quorin::GetActiveView(), quorin::ViewKind::Histogram);
    EXPECT_FALSE(quorin::GetActiveViewText().empty());
    quorin::CloseNumericClasses();
    (void)quorin::CloseSurvey(doc);
}

// The entry stage's menu carries its commands; those of the data tools and
// the companions are in the stage tables and offered once the sample survey
// (with observations) is open; two of them reach their dialogs.
TEST_F(QuorinServicesTest, TheEntryAndAnalysisMenusOfferTheToolsAndCompanionsCommands)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("offered"));
    struct Case
    {
        int stage;
        int menu;
        int command;
    };
    // Each case gives the stage, the menu and the command that must be found there. The same menus
    // are used in different stages, so stage and menu vary independently.
    const Case cases[] = {
        {1, quorin::FileMenu, 7},     {1, quorin::FileMenu, 8},     {1, quorin::EntryMenu, 43},
        {1, quorin::EntryMenu, 42},   {1, quorin::EntryMenu, 492},  {1, quorin::EntryMenu, 46},
        {1, quorin::EntryMenu, 498},  {1, quorin::EntryMenu, 499},  {1, quorin::EntryMenu, 500},
        {1, quorin::EntryMenu, 599},  {1, quorin::EntryMenu, 41},   {2, quorin::RecodeMenu, 77},
        {2, quorin::RecodeMenu, 521}, {2, quorin::AnalyseMenu, 522}, {2, quorin::RecodeMenu, 57},
        {2, quorin::RecodeMenu, 58},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        quorin::WorkStage() = c.stage;
        // A fresh menu for each case, initialised for its stage, so that no state of the items is
        // carried over from the case before. It is destroyed at the end of the round.
        const platform::HMENU bar = platform::LoadMenu(nullptr, quorin::MainMenuResource);
        ASSERT_NE(bar, nullptr);
        const platform::HMENU popup = platform::GetSubMenu(bar, c.menu);
        quorin::DispatchMenuInit(popup);
        const platform::UINT state = platform::GetMenuState(popup, static_cast<platform::UINT>(c.command), platform::MF_BYCOMMAND);
        // GetMenuState answers 0xFFFFFFFF for an item that is not in the menu; tested first, as
        // that value has the greyed bit set as well.
        ASSERT_NE(state, 0xFFFFFFFFu) << "the item is in its menu";
        // The main program's stages need the companion library's entry point.
        const bool throughStages = c.command == 599 || c.command == 522;
        // An item has to be greyed if it needs the companion library and that is not bound, and to
        // be available in the other cases. The comparison covers both directions.
        EXPECT_EQ((state & platform::MF_GRAYED) != 0,
                  throughStages && quorin::IsCompanionEntryBound("Quorin2TalvekStages") == 0);
        const quorin::StageHandlers& stage = quorin::HandlersOfStage(static_cast<quorin::Stage>(c.stage));
        // Entry commands may be served outside the stage's table, so for that stage the command's
        // availability is accepted instead.
        EXPECT_TRUE(stage.commands.count(c.command) != 0 || (c.stage == 1 && quorin::IsEntryStageCommandAvailable(c.command)));
        (void)platform::DestroyMenu(bar);
    }
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    struct Opened
    {
        quorin::Stage stage;
        int command;
        const char* caption; // its beginning (a survey without a scale is first asked for one)
    };
    // A named string that lives on: the cases below keep only a pointer to its characters, which a
    // temporary would have taken with it.
    static const std::string describeImages = quorin::FrenchText("Décrire des images");
    for (const Opened& opened : {Opened{quorin::Stage::Entry, 500, "Remplacer des valeurs"},
                                 Opened{quorin::Stage::Analysis, 521, "Modifier le bar"},
                                 Opened{quorin::Stage::Analysis, 58, describeImages.c_str()}})
    {
        const auto [stage, command, expected] = opened;
        SCOPED_TRACE(command);
        quorin::WorkStage() = static_cast<int>(stage);
        std::string caption;
        display.QueueStep([&caption] {
            const platform::HWND dialog = platform::GetActiveWindow();
            char text[256] = {};
            (void)platform::GetWindowText(dialog, text, static_cast<int>(sizeof text));
            caption = text;
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
        });
        // The command answers 1 although the dialog is cancelled: it was handled. The caption
        // tells whether it led to the right dialog.
        EXPECT_EQ(quorin::DispatchStageCommand(command), 1);
        EXPECT_EQ(display.PendingSteps(), 0u);
        EXPECT_EQ(caption.rfind(expected, 0), 0u) << caption;
    }
}

TEST_F(QuorinServicesTest, TheStartUpInstallsTheRecentFilesOfTheFileMenuAndTheWaitCursor)
{
    // As with the charts of the means, the casts check which implementation is installed and not
    // merely that there is one.
    EXPECT_NE(dynamic_cast<quorin::FileMenuRecentFiles*>(Service<quorin::RecentFilesMenu>::Find()), nullptr);
    EXPECT_NE(dynamic_cast<platform::WaitCursorIndicator*>(Service<BusyCursor>::Find()), nullptr);
}

// Ctrl+Alt+E (command 1790) opens the program's settings file in the editor.
TEST_F(QuorinServicesTest, CommandSeventeenNinetyEditsTheSettingsFile)
{
    // The command must be offered before it is run; both go through the common commands, which do
    // not depend on a stage.
    ASSERT_TRUE(quorin::IsCommandAvailable(1790));
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    std::string caption;
    display.QueueStep([&caption] {
        const platform::HWND dialog = platform::GetActiveWindow();
        char text[256] = {};
        (void)platform::GetWindowText(dialog, text, static_cast<int>(sizeof text));
        caption = text;
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(quorin::OnCommonCommand(1790), 1);
    EXPECT_EQ(display.PendingSteps(), 0u);
    EXPECT_EQ(caption, quorin::QuorinIni()) << "the editor names the file it edits";
}

// "Regrouper des modalités..." (57): the question chosen among the closed and
// scale ones, then its categories in their editor; cancelling the choice
// opens nothing and leaves the list filters as they were.
TEST_F(QuorinServicesTest, CommandFiftySevenEditsTheCategoriesOfTheChosenQuestion)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("regroup"));
    const quorin::SurveyDocument& doc = quorin::TheSurvey();
    // The choices are asked for with the same filter value as the one used by the cancelled call
    // at the end, so both speak of the same questions.
    const std::vector<int> offered = quorin::OneQuestionChoices(doc, 23);
    ASSERT_FALSE(offered.empty());
    for (int q : offered)
        EXPECT_TRUE(doc.Question(q).Type == 1 || doc.Question(q).Type == 2 || doc.Question(q).Type == 3 ||
                    doc.Question(q).Type == 5)
            << q;
    // Choosing a question changes for a while what the lists offer. This copy is compared at the
    // end to see that the lists were restored.
    const std::vector<int> combosBefore = quorin::ListedQuestions(doc, 1);
    quorin::WorkStage() = static_cast<int>(quorin::Stage::Analysis);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    int items = -1;
    std::string chooser;
    std::string editor;
    const auto caption = [] {
        char text[256] = {};
        (void)platform::GetWindowText(platform::GetActiveWindow(), text, static_cast<int>(sizeof text));
        return std::string(text);
    };
    // The first dialog is confirmed as it opens, so its first item is taken. Its number of items
    // is kept, as it must equal the number of questions offered.
    display.QueueStep([&] {
        const platform::HWND dialog = platform::GetActiveWindow();
        chooser = caption();
        items = static_cast<int>(platform::SendDlgItemMessage(dialog, quorin::OneQuestionCombo, platform::CB_GETCOUNT, 0, 0));
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    display.QueueStep([&] {
        editor = caption();
        (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(quorin::DispatchStageCommand(57), 1);
    EXPECT_EQ(display.PendingSteps(), 0u);
    EXPECT_NE(chooser.find("lectionner une variable"), std::string::npos) << chooser;
    EXPECT_EQ(items, static_cast<int>(offered.size()));
    const std::string name = doc.Question(offered.front()).Variable.Get();
    // The editor's title has to name the question, which links the choice in the first dialog to
    // what the second one edits.
    EXPECT_NE(editor.find(name), std::string::npos) << editor << " names the first question offered";
    // Cancelled: no question, and the combos list what they listed.
    display.QueueStep([] {
        (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    // Called directly, with another question proposed, so that -1 clearly means cancelled and not
    // the question proposed.
    EXPECT_EQ(quorin::ChooseOneQuestion(doc, offered.back(), 23), -1);
    EXPECT_EQ(display.PendingSteps(), 0u);
    EXPECT_EQ(quorin::ListedQuestions(doc, 1), combosBefore);
}

// "Etudier les textes..." (53) through the program: the workshop opens on the
// question chosen, again after it closed; the content analysis first asks
// the coding's target, then opens the workshop and its "Décrire" shows the
// coding panel on the observation.
TEST_F(QuorinServicesTest, StudyingTextsOpensTheWorkshopEachTimeAndTheContentAnalysisDescribes)
{
    ASSERT_NO_FATAL_FAILURE(OpenSampleSurvey("study"));
    const std::vector<int> texts = QuestionsWhere([](const auto& question) { return question.Type == 6; });
    ASSERT_FALSE(texts.empty());
    quorin::WorkStage() = static_cast<int>(quorin::Stage::Analysis);
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    display.SetStallLimit(5000);
    // Queues the answer to the "Etudier les textes" dialog: 41 and the kind of study are sent, so
    // they are handled before the posted IDOK closes the dialog.
    const auto choose = [&display](int kind)
    {
        display.QueueStep([kind] {
            const platform::HWND dialog = platform::GetActiveWindow();
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, 41, 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(kind), 0);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
    };
    // Runs the program's message step until the queue is empty, which carries out whatever the
    // commands have posted.
    const auto pump = [] {
        while (!platform::IsQueueEmpty())
            EXPECT_TRUE(quorin::RunMessageStep());
    };
    // Twice over, because a workshop that had not been closed properly would show at the second
    // opening. The messages are run before the closing, so none is left for a window that is gone.
    for (int round = 0; round < 2; round++)
    {
        SCOPED_TRACE(round);
        choose(24);
        EXPECT_EQ(quorin::DispatchStageCommand(53), 1);
        EXPECT_EQ(display.PendingSteps(), 0u);
        ASSERT_NE(quorin::TextWorkshopWindow(), nullptr);
        EXPECT_FALSE(quorin::Workshop().contentAnalysisMode);
        pump();
        Service<quorin::SurveyViews>::Get().CloseView(quorin::ViewKind::TextWorkshop);
        ASSERT_EQ(quorin::TextWorkshopWindow(), nullptr);
    }
    choose(21);
    // The next modal dialog's caption, then the button.
    const auto answer = [&display](std::string& caption, int button)
    {
        display.QueueStep([&caption, button] {
            char text[256] = {};
            (void)platform::GetWindowText(platform::GetActiveWindow(), text, sizeof text);
            caption = text;
            (void)platform::PostMessage(platform::GetActiveWindow(), platform::WM_COMMAND,
                                        static_cast<platform::WPARAM>(button), 0);
        });
    };
    std::string preparation;
    answer(preparation, platform::IDOK);
    // The panel opened on a new coding variable lets its themes be named first.
    std::string themes;
    answer(themes, platform::IDCANCEL);
    // Three steps are waiting, but the command uses two: the choice and the preparation. The third
    // belongs to the panel, which opens later.
    EXPECT_EQ(quorin::DispatchStageCommand(53), 1);
    EXPECT_EQ(preparation, quorin::FrenchText("Description / recodage d'observations"))
        << "the coding's target is asked first";
    ASSERT_NE(quorin::TextWorkshopWindow(), nullptr);
    EXPECT_TRUE(quorin::Workshop().contentAnalysisMode);
    EXPECT_EQ(quorin::CodingPanelWindow(), nullptr) << "Décrire is posted, not run inside the command";
    // The step left over is the proof that the panel has not opened yet. Running the messages
    // opens it, and the count then falls to 0.
    EXPECT_EQ(display.PendingSteps(), 1u);
    pump();
    EXPECT_EQ(display.PendingSteps(), 0u);
    EXPECT_EQ(themes.rfind(quorin::FrenchText("Modalités de réponse"), 0), 0u) << themes;
    EXPECT_NE(quorin::CodingPanelWindow(), nullptr) << "Décrire opened the coding panel";
    Service<quorin::SurveyViews>::Get().CloseView(quorin::ViewKind::TextWorkshop);
    // The panel belongs to the workshop's content analysis and has to close along with it.
    EXPECT_EQ(quorin::CodingPanelWindow(), nullptr);
    // The side panel's content analysis takes the same road: its target
    // refused, no workshop opens.
    std::string refused;
    answer(refused, platform::IDCANCEL);
    quorin::TextPanelServices().startContentAnalysis(texts[0]);
    EXPECT_EQ(display.PendingSteps(), 0u);
    // The same title as on the first road shows that the side panel asks the same question;
    // refused, it must leave no workshop behind.
    EXPECT_EQ(refused, preparation);
    EXPECT_EQ(quorin::TextWorkshopWindow(), nullptr);
    (void)quorin::CloseSurvey(quorin::TheSurvey());
}
