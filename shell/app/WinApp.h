#pragma once

#include "core/io/File.h"
#include "platform/framework/Application.h"
#include "shell/app/CommandLine.h"
#include "shell/app/RecentStudies.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FrameWnd;
class Setup;

// The study program's application object: start-up (the settings, the
// program's lists, then the study server or the desktop), the idle pass, the
// application's own commands and exit. Made by main; one per run.
class WinApp : public platform::Application
{
public:
    // arguments: without the program name. The settings object outlives the application.
    WinApp(std::vector<std::string> arguments, Setup& setup);
    ~WinApp() override;

    static WinApp* Current();
    // SIGTERM ends the desktop program through its exit, saving nothing that
    // the user has not saved, with status 0; the server road's own stop takes
    // over the signal when it runs.
    static void WatchTerminationRequests();

    // The server road, installed by the program (it lies above the shell);
    // returns the process exit code.
    using ServerRoad = std::function<int()>;
    void SetServerRoad(ServerRoad road) { serverRoad = std::move(road); }
    // Tests drive the desktop on the headless display; a real run without a
    // display ends with a message instead.
    void SetAllowHeadless(bool allow) { allowHeadless = allow; }

    bool InitInstance() override;
    bool StartDesktop(const File& scriptFile);
    // Always false: the program ends when the server stops.
    bool RunStudyServer();
    bool OnIdle(long count) override;
    int ExitInstance() override;

    // The framework's hook after a study opened or saved under a name.
    void AddToRecentFileList(const String& path);
    // Opens a study as the user asked for it; one that opens goes to the head
    // of the recent studies (under its absolute path).
    bool OpenStudy(const String& path);
    void OnFileOpen();
    void OnCloseStudy(platform::UINT id);
    void OnOpenRecentStudy(platform::UINT id);
    // The stage switch of a study: the entry dialog opens at the next idle pass.
    void RequestFormAction(int action, int stage, bool scannerForm);

    FrameWnd* GetFrame() const { return frame.get(); }
    const CommandLine& GetCommandLine() const { return commandLine; }
    int GetProcessExitCode() const { return exitCode; }
    bool IsServerMode() const { return serverMode; }
    // The settings file's folder was found at start-up (for the exit's fallbacks).
    const File& GetStylesFile() const { return stylesFile; }
    const File& GetScannersFile() const { return scannersFile; }

    RecentStudies recentStudies;
    File studyPath;
    bool readerMode = false;
    bool shareData = true;
    bool catiMode = false;
    bool showTipsAtStart = true;
    int pendingFormAction = 0;
    int returnStage = 0;
    bool scannerFormRequested = false;
    bool quitPending = false;

private:
    void ReadSettings();
    void LoadProgramLists();
    bool OnIdlePass();
    bool HandleQuit();
    bool ShowStartScreen();
    void OfferTips();
    void RunPendingFormAction();
    void RunFormAction(int action);
    void SaveProgramLists();
    void DestroyFrame();
    // The recent-study items of every menu bar.
    void RefreshRecentMenus();
    void MapAppCommands();
    bool IsDesktopDisplayUsable() const;

    std::vector<std::string> arguments;
    Setup& setup;
    CommandLine commandLine;
    ServerRoad serverRoad;
    bool allowHeadless = false;
    bool serverMode = false;
    File stylesFile;
    File scannersFile;
    std::unique_ptr<FrameWnd> frame;
};
