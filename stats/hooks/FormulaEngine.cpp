/*
 * Keeps one shared pointer to the installed formula engine, null until set and never deleted here.
 */
#include "stats/hooks/FormulaEngine.h"

namespace
{
const FormulaEngine*& Installed()
{
    static const FormulaEngine* engine = nullptr;
    return engine;
}
} // namespace

void SetFormulaEngine(const FormulaEngine* engine)
{
    Installed() = engine;
}

const FormulaEngine* GetFormulaEngine()
{
    return Installed();
}
