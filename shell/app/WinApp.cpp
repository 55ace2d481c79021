#include "shell/app/WinApp.h"

#include "core/Service.h"
#include "core/ServerMode.h"
#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "platform/sys/FloatingPoint.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/TerminationRequests.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Display.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/app/DesktopServices.h"
#include "shell/app/ProgramShellValues.h"
#include "shell/app/ProgramValues.h"
#include "shell/frame/ChildWnd.h"
#include "shell/frame/FrameWnd.h"
#include "study/document/Document.h"
#include "study/document/StudyTemplate.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/DisplayChoice.h"
#include "platform/framework/DocumentTemplate.h"
#include "shell/settings/SettingsServices.h"
#include "ui/texts/Translation.h"
#include "shell/settings/Setup.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/sys/SettingsFiles.h"
#include "ui/sys/ShellServices.h"
#include "ui/sys/VersionInfo.h"
#include "ui/texts/StringID.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

using platform::UINT;

namespace
{

WinApp* currentWinApp = nullptr;

// The main frame, read by the termination watcher's thread.
std::atomic<platform::HWND> terminationTarget{nullptr};

// A folder this run may write into (an installed program's is not).
bool WinAppCanWriteFolder(const File& file)
{
    const std::string folder = ToNativePath(file.GetDirectory());
    return !folder.empty() && access(folder.c_str(), W_OK) == 0;
}

File WinAppSettingsFolderFile(const char* name)
{
    const std::string folder = platform::GetSettingsFolder();
    if (folder.empty())
        return File();
    return FromNativePath((folder + "/" + name).c_str());
}

constexpr int StageCommandOf(int stage)
{
    switch (stage)
    {
    case 0: return 35238;
    case 1: return 35236;
    case 4: return 35240;
    case 6: return 35239;
    default: return 0;
    }
}

} // namespace

WinApp::WinApp(std::vector<std::string> arguments, Setup& setup) : arguments(std::move(arguments)), setup(setup)
{
    currentWinApp = this;
    MapAppCommands();
}

WinApp::~WinApp()
{
    if (currentWinApp == this)
        currentWinApp = nullptr;
}

WinApp* WinApp::Current() { return currentWinApp; }

void WinApp::WatchTerminationRequests()
{
    // Without the watch the signal keeps its default action.
    (void)platform::WatchTerminationRequests([] {
        static std::atomic<bool> ending{false};
        const platform::HWND frame = terminationTarget.load();
        // Before the frame no study is open: nothing to close.
        if (frame == nullptr)
            std::_Exit(0);
        // A program that does not end on the first request (its loop no
        // longer runs) ends on the next one, or after a while, unsaved.
        if (ending.exchange(true))
            std::_Exit(1);
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::seconds(20));
            std::_Exit(1);
        }).detach();
        // A message box of the display does not read the queue: it ends as
        // with its cancel. The quit message then ends every modal loop as
        // cancelled, and the main loop last (see ExitInstance).
        if (platform::IsDisplayMessageBoxWaiting())
            platform::CancelDisplayMessageBox();
        (void)platform::PostMessage(frame, platform::WM_QUIT, 0, 0);
    });
}

bool WinApp::InitInstance()
{
    // This run's private temporary folder; its failure only costs the snapshots.
    (void)GetRunTempFolder();
    // The graphics library, the chart plug-in's binding, the DPI call, OLE,
    // COM and the control container have nothing to start here.
    InitUiToolkit("talvek.ini");
    SetApplicationNames();
    // Text the program draws itself is crisp, not smoothed, while it runs;
    // the setting is given back at exit.
    DisableFontSmoothing();
    commandLine = ParseCommandLine(arguments);
    ReadSettings();
    LoadProgramLists();
    serverMode = ReadSetting("Version", "Serveur", Variant(0)).ToInt() != 0;
    if (serverMode)
        return RunStudyServer();
    return StartDesktop(File(commandLine.scriptFile.c_str()));
}

