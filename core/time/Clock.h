#pragma once

#include <cstdint>

// Milliseconds of a monotonic clock, wrapping at 2^32 as the Windows tick count.
std::uint32_t GetTickMilliseconds();
void SleepMilliseconds(int milliseconds);

// Processor cycle-counter ticks per millisecond, measured once per process
// (about 100 ms the first time); 0 when the system has no precise counter.
std::int64_t MeasureProcessorClock();
