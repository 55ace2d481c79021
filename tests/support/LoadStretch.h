#pragma once

// Waits of the tests stretch with the machine's load, as the roads' do: a
// limit that guards against a hang, never one that measures speed (timings
// belong in bench/). A loaded machine runs every process of the suite slower,
// and a fixed limit fails there for nothing.

#include "platform/sys/SystemInfo.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace testsupport
{
// What takes `idle` on an idle machine, times the load per core (up to four).
template <class Rep, class Period>
std::chrono::milliseconds Stretched(std::chrono::duration<Rep, Period> idle)
{
    const double factor = std::min(platform::GetLoadPerCore(), 4.0);
    return std::chrono::milliseconds(
        static_cast<long long>(std::chrono::duration<double, std::milli>(idle).count() * factor));
}
} // namespace testsupport

namespace testsupport
{
// Asks the condition every 10 ms until it holds or the limit, stretched by
// the load, has passed; gives its last answer. The limit only guards against
// a hang: a condition that holds ends the wait at once.
template <class Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds idle = std::chrono::seconds(30))
{
    const auto end = std::chrono::steady_clock::now() + Stretched(idle);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
} // namespace testsupport