void WinApp::ReadSettings()
{
    ProgramValues& values = GetProgramValues();
    values.allowedStages = commandLine.allowedStages;
    values.startStage = commandLine.startStage;
    values.viewNumber = commandLine.viewNumber;
    values.interactiveImport = commandLine.interactiveImport;
    values.recalculateOnOpen = commandLine.recalculateOnOpen;
    values.dataLanguage = commandLine.dataLanguage;
    catiMode = commandLine.cati;
    studyPath = File(commandLine.studyPath.c_str());
    if (!commandLine.IsReaderMode())
    {
        setup.Load();
        shareData = setup.GetFlagSetting("Fichiers", "Partage");
        values.interviewMode = commandLine.interview;
    }
    else
    {
        String study = studyPath;
        String stages = values.allowedStages.c_str();
        bool importEnabled = values.answersImportEnabled;
        setup.LoadForReader(commandLine.readerFile.c_str(), study, stages, values.startStage, importEnabled, shareData);
        studyPath = File(study);
        values.allowedStages = ToStdString(stages);
        values.answersImportEnabled = importEnabled;
        readerMode = true;
    }
    values.readerMode = readerMode;
    if (!commandLine.dataLanguage.empty())
        setup.commandLineLanguage = commandLine.dataLanguage.c_str();
    recentStudies.Assign(setup.recentFiles);
    InstallSettingsServices(setup);
    InstallPageSettingsServices(setup);
}

void WinApp::LoadProgramLists()
{
    stylesFile = !setup.stylesFile.IsEmpty() ? File(setup.stylesFile) : setup.FindLanguageFile("Styles.hys");
    // Optional until the style list and the scanner models land (sheets, forms).
    ProgramDataFiles* files = Service<ProgramDataFiles>::Find();
    if (files != nullptr)
        files->LoadStyleSheets(stylesFile);
    // A list saved into the settings folder (the program's was read-only) comes first.
    const File ownScanners = WinAppSettingsFolderFile("Scanners.txt");
    scannersFile = !ownScanners.IsEmpty() && ownScanners.Exists() ? ownScanners : setup.FindLanguageFile("Scanners.txt");
    if (files != nullptr)
        files->LoadScannerModels(scannersFile);
}

bool WinApp::RunStudyServer()
{
    SetServerMode(true);
    exitCode = serverRoad ? serverRoad() : 1;
    return false;
}

bool WinApp::IsDesktopDisplayUsable() const { return allowHeadless || !platform::GetDisplay().IsHeadless(); }

