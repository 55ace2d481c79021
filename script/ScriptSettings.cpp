#include "script/ScriptSettings.h"

#include <atomic>

namespace
{
std::atomic<const ScriptSettings*> installedSettings{nullptr};
std::atomic<int> scriptDecimals{-1};
} // namespace

ScriptSettings::~ScriptSettings() = default;

void SetScriptSettings(const ScriptSettings* settings)
{
    installedSettings.store(settings);
}

const ScriptSettings* GetScriptSettings()
{
    return installedSettings.load();
}

void SetScriptDecimals(int decimals)
{
    scriptDecimals.store(decimals);
}

int GetScriptDecimals()
{
    return scriptDecimals.load();
}
