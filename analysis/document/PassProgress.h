#pragma once

#include <string>

// The progress dialog of a long pass over the observations, with its stop
// button. The program installs its wait dialog; a run without one (a batch
// tool, a benchmark) passes without showing progress.
namespace quorin
{

class PassProgress
{
public:
    virtual ~PassProgress() = default;
    // stoppable false: no stop is offered and Escape is ignored.
    virtual void Open(const std::string& caption, bool stoppable) = 0;
    // After each observation; true when the user asked to stop.
    virtual bool Step(int observation, int total) = 0;
    virtual void Close() = 0;
};

} // namespace quorin
