#pragma once

#include <functional>

// The message loop of the window tests: one copy for every test binary.
namespace testsupport {

// Dispatches the waiting messages, at most `limit` of them so that a repeating
// timer cannot hold the test.
void PumpPending(int limit = 2000);

// Runs the loop (timers included) until done() holds or the time, stretched
// by the load, is up; false when the time ran out.
[[nodiscard]] bool PumpUntil(const std::function<bool()>& done, int milliseconds = 30000);

} // namespace testsupport
