/*
 * Runs PerfTimer against a hand-driven clock twice, once with the counter and once with
 * milliseconds only, and checks that both give the same seconds. It then drives the singleton
 * GlobalTimer frame by frame through that clock and checks time, elapsed time and the
 * frames-per-second window. Every expectation comes from exact clock advances, so each number
 * traces back to the Advance calls.
 */
#include "engine3d/render/GlobalTimer.h"
#include "engine3d/render/PerfTimer.h"

#include <gtest/gtest.h>

namespace {

// A hand-driven clock: 1000 ticks per second on the counter, or milliseconds only.
class FakeClock final : public ClockSource {
public:
    // Without a counter, Frequency reports 0 and both Frequency and Counter return false, which
    // leaves Milliseconds as the only source.
    explicit FakeClock(bool hasCounter) : m_hasCounter(hasCounter) {}
    // 1000 ticks per second makes one tick one millisecond, so both sources turn the same advance
    // into the same seconds.
    bool Frequency(int64_t* f) const override {
        *f = m_hasCounter ? 1000 : 0;
        return m_hasCounter;
    }
    bool Counter(int64_t* t) const override {
        *t = m_ms;
        return m_hasCounter;
    }
    uint32_t Milliseconds() const override { return static_cast<uint32_t>(m_ms); }
    void Advance(int64_t ms) { m_ms += ms; }

private:
    bool m_hasCounter;
    int64_t m_ms = 5000;
};

class PerfTimerTest : public ::testing::TestWithParam<bool> {
protected:
    // Declared before timer so it is constructed first; members are initialized in declaration
    // order.
    FakeClock clock{GetParam()};
    PerfTimer timer{clock};
};

}  // namespace

TEST_P(PerfTimerTest, UsesTheSourceItHas) { EXPECT_EQ(timer.UsesCounter(), GetParam()); }

// The 300 ms before Start are not counted, and the 250 ms after it give 0.25 s.
TEST_P(PerfTimerTest, FreshTimerStartsAtZero) {
    EXPECT_TRUE(timer.IsStopped());
    clock.Advance(300);
    timer.Start();
    clock.Advance(250);
    EXPECT_NEAR(timer.GetTime(), 0.25, 1e-9);
}

// Stop at 100 ms; the second Stop keeps that time, giving 0.1. The 100 ms while stopped are
// dropped, and the two Starts are 50 ms apart with 50 ms more after, giving 0.1 + 0.1 = 0.2.
TEST_P(PerfTimerTest, StopTwiceKeepsFirstStopStartTwiceCountsNothingExtra) {
    timer.Reset();
    clock.Advance(100);
    timer.Stop();
    clock.Advance(100);
    timer.Stop();
    EXPECT_NEAR(timer.GetTime(), 0.1, 1e-9);
    clock.Advance(100);
    timer.Start();
    clock.Advance(50);
    timer.Start();
    clock.Advance(50);
    EXPECT_NEAR(timer.GetTime(), 0.2, 1e-9);
}

TEST_P(PerfTimerTest, ElapsedIsZeroWhileStoppedAfterFirstCall) {
    timer.Reset();
    clock.Advance(40);
    timer.Stop();
    EXPECT_NEAR(timer.GetElapsedTime(), 0.0, 1e-9);
    clock.Advance(40);
    EXPECT_NEAR(timer.GetElapsedTime(), 0.0, 1e-9);
    timer.Start();
    clock.Advance(30);
    EXPECT_NEAR(timer.GetElapsedTime(), 0.03, 1e-9);
}

// Stopped at 100 ms, then Reset at 600 ms: running time counts from the old stop, giving 0.5. A
// 100 ms pause then a 100 ms run gives 0.6.
TEST_P(PerfTimerTest, ResetWhileStoppedRunsFromZeroAtTheStopTime) {
    timer.Reset();
    clock.Advance(100);
    timer.Stop();
    clock.Advance(500);
    timer.Reset();
    EXPECT_FALSE(timer.IsStopped());
    // Running time 0 lies at the old stop time; the stop time itself is gone.
    EXPECT_NEAR(timer.GetTime(), 0.5, 1e-9);
    timer.Stop();
    clock.Advance(100);
    timer.Start();
    clock.Advance(100);
    EXPECT_NEAR(timer.GetTime(), 0.6, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(BothSources, PerfTimerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Counter" : "Milliseconds"; });

namespace {
// The frame clock is a singleton: each test hands it a clock of its own and gives the system clock back.
class GlobalTimerTest : public ::testing::Test {
protected:
    // Gives the singleton back its system clock so no later test keeps reading this fixture's
    // clock.
    void TearDown() override { timer.SetSource(ClockSource::System()); }

    FakeClock clock{true};
    GlobalTimer& timer = Singleton<GlobalTimer>::Instance();
};
}  // namespace

// The FPS window is set to start now with no frames. Ten 100 ms updates reach exactly 1.0 s, which
// does not report. The eleventh, at 1.1 s, reports 11 / 1.1 = 10 and clears the count.
TEST_F(GlobalTimerTest, FramesPerSecondOnlyAfterMoreThanOneSecond) {
    timer.SetSource(clock);
    timer.Reset();
    timer.lastFpsTime = timer.GetAbsoluteTime();
    timer.frames = 0;
    timer.framesPerSecond = 0.0;
    for (int i = 0; i < 10; ++i) {
        clock.Advance(100);
        timer.Update();
    }
    // Exactly one second has passed: not enough.
    EXPECT_EQ(timer.framesPerSecond, 0.0);
    EXPECT_EQ(timer.frames, 10u);
    EXPECT_DOUBLE_EQ(timer.elapsedTime, 0.1);
    EXPECT_DOUBLE_EQ(timer.time, 1.0);
    clock.Advance(100);
    timer.Update();
    EXPECT_DOUBLE_EQ(timer.framesPerSecond, 10.0);
    EXPECT_EQ(timer.frames, 0u);
}

// Stopped at 0.2 s; an update 200 ms later keeps time at 0.2 with zero elapsed time.
TEST_F(GlobalTimerTest, StoppedClockStandsStill) {
    timer.SetSource(clock);
    timer.Reset();
    clock.Advance(200);
    timer.Stop();
    timer.Update();
    clock.Advance(200);
    timer.Update();
    EXPECT_DOUBLE_EQ(timer.time, 0.2);
    EXPECT_DOUBLE_EQ(timer.elapsedTime, 0.0);
}
