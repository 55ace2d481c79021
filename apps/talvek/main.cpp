#include "apps/talvek/ServerRoad.h"

#include "core/Service.h"
#include "dialogs/study/StudyDialogs.h"
#include "forms/dialogs/scanner/FormScannerRunner.h"
#include "forms/dialogs/FormWindowServices.h"
#include "forms/pages/InstallFormPages.h"
#include "forms/question/InputObject.h"
#include "forms/question/SetupPictogramSets.h"
#include "forms/qview/QuestionnaireOutlineService.h"
#include "import/NetSurveyFetch.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/charts/ChartLibrary.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/media/MediaObjectKinds.h"
#include "platform/media/GstMediaDevice.h"
#include "platform/sys/KnownFolders.h"
#include "script/ScriptServices.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/SheetList.h"
#include "sheets/groups/GroupCards.h"
#include "sheets/relations/RelationStatistics.h"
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
#include "SuiteResources.h"
#include "ui/draw/PlatformObjects.h"
#include "ui/sys/DesktopFileChooser.h"
#include "ui/sys/DesktopPrintDialog.h"
#include "ui/sys/MessageBoxPrompts.h"
#include "web/client/StudyUrlReader.h"
#include "web/publish/WebPublishing.h"
#include "web/study/StudyAdapter.h"

#include <string>
#include <vector>

namespace
{

// Every service that the libraries reach from above (core/Service.h), installed
// before anything else runs.
void InstallServices()
{
    // The fonts' handles and measures: labels, tables and charts are laid out with them.
    StartDrawingObjects(96);
    InstallScriptServices();
    static WaitWindowDisplay waitWindows;
    InstallWaitServices(&waitWindows);
    static MessageBoxPrompts prompts;
    Service<UserPrompts>::Install(&prompts);
    InstallUrlReader();
    InstallNetSurveyImporter();
    static platform::GstMediaDeviceFactory mediaDevices;
    Service<platform::MediaDeviceFactory>::Install(&mediaDevices);
    RegisterDrawnObjectKinds();
    RegisterMediaObjectKinds();
    RegisterQuestionObjectKinds();
    RegisterResultCardKinds();
    InstallSheetPartsFactory();
    InstallSheetObjectRoles();
    Service<RelationStatistics>::Install(&GetVariableCardStatistics());
    InstallGroupCardServices();
    resources::RegisterSuiteResources();
    static DesktopFileChooser files;
    Service<FileChooser>::Install(&files);
    static DesktopPrintDialog printing;
    Service<PrintDialog>::Install(&printing);
    static WindowHelpPageWriter help;
    help.SetQuestionNames(IsQuestionOfOpenStudy);
    Service<WindowHelpWriter>::Install(&help);
    static DesktopPageOpener pages;
    Service<PageOpener>::Install(&pages);
    InstallStudyServerServices();
    static ScannerProgramDataFiles dataFiles;
    Service<ProgramDataFiles>::Install(&dataFiles);
    InstallQuestionnaireOutline();
}

// The desktop's windows once the main frame exists.
void InstallDesktopServices(WinApp& app)
{
    static StudyDesktop* desktop = new StudyDesktop(app);
    Service<DesktopStudies>::Install(desktop);
    Service<DesktopContext>::Install(desktop);
    static DesktopDocumentShell documentShell(app);
    Service<DocumentShell>::Install(&documentShell);
    static ScriptBasicRunner scripts(app);
    Service<ScriptFileRunner>::Install(&scripts);
    InstallViewCursorPictures();
}

} // namespace

int main(int argc, char** argv)
{
    InstallServices();
    // A deployment that names a server root takes it as the program folder on both roads.
    platform::SetProgramFolder(ServerRootFolder());
    static Setup setup;
    InstallQuestionObjectServices(setup);
    InstallFormWindowServices(setup);
    InstallFormScannerRunner(setup);
    InstallPageWriterSettings(setup);
    InstallWebPublishing(setup);
    InstallFormPages(setup);
    InstallStudyDialogs(setup);
    WinApp app(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), setup);
    app.SetServerRoad(RunServerRoad);
    InstallDesktopServices(app);
    // The chart library of the Modules folder, bound once for both roads.
    LoadChartLibrary();
    const int result = app.Run();
    UnloadChartLibrary();
    StopDrawingObjects();
    return result;
}
