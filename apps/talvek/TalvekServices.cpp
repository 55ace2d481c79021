/*
 * Wires the study application together in three stages: services that take no settings, services
 * handed a Setup, and desktop services bound to a WinApp. The program's main calls them in that
 * order, because the Setup and then the WinApp are made between the stages. Libraries reach the
 * implementations through Service<T>, which is given only an address, so the objects registered
 * here are held in function-local statics that live on after the installing call returns.
 */
#include "apps/talvek/TalvekServices.h"

#include "apps/talvek/ServerRoad.h"

#include "core/Service.h"
#include "dialogs/study/StudyDialogs.h"
#include "forms/dialogs/scanner/FormScannerRunner.h"
#include "forms/dialogs/FormWindowServices.h"
#include "forms/pages/InstallFormPages.h"
#include "forms/question/InputObject.h"
#include "forms/question/SetupPictogramSets.h"
#include "forms/qview/QuestionnaireOutlineService.h"
#include "forms/StudyContents.h"
#include "import/NetSurveyFetch.h"
#include "objects/charts/ChartLibrary.h"
#include "platform/media/GstMediaDevice.h"
#include "platform/sys/KnownFolders.h"
#include "script/ScriptServices.h"
#include "sheets/SheetList.h"
#include "shell/app/DesktopDocumentShell.h"
#include "forms/scanner/ScannerProgramDataFiles.h"
#include "shell/app/StudyDesktop.h"
#include "shell/app/WinApp.h"
#include "shell/dialogs/WaitWindows.h"
#include "shell/help/WindowHelpPage.h"
#include "shell/settings/PageWriterSettingsSetup.h"
#include "shell/settings/Setup.h"
#include "shell/util/WaitServices.h"
#include "shell/view/edit/ViewCursors.h"
#include "shell/view/ViewPrint.h"
#include "SuiteResources.h"
#include "ui/sys/DesktopFileChooser.h"
#include "ui/sys/DesktopPrintDialog.h"
#include "ui/sys/MessageBoxPrompts.h"
#include "web/client/StudyUrlReader.h"
#include "web/publish/WebPublishing.h"
#include "web/study/StudyAdapter.h"

#include <memory>

void InstallTalvekServices()
{
    InstallScriptServices();
    // Static, as are the other objects registered below: an automatic object would die at the end
    // of this function while its address stayed registered. A second call constructs nothing new
    // and registers the same objects again.
    static WaitWindowDisplay waitWindows;
    InstallWaitServices(&waitWindows);
    static MessageBoxPrompts prompts;
    Service<UserPrompts>::Install(&prompts);
    InstallUrlReader();
    InstallNetSurveyImporter();
    static platform::GstMediaDeviceFactory mediaDevices;
    Service<platform::MediaDeviceFactory>::Install(&mediaDevices);
    InstallStudyContents();
    resources::RegisterSuiteResources();
    static DesktopFileChooser files;
    Service<FileChooser>::Install(&files);
    static DesktopPrintDialog printing;
    Service<PrintDialog>::Install(&printing);
    // The reports' views, printed as one job.
    InstallReportSheetPrinter();
    static WindowHelpPageWriter help;
    // Set before the writer is registered, so that no caller can reach it without its question
    // lookup.
    help.SetQuestionNames(IsQuestionOfOpenStudy);
    Service<WindowHelpWriter>::Install(&help);
    static DesktopPageOpener pages;
    Service<PageOpener>::Install(&pages);
    InstallStudyServerServices();
    static ScannerProgramDataFiles dataFiles;
    Service<ProgramDataFiles>::Install(&dataFiles);
    InstallQuestionnaireOutline();
}

void InstallTalvekDesktopServices(WinApp& app)
{
    // Made again for each application object (a test may start several in
    // turn); the program's own lives until the process ends.
    static std::unique_ptr<StudyDesktop> desktop;
    static std::unique_ptr<DesktopDocumentShell> documentShell;
    static std::unique_ptr<ScriptBasicRunner> scripts;
    // The assignment builds the new object first and then destroys the previous one. The old
    // address stays registered until the Install calls below replace it, so nothing may ask for
    // these services in between; the same goes for the two objects after it.
    desktop = std::make_unique<StudyDesktop>(app);
    // One object answers both interfaces, so the two registrations have to be renewed together.
    Service<DesktopStudies>::Install(desktop.get());
    Service<DesktopContext>::Install(desktop.get());
    documentShell = std::make_unique<DesktopDocumentShell>(app);
    Service<DocumentShell>::Install(documentShell.get());
    scripts = std::make_unique<ScriptBasicRunner>(app);
    Service<ScriptFileRunner>::Install(scripts.get());
    InstallViewCursorPictures();
}

// Every installer receives the same Setup by reference; main passes a static one, which outlives
// its WinApp. RunServerRoad makes and loads a separate Setup.
void InstallTalvekSetupServices(Setup& setup)
{
    InstallQuestionObjectServices(setup);
    InstallFormWindowServices(setup);
    InstallFormScannerRunner(setup);
    InstallPageWriterSettings(setup);
    InstallWebPublishing(setup);
    InstallFormPages(setup);
    InstallStudyDialogs(setup);
}
