#include "apps/talvek/ServerRoad.h"
#include "script/ScriptServices.h"

int main()
{
    InstallScriptServices();
    return RunServerRoad();
}
