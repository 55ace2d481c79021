/*
 * Reads the system clocks for tick counts, sleeps, and measures how fast the processor's cycle
 * counter runs. The measurement is kept in an atomic shared by all threads, where 0 means not
 * measured yet.
 */
#include "core/time/Clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace
{
std::int64_t ReadNanoseconds(clockid_t clock)
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0)
        return -1;
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The processor's cycle counter, or a nanosecond clock where there is none.
std::int64_t ReadCycles()
{
#if defined(__x86_64__) || defined(__i386__)
    return static_cast<std::int64_t>(__rdtsc());
#else
    return ReadNanoseconds(CLOCK_MONOTONIC_RAW);
#endif
}

std::atomic<std::int64_t> measuredClock{0};
}

std::uint32_t GetTickMilliseconds()
{
    std::int64_t ns = ReadNanoseconds(CLOCK_MONOTONIC);
    // The cast drops the high bits. Unsigned differences of two ticks stay right across the wrap
    // for spans below 2^32 ms, about 49 days.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ns / 1000000));
}

void SleepMilliseconds(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    timespec wait{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000};
    // nanosleep writes the time left into wait, so a sleep cut short by a signal resumes with the
    // rest.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR)
    {
    }
}

std::int64_t MeasureProcessorClock()
{
    std::int64_t known = measuredClock.load(std::memory_order_acquire);
    if (known != 0)
        return known;
    std::int64_t start = ReadNanoseconds(CLOCK_MONOTONIC_RAW);
    if (start < 0)
        return 0;
    std::int64_t cyclesStart = ReadCycles();
    std::int64_t now = start;
    // Spins instead of sleeping until 100 ms have passed, hence the division by 100 below:
    // 300000000 cycles give 3000000 per millisecond.
    while (now - start < 100 * 1000000LL)
        now = ReadNanoseconds(CLOCK_MONOTONIC_RAW);
    std::int64_t cyclesEnd = ReadCycles();
    // The cost of one pair of counter reads is not part of the interval.
    std::int64_t pairStart = ReadCycles();
    ReadNanoseconds(CLOCK_MONOTONIC_RAW);
    ReadNanoseconds(CLOCK_MONOTONIC_RAW);
    std::int64_t pairCost = ReadCycles() - pairStart;
    std::int64_t perMillisecond = (cyclesEnd - cyclesStart - pairCost) / 100;
    // Keeps the stored value from being 0, which would mean not measured.
    if (perMillisecond <= 0)
        perMillisecond = 1;
    // Two threads measuring at once both store a valid value.
    measuredClock.store(perMillisecond, std::memory_order_release);
    return perMillisecond;
}
