#include "apps/talvek/ServerRoad.h"

#include "script/ScriptServices.h"
#include "web/client/StudyUrlReader.h"

namespace
{

// Every service that the libraries reach from above (core/Service.h), installed
// before anything else runs.
void InstallServices()
{
    InstallScriptServices();
    InstallUrlReader();
}

} // namespace

int main()
{
    InstallServices();
    return RunServerRoad();
}
