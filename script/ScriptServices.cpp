#include "script/ScriptServices.h"

#include "core/Service.h"
#include "script/QuorinBasic.h"
#include "script/StudyScriptHooks.h"

void InstallScriptServices()
{
    // Never destroyed: workers may still evaluate conditions while the process exits.
    static auto* formulas = new StudyFormulaEngine();
    QuorinBasic::InitializeTables();
    Service<FormulaEngine>::Install(formulas);
    Service<ScriptHooks>::Install(&GetStudyScriptHooks());
}
