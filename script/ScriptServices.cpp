#include "script/ScriptServices.h"

#include "script/QuorinBasic.h"
#include "script/StudyScriptHooks.h"

void InstallScriptServices()
{
    // Never destroyed: workers may still evaluate conditions while the process exits.
    static const auto* matching = new ScriptPatternMatching();
    static const auto* formulas = new StudyFormulaEngine();
    QuorinBasic::InitializeTables();
    SetPatternMatching(matching);
    SetFormulaEngine(formulas);
}
