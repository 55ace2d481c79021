/*
 * Holds the decimals in one atomic shared by all threads, -1 until first set.
 */
#include "script/ScriptSettings.h"

#include <atomic>

namespace
{
std::atomic<int> scriptDecimals{-1};
} // namespace

ScriptSettings::~ScriptSettings() = default;

void SetScriptDecimals(int decimals)
{
    scriptDecimals.store(decimals);
}

int GetScriptDecimals()
{
    return scriptDecimals.load();
}
