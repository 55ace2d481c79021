/*
 * Fills the study language's tables on top of the base language's, from the constructor or a
 * direct call; a flag lets later calls skip the study part.
 */
#include "script/QuorinBasic.h"

#include "script/QuorinBasicVariable.h"

#include <atomic>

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
    // The study built-ins come with the base language's (Basic::InitializeTables).
    Basic::InitializeTables();
    if (studyTablesFilled.load(std::memory_order_acquire))
        return;
    InitializeMemberTables();
    // Set last, with release: a thread whose acquire load reads true also sees the filled tables.
    studyTablesFilled.store(true, std::memory_order_release);
}
