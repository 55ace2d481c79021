/*
 * Brings the shell's process-wide state to a known start before each test and undoes it
 * afterwards. Tests steer the shell through the handler table and read back what it did from calls
 * and exitCodes. The recorders hold a pointer to the fixture, so TearDown has to replace them
 * while the fixture still exists.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/ExitProgram.h"
#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "platform/win/Windows.h"

void AppFixture::SetUp()
{
    HeadlessShellFixture::SetUp();
    quorin::Handlers() = quorin::ShellHandlers();
    quorin::WorkStage() = -1;
    quorin::MainState() = quorin::MainWindowState();
    quorin::ResetExitState();
    quorin::ProcessEnd() = [this](int code) { exitCodes.push_back(code); };
    quorin::CompanionExit() = nullptr;
    quorin::SaveWorkStateHook() = nullptr;
    // Saving every setting at each exit is not what these tests look at.
    quorin::CurrentSettings().frozen = true;
    // A fatal failure here keeps the test body from running without its window classes.
    ASSERT_EQ(quorin::RegisterWindowClasses(), 1);
}

void AppFixture::TearDown()
{
    if (quorin::MainWindow() != nullptr && platform::IsWindow(quorin::MainWindow()))
    {
        // The exit that destruction runs has been recorded already or is not wanted here.
        quorin::Handlers() = quorin::ShellHandlers();
        // The window goes while ProcessEnd still records: with std::exit already back in place, an
        // exit run by the destruction would end the whole test program.
        platform::DestroyWindow(quorin::MainWindow());
    }
    quorin::MainWindow() = nullptr;
    quorin::Handlers() = quorin::ShellHandlers();
    quorin::ProcessEnd() = [](int code) { std::exit(code); };
    quorin::ResetExitState();
    HeadlessShellFixture::TearDown();
}

void AppFixture::RecordSurveyOperations()
{
    quorin::SurveyOperations& survey = quorin::Handlers().survey;
    survey.closeSurvey = [this] {
        calls.push_back("CloseSurvey");
        // Read at the time of the call, so a test can change closeAnswer after the recorders are
        // installed.
        return closeAnswer;
    };
    survey.openSurvey = [this](const std::string& path) {
        calls.push_back("OpenSurvey " + path);
        return 1;
    };
}

platform::HWND AppFixture::CreateMain()
{
    EXPECT_EQ(quorin::CreateMainWindow(nullptr, nullptr), 1);
    return quorin::MainWindow();
}

void AppFixture::WriteQuorinIni(const std::string& section, const std::string& key, const std::string& value)
{
    (void)quorin::WriteIniString(section.c_str(), key.c_str(), value.c_str(), quorin::QuorinIni());
}
