#include "script/runtime/ScriptLock.h"

std::recursive_mutex& ScriptLock()
{
    // Never destroyed: a worker may still run a script while the process exits.
    static std::recursive_mutex* lock = new std::recursive_mutex();
    return *lock;
}
