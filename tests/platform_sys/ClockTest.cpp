/*
 * Across a 20 ms sleep the performance counter must advance at least frequency / 50 ticks (a
 * fiftieth of a second) and TimeGetTime at least 20 ms.
 */
#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, MonotonicAndSleeps) {
    int64_t frequency = 0, before = 0, after = 0;
    ASSERT_TRUE(sys::QueryPerformanceFrequency(&frequency));
    ASSERT_GT(frequency, 0);
    const uint32_t ms = sys::TimeGetTime();
    ASSERT_TRUE(sys::QueryPerformanceCounter(&before));
    sys::SleepMs(20);
    ASSERT_TRUE(sys::QueryPerformanceCounter(&after));
    EXPECT_GE(after - before, frequency / 50);
    EXPECT_GE(static_cast<uint32_t>(sys::TimeGetTime() - ms), 20u);
}
