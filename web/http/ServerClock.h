#pragma once

#include <cstdint>

// The two clocks of the server: a monotonic millisecond clock for time limits
// and durations, and the wall clock in seconds since 1970 (UTC) for dates.
// Tests put a fake in their place to reach the time limits at once.
class ServerClock
{
public:
    virtual ~ServerClock() = default;
    virtual std::int64_t Milliseconds() const = 0;
    virtual std::int64_t UnixSeconds() const = 0;
};

class SystemClock : public ServerClock
{
public:
    std::int64_t Milliseconds() const override;
    std::int64_t UnixSeconds() const override;

    // The process-wide instance.
    static const SystemClock& Instance();
};
