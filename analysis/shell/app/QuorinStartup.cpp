/*
 * Runs the program from the single-instance check to the end of its message loop. RunQuorin offers
 * the command line to a running instance and ends if it is taken; otherwise it selects the
 * settings files, creates the drawing resources and makes the main window. StartupAfterMainWindow,
 * handed to the window's creation, then loads the settings, turns the command line into a start
 * request and acts on it. After the loop the resources are released and the instance channel is
 * closed.
 */
#include "analysis/shell/app/QuorinStartup.h"

#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ExitProgram.h"
#include "analysis/shell/app/MainProgramSettings.h"
#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/app/SingleInstance.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/menus/MenuBar.h"
#include "analysis/shell/panels/CustomisedMode.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/settings/StartupSettings.h"
#include "analysis/shell/texts/Languages.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <memory>

namespace quorin
{

namespace
{

// The channel lives to the end of the process: its destruction at exit stops the listening thread.
InstanceChannel& Channel()
{
    static InstanceChannel channel;
    return channel;
}

// Without an installed Quorin.ini the user's own is the one written.
void UseUserSettingsFile()
{
    std::error_code error;
    if (std::filesystem::exists(Paths().quorinIniPath, error))
        return;
    // The folder must exist before anything can write Quorin.ini into it; a folder already there
    // is left as it is.
    std::filesystem::create_directories(Paths().appDataFolder, error);
    Paths().quorinIniPath = Paths().appDataFolder + "/Quorin.ini";
}

void RunStartAction()
{
    StartRequest& start = Start();
    SurveyOperations& survey = Handlers().survey;
    // A data file named on the command line sets StartImportData, which matches neither branch, so
    // no start screen is run for it here.
    if (start.startAction == StartOpenSurvey && survey.openSurvey)
        (void)survey.openSurvey(start.surveyFileName);
    else if (start.startAction == StartNone && survey.runStartScreen)
        survey.runStartScreen();
    RunTelephoneRequests();
}

// The steps read and write Quorin.ini as one session: one read, one rewrite.
void StartupAfterMainWindow()
{
    {
        // The enclosing block ends the session before RunStartAction, so the survey or start
        // screen does not run inside it.
        IniSession session(QuorinIni());
        (void)InitApplication();
        LoadSettings();
        CreateDocumentFonts();
        SetUpMenus();
        ProcessCommandLine(Program().commandLine);
        (void)LoadWorkState();
        (void)session.Commit(); // a refused write is not reported
    }
    RunStartAction();
}

} // namespace

std::string JoinCommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (i > 1)
            line += ' ';
        // The arguments my survey.que and -stade2 become "my survey.que" -stade2, from which
        // ProcessCommandLine later takes the quoted part as the file name.
        line += argument.find(' ') != std::string::npos ? "\"" + argument + "\"" : argument;
    }
    return line;
}

StartOutcome RunQuorin(const std::string& commandLine)
{
    // This comes before any settings are touched, so a second start leaves them alone. A Failed
    // claim goes on like First, but StartListening then does nothing.
    if (Channel().Claim(InstanceSocketPath(), commandLine) == InstanceRole::Second)
        return StartOutcome::HandedOver;
    Program().commandLine = commandLine;
    SelectSettingsFiles(true);
    UseUserSettingsFile();
    ReadCustomisedModeNumber(); // once the settings files are known
    CreateLookResources(CustomisedMode() != 0);
    CreateInterfaceFonts();
    if (RegisterWindowClasses() == 0)
        return StartOutcome::NoClasses;
    {
        IniSession session(QuorinIni());
        (void)InitProgramInfo();
        (void)session.Commit();
    }
    WriteMainProgramSettings(ReadDeploymentSettings(), Program().versionText);
    MainState().productTitle = Program().productTitle;
    SaveWorkStateHook() = [] { SaveWorkState(); };
    CompanionExit() = [] {
        (void)Quorin2TalvekExit();
        UnloadCompanionBridge();
    };
    // The callback runs on the listening thread, so it must not touch windows itself and just
    // passes the text to QueueHandOver. Clients that connected since Claim wait in the socket's
    // backlog until this call, and each gives up after five seconds without an answer.
    Channel().StartListening([](const std::string& text) { QueueHandOver(text); });
    (void)LoadCompanionBridge();
    (void)Quorin2TalvekSetTitle(Program().productTitle);
    HostWindow() = Quorin2TalvekGetWindow();
    // The start-up goes on when the window cannot be made, as if it had been.
    (void)CreateMainWindow(HostWindow(), StartupAfterMainWindow);
    (void)Quorin2TalvekSetTitle(Program().productTitle);
    while (RunMessageStep())
    {
    }
    ReleaseResources();
    UnloadCompanionBridge();
    PublishLanguages();
    // Closing joins the listening thread, so no hand-over can arrive once this returns.
    Channel().Close();
    return StartOutcome::Ran;
}

} // namespace quorin
