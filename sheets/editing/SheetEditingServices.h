#pragma once

#include "core/text/String.h"

#include <memory>
#include <vector>

// What the sheet's editing, organisation and relation tests read of the
// application shell: the editing step, the threshold steps of "Seuils" and
// the shell's wait dialog. The shell installs it as Service<SheetEditingShell> (required).

// One counted task of the shell's wait dialog; it closes when destroyed.
class SheetWaitTask
{
public:
    virtual ~SheetWaitTask() = default;
    // Counts one step; true once the user asked to stop.
    [[nodiscard]] virtual bool Step() = 0;
};

class SheetEditingShell
{
public:
    // The tests whose thresholds the settings list.
    enum Test : int
    {
        ChiSquareTest = 0,
        AnovaTest = 1,
        CorrelationTest = 2,
    };

    virtual ~SheetEditingShell() = default;
    // The program-wide editing step in pixels (10 by 10, fixed at start-up).
    virtual void GetEditingStep(int& sx, int& sy) const = 0;
    // The threshold list of a test, in the order of the settings.
    virtual std::vector<double> GetThresholdList(Test test) const = 0;
    // A cancellable wait dialog titled text, counting total steps.
    virtual std::unique_ptr<SheetWaitTask> BeginWait(const String& text, int total) = 0;
};
