#include "apps/talvek/ServerRoad.h"

#include "script/ScriptServices.h"
#include "shell/util/WaitServices.h"

namespace
{

// Every service that the libraries reach from above (core/Service.h), installed
// before anything else runs.
void InstallServices()
{
    InstallScriptServices();
    InstallWaitServices();
}

} // namespace

int main()
{
    InstallServices();
    return RunServerRoad();
}
