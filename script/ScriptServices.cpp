#include "script/ScriptServices.h"

#include "script/Basic.h"

void InstallScriptServices()
{
    Basic::InitializeTables();
}
