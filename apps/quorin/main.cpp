#include "apps/quorin/QuorinServices.h"

#include "analysis/shell/app/QuorinStartup.h"
#include "analysis/shell/app/TerminationRequest.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/DisplayChoice.h"

#include <cstdio>

int main(int argc, char** argv)
{
    quorin::WatchTerminationRequests(); // before any other thread exists
    platform::InitializeDisplay();
    if (!platform::RegisterStandardControls())
        std::fprintf(stderr, "quorin: the standard controls could not be registered\n");
    InstallQuorinServices();
    FillShellHandlers();
    (void)quorin::RunQuorin(quorin::JoinCommandLine(argc, argv));
    return 0;
}