bool WinApp::StartDesktop(const File& scriptFile)
{
    // Sockets need no start-up here.
    if (readerMode && studyPath.IsEmpty())
        return false;
    if (!allowHeadless)
        (void)platform::InitializeDisplay();
    if (!IsDesktopDisplayUsable())
    {
        std::fprintf(stderr, "talvek : aucun écran n'est disponible (DISPLAY) et le mode serveur n'est pas activé "
                             "(clé Serveur de la section Version de %s).\n",
                     ToNativePath(GetMainSettingsFile()).c_str());
        exitCode = 78;
        return false;
    }
    // Before any window: a dialog whose control class is missing is not made at
    // all, and the stage dialog of a study named on the command line comes
    // before anything else would register them.
    if (!platform::RegisterStandardControls())
        std::fprintf(stderr, "talvek : les contrôles standard n'ont pas pu être enregistrés.\n");
    ProgramValues& values = GetProgramValues();
    values.dataLockMode = ComputeDataLockMode(values.allowedStages, shareData);
    if (GetDocumentTemplates().empty())
        AddDocumentTemplate(std::make_unique<platform::DocumentTemplate>(
            LoadStringID(32001).GetText(), [] { return std::make_unique<Document>(); },
            [] { return std::make_unique<ChildWnd>(); }, nullptr));
    // The study files read this run's lock and recalculation request.
    static std::unique_ptr<ProgramShellValues> shellValues;
    shellValues = std::make_unique<ProgramShellValues>(setup, values);
    Service<StudyShellValues>::Install(shellValues.get());
    frame = std::make_unique<FrameWnd>(setup, values);
    if (!frame->CreateFrame(GetApplicationName().GetText(), platform::WS_OVERLAPPEDWINDOW))
    {
        frame.reset();
        return false;
    }
    SetMainFrame(frame.get());
    terminationTarget = frame->FrameWindow::GetHandle();
    platform::ShowWindow(frame->FrameWindow::GetHandle(), platform::SW_SHOWMAXIMIZED);
    RefreshRecentMenus();
    frame->OnIdleUpdate();
    platform::UpdateWindow(frame->FrameWindow::GetHandle());
    String toOpen = commandLine.frameworkFile.c_str();
    if (toOpen.IsEmpty())
        toOpen = studyPath;
    if (!toOpen.IsEmpty())
        (void)OpenStudy(toOpen); // a failure is the document's to report
    else if (!scriptFile.IsEmpty())
    {
        // Optional on purpose: the shell's own tests run without a script engine.
        if (ScriptFileRunner* scripts = Service<ScriptFileRunner>::Find())
            scripts->RunFile(scriptFile);
    }
    return true;
}

bool WinApp::OnIdle(long count)
{
    if (!OnIdlePass())
        return false;
    return Application::OnIdle(count);
}

bool WinApp::OnIdlePass()
{
    // The start screen's choices run the pass again at once, in a loop.
    for (;;)
    {
        platform::MaskFloatingPointExceptions();
        if (frame)
            frame->OnIdleUpdate();
        if (quitPending && HandleQuit())
            return false;
        if (Service<DesktopStudies>::Get().GetOpenCount() == 0)
        {
            if (readerMode)
                quitPending = true;
            else if (ShowStartScreen())
            {
                // A window opened from the start screen gets its first paint.
                PumpWaitingMessages();
                continue;
            }
        }
        break;
    }
    OfferTips();
    RunPendingFormAction();
    Service<DesktopStudies>::Get().RefreshWindowTitles();
    return true;
}

bool WinApp::HandleQuit()
{
    if (Service<DesktopStudies>::Get().CloseAll())
    {
        DestroyFrame();
        return true;
    }
    quitPending = false;
    return false;
}

void WinApp::DestroyFrame()
{
    terminationTarget = nullptr;
    if (frame && platform::IsWindow(frame->FrameWindow::GetHandle()))
        frame->DestroyWindow();
    quitPending = false;
}

bool WinApp::ShowStartScreen()
{
    if (frame)
        frame->RecalcLayout();
    // Optional until the study dialogs land: without them no start screen shows.
    StartDialogs* dialogs = Service<StartDialogs>::Find();
    if (dialogs == nullptr)
        return false;
    String path;
    const int choice = dialogs->ShowStartScreen(showTipsAtStart, path);
    switch (choice)
    {
    case StartDialogs::Quit: quitPending = true; break;
    case StartDialogs::NewStudy: Service<DesktopStudies>::Get().NewStudy(); break;
    case StartDialogs::OpenStudy: OnFileOpen(); break;
    case StartDialogs::OpenRecent: (void)OpenStudy(path); break;
    default: return false;
    }
    return true;
}

void WinApp::OfferTips()
{
    if (!showTipsAtStart || Service<DesktopStudies>::Get().GetOpenCount() == 0)
        return;
    const std::string& stages = GetProgramValues().allowedStages;
    StartDialogs* dialogs = Service<StartDialogs>::Find();
    if (dialogs != nullptr && !IsServerMode() && (IsStageInList(stages, 1) || IsStageInList(stages, 4)))
        dialogs->ShowTipsAtStartup();
    showTipsAtStart = false;
}

