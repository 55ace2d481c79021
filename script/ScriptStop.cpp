/*
 * Turns a time budget into a fixed deadline; a stop is due on cancellation or once the deadline is
 * reached.
 */
#include "script/ScriptStop.h"

#include "script/ScriptSettings.h"

ScriptStop::ScriptStop(std::chrono::milliseconds budget)
{
    // Zero or less sets no deadline, which is how a setting of 0 means no limit.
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
    const ScriptSettings* settings = GetScriptSettings();
    // Without installed settings the budget is 10 seconds, passed on as 10000 ms.
    int seconds = settings ? settings->GetRequestScriptSeconds() : ScriptSettings::DefaultRequestScriptSeconds;
    return ScriptStop(std::chrono::seconds(seconds));
}
