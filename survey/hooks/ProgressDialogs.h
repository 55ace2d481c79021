#pragma once

#include "core/text/String.h"

#include <memory>

// One task shown in the program's progress dialog, counted in steps.
class ProgressSteps
{
public:
    virtual ~ProgressSteps() = default;
    // Counts one step; true once the user asked to stop.
    [[nodiscard]] virtual bool Step() = 0;
};

// The program's progress dialog for long work of the lower layers. The shell
// installs it as Service<ProgressDialogs>; without it (a test, a tool) the
// work runs without showing its progress, so it is optional.
class ProgressDialogs
{
public:
    virtual ~ProgressDialogs() = default;
    virtual std::unique_ptr<ProgressSteps> Open(const String& title, int steps, bool cancellable) = 0;
};