void WinApp::RequestFormAction(int action, int stage, bool scannerForm)
{
    pendingFormAction = action;
    returnStage = stage;
    scannerFormRequested = scannerForm;
}

void WinApp::RunFormAction(int action)
{
    FormActions& forms = *Service<FormActions>::Find();
    if (action == 2)
    {
        if (!scannerFormRequested || !forms.IsScannerForm())
            forms.ShowAppendForm();
        else if (forms.BindOpticalReader(setup.GetModuleFile("Lumeth")))
        {
            forms.ShowScannerForm();
            forms.UnbindOpticalReader();
        }
        else
            ShowError(LoadStringID(34095));
    }
    else if (action == 3)
    {
        String key;
        if (!forms.HasKeyAccess())
            forms.ShowModifyForm();
        else if (forms.AskKey(key))
        {
            const int record = forms.FindRecordByKey(key);
            if (record < 0)
                ShowError(LoadStringID(33701));
            else
                forms.ShowRecordForm(record);
        }
    }
    else if (action == 5)
        forms.ShowSheetDialog(32883);
}

void WinApp::RunPendingFormAction()
{
    if (pendingFormAction == 0)
        return;
    const int action = pendingFormAction;
    pendingFormAction = 0;
    // Optional until the data-entry forms land: the request is dropped.
    FormActions* found = Service<FormActions>::Find();
    if (found == nullptr)
        return;
    RunFormAction(action);
    FormActions& forms = *found;
    if (CountStagesInList(GetProgramValues().allowedStages) == 1 && forms.CloseSheetStudy())
        quitPending = true;
    else if (quitPending)
    {
        if (Service<DesktopStudies>::Get().CloseAll())
            DestroyFrame();
        else
            quitPending = false;
    }
    else if (const int command = StageCommandOf(returnStage))
        forms.RunStageCommand(command);
}

void WinApp::AddToRecentFileList(const String& path)
{
    const File file(path);
    setup.SetSetting("Fichiers", "Documents", file.GetDirectory());
    recentStudies.Add(path);
    RefreshRecentMenus();
}

bool WinApp::OpenStudy(const String& path)
{
    if (!Service<DesktopStudies>::Get().OpenStudy(path))
        return false;
    // A questionnaire opens the study beside it: that study is what comes back.
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(ToNativePath(GetStudyPathFor(File(path))), failed);
    AddToRecentFileList(failed ? path : FromNativePath(absolute.lexically_normal().c_str()));
    return true;
}

void WinApp::RefreshRecentMenus()
{
    if (!frame)
        return;
    // The placeholder stands in the file popup of each menu bar that has one.
    for (platform::HMENU menu : {frame->GetFrameMenu(), frame->GetMainMenu(), frame->GetFormMenu()})
        if (menu != nullptr)
            for (int i = 0; i < platform::GetMenuItemCount(menu); ++i)
                if (platform::HMENU popup = platform::GetSubMenu(menu, i))
                    (void)UpdateRecentStudiesMenu(popup, recentStudies.Get());
}

void WinApp::OnFileOpen()
{
    File folder(setup.GetSetting("Fichiers", "Documents"));
    const File chosen = AskOpenFileName(34348, 33968, folder.IsEmpty() ? nullptr : &folder);
    if (!chosen.IsEmpty())
        (void)OpenStudy(chosen);
}

void WinApp::OnCloseStudy(UINT id) { (void)Service<DesktopStudies>::Get().CloseStudy(static_cast<int>(id) - 35077); }

void WinApp::OnOpenRecentStudy(UINT id)
{
    const size_t index = static_cast<size_t>(id - FirstRecentStudyCommand);
    if (index < recentStudies.Get().size())
        (void)OpenStudy(String(recentStudies.Get()[index]));
}

