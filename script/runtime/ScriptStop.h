#pragma once

#include <atomic>
#include <chrono>

// What stops a running script from outside: the Cancel button of the wait
// dialog that shows the run (any thread may press it), and the time budget
// of a web request in server mode. A run given one checks it between lines
// and ends with BasicErrorStopped.
class ScriptStop
{
public:
    using Clock = std::chrono::steady_clock;

    ScriptStop() = default;
    // A stop whose time runs out after the budget (0 or less: no limit).
    explicit ScriptStop(std::chrono::milliseconds budget);

    // At most that many lines per run (0: no cap); a test or a fuzzer sets it
    // so that runs end the same way on every machine.
    void SetLineLimit(unsigned long long lines) { lineLimit = lines; }
    unsigned long long GetLineLimit() const { return lineLimit; }

    void Cancel() { cancelled.store(true, std::memory_order_relaxed); }
    bool IsCancelled() const { return cancelled.load(std::memory_order_relaxed); }
    // True once cancelled or out of time.
    bool ShouldStop() const;

private:
    std::atomic<bool> cancelled{false};
    bool timed = false;
    unsigned long long lineLimit = 0;
    Clock::time_point deadline{};
};

// The budget of a script run for one web request: the setting
// "DuréeMaxScript" in seconds (ScriptSettings), 10 s by default.
ScriptStop MakeRequestScriptStop();

// What a run gets when its caller set no stop of its own. Each program's
// start-up installs one (InstallScriptBudget); without it runs are unbounded.
struct ScriptLimits
{
    std::chrono::milliseconds time{0};
    unsigned long long lines = 0;
};

class ScriptBudget
{
public:
    virtual ~ScriptBudget();
    virtual ScriptLimits Limits() const = 0;
};

// Installs the budget of the settings (ScriptSettings, or its defaults):
// a web request's "DuréeMaxScript" in server mode, the longer one otherwise,
// and the cap on lines in both.
void InstallScriptBudget();
