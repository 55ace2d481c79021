/*
 * Creates the formula engine and the computation once, as function-local statics, and hands their
 * pointers to Service. The tables are filled before the first Install, so neither is published
 * ahead of them.
 */
#include "script/ScriptServices.h"

#include "core/Service.h"
#include "script/study/QuorinBasic.h"
#include "script/study/StudyScriptHooks.h"
#include "script/study/StudyVariableComputation.h"

void InstallScriptServices()
{
    // Never destroyed: workers may still evaluate conditions while the process exits.
    static auto* formulas = new StudyFormulaEngine();
    static auto* computation = new StudyVariableComputation();
    QuorinBasic::InitializeTables();
    Service<FormulaEngine>::Install(formulas);
    Service<ScriptHooks>::Install(&GetStudyScriptHooks());
    Service<VariableComputation>::Install(computation);
}
