#include "apps/talvek/ServerRoad.h"
#include "apps/talvek/TalvekServices.h"

#include "objects/charts/ChartLibrary.h"
#include "platform/sys/KnownFolders.h"
#include "shell/app/CommandLine.h"
#include "shell/app/WinApp.h"
#include "shell/settings/Setup.h"
#include "ui/draw/PlatformObjects.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (AsksForUsage(arguments))
    {
        std::fputs(CommandLineUsage(), stdout);
        return 0;
    }
    WinApp::WatchTerminationRequests();
    InstallTalvekServices();
    // A deployment that names a server root takes it as the program folder on both roads.
    platform::SetProgramFolder(ServerRootFolder());
    static Setup setup;
    InstallTalvekSetupServices(setup);
    WinApp app(arguments, setup);
    app.SetServerRoad(RunServerRoad);
    InstallTalvekDesktopServices(app);
    // The chart library of the Modules folder, bound once for both roads.
    LoadChartLibrary();
    const int result = app.Run();
    UnloadChartLibrary();
    StopDrawingObjects();
    return result;
}
