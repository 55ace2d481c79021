/*
 * Sets how long scripts may run. ScriptStop combines a cancel flag with a deadline, and the
 * installed budget supplies time and line limits from the settings or, without them, from the
 * defaults.
 */
#include "script/runtime/ScriptStop.h"

#include "script/ScriptSettings.h"

#include "core/Service.h"
#include "core/ServerMode.h"

// The deadline is fixed here, so time spent before the run starts counts too.
ScriptStop::ScriptStop(std::chrono::milliseconds budget)
{
    if (budget.count() > 0)
    {
        timed = true;
        deadline = Clock::now() + budget;
    }
}

bool ScriptStop::ShouldStop() const
{
    return IsCancelled() || (timed && Clock::now() >= deadline);
}

ScriptStop MakeRequestScriptStop()
{
    // Optional: without settings the shipped default budget applies.
    const ScriptSettings* settings = Service<ScriptSettings>::Find();
    int seconds = settings ? settings->GetRequestScriptSeconds() : ScriptSettings::DefaultRequestScriptSeconds;
    return ScriptStop(std::chrono::seconds(seconds));
}

ScriptBudget::~ScriptBudget() = default;

namespace
{

class SettingsScriptBudget : public ScriptBudget
{
public:
    // The settings are looked up on each call, so settings installed after the budget still take
    // effect.
    ScriptLimits Limits() const override
    {
        const ScriptSettings* settings = Service<ScriptSettings>::Find();
        ScriptLimits limits;
        int seconds = IsServerMode() ? ScriptSettings::DefaultRequestScriptSeconds : ScriptSettings::DefaultScriptSeconds;
        if (settings)
            seconds = IsServerMode() ? settings->GetRequestScriptSeconds() : settings->GetScriptSeconds();
        limits.time = std::chrono::seconds(seconds);
        limits.lines = settings ? settings->GetScriptLineLimit() : ScriptSettings::DefaultScriptLines;
        return limits;
    }
};

} // namespace

void InstallScriptBudget()
{
    // Static because the service is handed a pointer to it.
    static SettingsScriptBudget budget;
    Service<ScriptBudget>::Install(&budget);
}
