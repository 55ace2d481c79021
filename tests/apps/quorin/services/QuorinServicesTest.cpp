#include "apps/quorin/QuorinServices.h"

#include "analysis/document/DocumentHooks.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/SurveyOpeningServices.h"
#include "analysis/document/Selection.h"
#include "analysis/document/exchange/ProfileEditor.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/dialogs/FullScreen.h"
#include "analysis/shell/dialogs/OptionsDialog.h"
#include "analysis/shell/panels/Stages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/ResultTransfer.h"
#include "analysis/tabulation/ResultsBrowser.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"
#include "platform/win/WinConstants.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{

// The program's services and handler tables installed once, over a private
// settings folder on the headless display.
class QuorinServicesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorin-services-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/program");
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("HOME", root.c_str(), 1);
        platform::SetProgramFolder(root + "/program");
        quorin::ShellPaths& paths = quorin::Paths();
        paths.programFolder = root + "/program";
        paths.appDataFolder = root + "/config/Quorin";
        paths.quorinIniPath = root + "/Quorin.ini";
        paths.talvekIniPath = root + "/Talvek.ini";
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        quorin::RegisterQuorinBundle();
        InstallQuorinServices();
        FillShellHandlers();
    }
    static void TearDownTestSuite()
    {
        platform::SetProgramFolder("");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void SetUp() override
    {
        quorin::WorkStage() = -1;
        quorin::SurveyDocument& doc = quorin::TheSurvey();
        doc.surveyOpen = true;
        doc.surveyFileName = root + "/enq.que";
        doc.observationCount = 0;
    }
    void TearDown() override
    {
        quorin::WorkStage() = -1;
        quorin::TheSurvey().surveyOpen = false;
        quorin::TheSurvey().surveyFileName.clear();
    }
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
    Service<quorin::SurveyOpeningServices>::Get().SwitchToStage(10);
    Service<quorin::SurveyOpeningServices>::Get().SwitchToStage(30);
    EXPECT_EQ(quorin::WorkStage(), 0);
}

TEST_F(QuorinServicesTest, TheStartUpAnswersTheShellsQuestionsAboutTheOpenSurvey)
{
    const quorin::CompanionHooks& companions = quorin::Companions();
    ASSERT_TRUE(companions.isOffHomeView);
    ASSERT_TRUE(companions.questionSelection);
    quorin::WorkStage() = 2;
    EXPECT_FALSE(companions.isOffHomeView()); // no view of the tabulation is open
    EXPECT_TRUE(companions.questionSelection().empty()); // no result table
    quorin::TheSurvey().questionnaire.StadePanneau = 10;
    ASSERT_TRUE(quorin::StageServices().surveyStageCode);
    EXPECT_EQ(quorin::StageServices().surveyStageCode(), 10);
    quorin::TheSurvey().questionnaire.StadePanneau = 0;
}

TEST_F(QuorinServicesTest, TheViewRefreshesAreInstalledAndDoNothingWithoutAView)
{
    const quorin::OptionsHooks& options = quorin::OptionsServices();
    const quorin::DisplayHooks& display = quorin::DisplayServices();
    ASSERT_TRUE(options.refreshActiveView);
    ASSERT_TRUE(options.recomputeForDecimals);
    ASSERT_TRUE(display.refreshActiveView);
    ASSERT_TRUE(display.applyDisplaySettings);
    ASSERT_TRUE(quorin::FullScreenServices().resultPane);
    quorin::WorkStage() = 2;
    options.refreshActiveView();
    options.recomputeForDecimals();
    display.applyDisplaySettings();
    EXPECT_EQ(quorin::FullScreenServices().resultPane(nullptr), nullptr);
    // Full screen with no view shows nothing.
    EXPECT_EQ(quorin::ShowFullScreen(), 0);
    // The default options ask for the elements to transfer again.
    quorin::UseTransferChoicesAutomatically() = true;
    quorin::RestoreDefaultOptions();
    EXPECT_FALSE(quorin::UseTransferChoicesAutomatically());
}

TEST_F(QuorinServicesTest, TheAutomaticAnalysisWindowIsAViewOfTheDocumentAndTheShell)
{
    quorin::SurveyViews& views = Service<quorin::SurveyViews>::Get();
    EXPECT_FALSE(views.IsViewOpen(quorin::ViewKind::AutomaticAnalysis));
    const platform::HWND browser = quorin::OpenResultsBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(views.IsViewOpen(quorin::ViewKind::AutomaticAnalysis));
    EXPECT_FALSE(views.IsViewOpen(quorin::ViewKind::Analysis));
    quorin::WorkStage() = 2;
    EXPECT_TRUE(quorin::Companions().isOffHomeView());
    EXPECT_EQ(quorin::FullScreenServices().resultPane(browser), quorin::ResultsBrowserView());
    // New fonts make the results window again; a refresh leaves it open.
    quorin::DisplayServices().applyDisplaySettings();
    ASSERT_NE(quorin::ResultsBrowser(), nullptr);
    quorin::OptionsServices().refreshActiveView();
    EXPECT_NE(quorin::ResultsBrowser(), nullptr);
    views.CloseView(quorin::ViewKind::AutomaticAnalysis);
    EXPECT_EQ(quorin::ResultsBrowser(), nullptr);
    EXPECT_FALSE(views.IsViewOpen(quorin::ViewKind::AutomaticAnalysis));
    EXPECT_FALSE(quorin::Companions().isOffHomeView());
}

TEST_F(QuorinServicesTest, TheQuestionnaireStageHasTheCommandsThatNeedNoQuestionnaireView)
{
    const std::map<int, quorin::CommandHandler>& commands = quorin::Handlers().questionnaire.commands;
    for (const int command : {7, 8, 399, 40})
    {
        SCOPED_TRACE(command);
        const auto found = commands.find(command);
        ASSERT_NE(found, commands.end());
        EXPECT_TRUE(static_cast<bool>(found->second));
    }
    // The designer's own commands stay with the designer.
    EXPECT_EQ(commands.count(32), 0u);
    EXPECT_FALSE(quorin::Handlers().questionnaire.command);
}

TEST_F(QuorinServicesTest, TheStartUpInstallsTheConditionEditorThatThePanelSelectionCalls)
{
    quorin::ObservationProfileEditor* editor = Service<quorin::ObservationProfileEditor>::Find();
    ASSERT_NE(editor, nullptr);
    quorin::SurveyDocument panel;
    panel.selection.strata.push_back(std::make_unique<FilterRecord>());
    panel.selection.strata.back()->conditions.resize(1);
    quorin::ResetCondition(panel.selection.strata.back()->conditions[0]);
    std::string caption;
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

} // namespace
