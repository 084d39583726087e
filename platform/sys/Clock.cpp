/*
 * Builds the millisecond timer, the performance counter and the sleep on CLOCK_MONOTONIC
 * nanoseconds.
 */
#include "platform/sys/Clock.h"

#include <time.h>

namespace sys {

namespace {
int64_t MonotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
}  // namespace

uint32_t TimeGetTime() { return static_cast<uint32_t>(static_cast<uint64_t>(MonotonicNanoseconds() / 1000000)); }

bool QueryPerformanceFrequency(int64_t* ticksPerSecond) {
    *ticksPerSecond = 1000000000;
    return true;
}

bool QueryPerformanceCounter(int64_t* ticks) {
    *ticks = MonotonicNanoseconds();
    return true;
}

void SleepMs(uint32_t milliseconds) {
    timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
    // nanosleep writes the time left back into ts, so an interrupted sleep resumes for the
    // remainder only.
    while (nanosleep(&ts, &ts) != 0) {}
}

}  // namespace sys
