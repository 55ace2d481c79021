#include "script/runtime/ScriptStop.h"

#include "script/ScriptSettings.h"

#include "core/Service.h"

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
