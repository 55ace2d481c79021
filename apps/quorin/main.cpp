#include "apps/quorin/QuorinServices.h"

#include "analysis/shell/app/ProgramArguments.h"
#include "analysis/shell/app/QuorinStartup.h"
#include "analysis/shell/app/TerminationRequest.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/DisplayChoice.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (quorin::AsksForUsage(arguments))
    {
        std::fputs(quorin::UsageText().c_str(), stdout);
        return 0;
    }
    quorin::WatchTerminationRequests(); // before any other thread exists
    // Without a display only a survey named here can be worked on (its
    // windows then live on the headless display); the start screen would
    // wait for a user who cannot see it.
    if (platform::InitializeDisplay().IsHeadless() && !quorin::NamesFileToOpen(arguments))
    {
        std::fputs("quorin : aucun écran n'est disponible (DISPLAY absent ou injoignable) et aucune enquête à ouvrir "
                   "n'a été nommée.\n",
                   stderr);
        return 2;
    }
    if (!platform::RegisterStandardControls())
        std::fputs("quorin : les contrôles standard n'ont pas pu être enregistrés.\n", stderr);
    InstallQuorinServices();
    FillShellHandlers();
    (void)quorin::RunQuorin(quorin::JoinCommandLine(argc, argv));
    return 0;
}
