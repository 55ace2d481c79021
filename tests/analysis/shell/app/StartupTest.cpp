/*
 * Runs the whole program start, message loop included, and checks what it opens and how it ends.
 * RunQuorin returns only after the loop has quit, so each test installs a callback that posts the
 * closing message from inside the run. Results are then read from the recorded exit codes, the
 * settings folder and the global program state.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ExitProgram.h"
#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/app/QuorinStartup.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/settings/Settings.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

#include <filesystem>

namespace
{

class StartupTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        const std::string runtime = Path("runtime");
        std::filesystem::create_directories(runtime);
        // The XDG rules require the runtime directory to be accessible to its owner alone.
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        quorin::Start() = quorin::StartRequest();
        quorin::CurrentSettings().frozen = false;
        // Stands in for the real end of the process: it keeps the exit code and posts the quit
        // message, so that the loop ends and control comes back to the test.
        quorin::ProcessEnd() = [this](int code) {
            exitCodes.push_back(code);
            platform::PostQuitMessage(0);
        };
    }
    void TearDown() override
    {
        unsetenv("XDG_RUNTIME_DIR");
        AppFixture::TearDown();
    }
};

TEST_F(StartupTest, StartScreenThenQuitLeavesTheSettings)
{
    int startScreens = 0;
    quorin::Handlers().survey.runStartScreen = [&startScreens] {
        // The start screen closed with "Quitter".
        if (++startScreens == 1)
            (void)platform::PostMessage(quorin::MainWindow(), platform::WM_COMMAND, 9, 0);
    };
    EXPECT_EQ(quorin::RunQuorin(""), quorin::StartOutcome::Ran);
    EXPECT_GE(startScreens, 1);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_TRUE(std::filesystem::exists(settingsFolder + "/Quorin.ini"));
    EXPECT_EQ(quorin::Program().productTitle, "Le Quorin");
    // Without a companion library the main window has no host.
    EXPECT_EQ(quorin::HostWindow(), nullptr);
    // The window pointer is global and would otherwise carry over into the next test.
    quorin::MainWindow() = nullptr;
}

TEST_F(StartupTest, CommandLineSurveyIsOpenedInsteadOfTheStartScreen)
{
    const std::string questionnaire = WriteFile("s/enq.que", "Q");
    WriteFile("s/enq.rep", "R");
    int startScreens = 0;
    std::vector<std::string> opened;
    quorin::Handlers().survey.runStartScreen = [&startScreens] { ++startScreens; };
    // Answers true as soon as openSurvey has recorded a path, so the start sequence sees a
    // consistent state after opening.
    quorin::Handlers().survey.isSurveyOpen = [&opened] { return !opened.empty(); };
    quorin::Handlers().survey.openSurvey = [&opened](const std::string& path) {
        opened.push_back(path);
        (void)platform::PostMessage(quorin::MainWindow(), platform::WM_CLOSE, 0, 0);
        return 1;
    };
    // The line names the .rep file, yet the path handed to openSurvey is the .que beside it, and
    // "-stade3" arrives as stage 30.
    EXPECT_EQ(quorin::RunQuorin(" -stade3 " + Path("s/enq.rep")), quorin::StartOutcome::Ran);
    EXPECT_EQ(opened, std::vector<std::string>{questionnaire});
    EXPECT_EQ(quorin::Start().requestedStage, 30);
    EXPECT_EQ(startScreens, 0);
    quorin::MainWindow() = nullptr;
}

} // namespace