void WinApp::MapAppCommands()
{
    MapCommand(57664, [] {
        if (StartDialogs* dialogs = Service<StartDialogs>::Find())
            dialogs->ShowAbout();
    });
    MapCommand(35127, [] {
        if (StartDialogs* dialogs = Service<StartDialogs>::Find())
            dialogs->ShowTips();
    });
    const std::pair<UINT, const char*> pages[] = {{57666, "Aide.htm"}, {35126, "Accel.htm"}, {35125, "Site.htm"}};
    for (const auto& [id, page] : pages)
    {
        const String name = page;
        // A page that is not installed is said to be missing.
        MapCommand(id, [this, name] {
            const File file = setup.FindLanguageFile(name);
            if (file.Exists())
            {
                Service<PageOpener>::Get().Open(file);
                return;
            }
            String text = Literal("La page d'aide %s est introuvable : l'aide n'est pas installée avec le programme.");
            (void)TranslateText(text);
            (void)ShowInformation(text.Format1(name));
        });
    }
    MapCommand(57601, [this] { OnFileOpen(); });
    MapCommand(57600, [] { Service<DesktopStudies>::Get().NewStudy(); });
    for (UINT id : {57665u, 33197u, 33213u, 33294u})
        MapCommand(id, [this] { Exit(); });
    MapCommandRange(35077, 35092, [this](UINT id) { OnCloseStudy(id); });
    MapCommandRange(35095, 35097, [this](UINT id) { OnOpenRecentStudy(id); });
    MapCommand(FirstRecentStudyCommand, [this] { OnOpenRecentStudy(FirstRecentStudyCommand); });
    // The placeholder of an empty list is a greyed "...": it opens nothing.
    MapUpdate(FirstRecentStudyCommand, [this](platform::CommandState& s) { s.Enable(!recentStudies.IsEmpty()); });
    auto fileCommands = [this](platform::CommandState& s) {
        bool enable = !readerMode;
        if (s.GetId() == 57600 && GetProgramValues().interviewMode)
            enable = false;
        s.Enable(enable);
    };
    for (UINT id : {57600u, 57601u, 57602u, 57604u})
        MapUpdate(id, fileCommands);
    for (UINT id = 35077; id <= 35092; ++id)
        MapUpdate(id, fileCommands);
}

int WinApp::ExitInstance()
{
    // A termination request left the loops with the studies open: they close
    // unsaved (the document asks nothing then), which removes their locks.
    if (platform::IsTerminationRequested())
    {
        terminationTarget = nullptr;
        (void)Service<DesktopStudies>::Get().CloseAll();
        DestroyFrame();
    }
    if (!readerMode && !serverMode)
        SaveProgramLists();
    if (ProgramDataFiles* files = Service<ProgramDataFiles>::Find())
        files->FreeStyleSheets();
    CleanTempFiles();
    RestoreFontSmoothing();
    return exitCode;
}

void WinApp::SaveProgramLists()
{
    setup.recentFiles = recentStudies.Get();
    ProgramDataFiles* found = Service<ProgramDataFiles>::Find();
    if (found == nullptr)
    {
        (void)setup.Save();
        return;
    }
    ProgramDataFiles& files = *found;
    if (!stylesFile.IsEmpty() && stylesFile.Exists() && files.HasStyleSheets())
    {
        // An installed program's folder is read-only: the user's copy then
        // goes to the settings folder and the setting names it.
        File target = stylesFile;
        if (!WinAppCanWriteFolder(target))
            target = WinAppSettingsFolderFile("Styles.hys");
        if (!target.IsEmpty() && files.SaveStyleSheets(target) && !(target == stylesFile))
            setup.stylesFile = target;
    }
    File scanners = scannersFile;
    if (scanners.IsEmpty() || !WinAppCanWriteFolder(scanners))
        scanners = WinAppSettingsFolderFile("Scanners.txt");
    if (!scanners.IsEmpty())
        (void)files.SaveScannerModels(scanners);
    (void)setup.Save();
}
