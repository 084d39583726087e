// Monotonic time in the forms the programs use: a wrapping millisecond count and a high-resolution counter.
#pragma once

#include <cstdint>

namespace sys {

// Milliseconds since an arbitrary start; wraps around after 2^32 ms like the multimedia timer.
uint32_t TimeGetTime();

// High-resolution counter in ticks; both return false when no counter exists.
bool QueryPerformanceFrequency(int64_t* ticksPerSecond);
bool QueryPerformanceCounter(int64_t* ticks);

void SleepMs(uint32_t milliseconds);

}  // namespace sys
