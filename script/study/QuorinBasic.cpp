#include "script/study/QuorinBasic.h"

#include "script/builtins/BasicFunctions.h"
#include "script/study/QuorinBasicVariable.h"
#include "script/runtime/ScriptLock.h"
#include "script/builtins/StudyFunctions.h"

#include <atomic>
#include <mutex>

namespace
{

std::atomic<bool> studyTablesFilled{false};

} // namespace

QuorinBasic::QuorinBasic()
{
    InitializeTables();
}

int QuorinBasic::NumberOfFunctions() const
{
    return StudyFunctionCount;
}

void QuorinBasic::InitializeTables()
{
    if (studyTablesFilled.load(std::memory_order_acquire))
        return;
    Basic::InitializeTables();
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    if (studyTablesFilled.load(std::memory_order_relaxed))
        return;
    if (FunctionTableSize() == BaseFunctionCount)
        AppendFunctionLayer(RegisterStudyFunctions);
    InitializeMemberTables();
    studyTablesFilled.store(true, std::memory_order_release);
}
