/*
 * Reads the two clocks through std::chrono, cutting each count to whole units.
 */
#include "web/http/ServerClock.h"

#include <chrono>

std::int64_t SystemClock::Milliseconds() const
{
    using namespace std::chrono;
    // The epoch is arbitrary: only differences of two readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::UnixSeconds() const
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

const SystemClock& SystemClock::Instance()
{
    static const SystemClock clock;
    return clock;
}
