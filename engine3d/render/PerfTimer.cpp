/*
 * Measures running, per-frame and absolute time from a ClockSource. It counts in ticks when the
 * source reports a positive frequency, and otherwise in seconds from the millisecond timer.
 * Stopping records the stop moment, which every reading then uses. Starting again moves the base
 * forward by the stopped span, so running time leaves that span out. Each method touches only the
 * fields of the mode m_useCounter selects.
 */
#include "engine3d/render/PerfTimer.h"

#include "platform/sys/Clock.h"

namespace {
class SystemClock final : public ClockSource {
public:
    bool Frequency(int64_t* ticksPerSecond) const override { return sys::QueryPerformanceFrequency(ticksPerSecond); }
    bool Counter(int64_t* ticks) const override { return sys::QueryPerformanceCounter(ticks); }
    uint32_t Milliseconds() const override { return sys::TimeGetTime(); }
};
}  // namespace

const ClockSource& ClockSource::System() {
    static const SystemClock clock;
    return clock;
}

PerfTimer::PerfTimer(const ClockSource& source) : m_source(&source) { SetSource(source); }

void PerfTimer::SetSource(const ClockSource& source) {
    m_source = &source;
    m_stopped = true;
    m_stopTicks = m_lastElapsedTicks = m_baseTicks = 0;
    m_lastElapsedSeconds = m_baseSeconds = m_stopSeconds = 0.0;
    int64_t frequency = 0;
    m_useCounter = source.Frequency(&frequency) && frequency > 0;
    m_ticksPerSecond = m_useCounter ? frequency : 0;
}

int64_t PerfTimer::LiveTicks() const {
    int64_t ticks = 0;
    m_source->Counter(&ticks);
    return ticks;
}

double PerfTimer::LiveSeconds() const { return m_source->Milliseconds() * 0.001; }

// "Now" is the recorded stop time while one is recorded, so a stopped timer stands still.
int64_t PerfTimer::NowTicks() const { return m_stopTicks != 0 ? m_stopTicks : LiveTicks(); }
double PerfTimer::NowSeconds() const { return m_stopSeconds != 0.0 ? m_stopSeconds : LiveSeconds(); }

void PerfTimer::Reset() {
    if (m_useCounter) {
        const int64_t t = NowTicks();
        m_baseTicks = m_lastElapsedTicks = t;
        m_stopTicks = 0;
    } else {
        const double t = NowSeconds();
        m_baseSeconds = m_lastElapsedSeconds = t;
        m_stopSeconds = 0.0;
    }
    m_stopped = false;
}

// Example: with base 200, stopped at tick 1000 and started at 1500, the base becomes 700, so
// GetTime leaves out the 500 stopped ticks. The elapsed-time mark also moves to now.
void PerfTimer::Start() {
    if (m_useCounter) {
        const int64_t t = LiveTicks();
        if (m_stopped)
            m_baseTicks += t - m_stopTicks;
        m_stopTicks = 0;
        m_lastElapsedTicks = t;
    } else {
        const double t = LiveSeconds();
        if (m_stopped)
            m_baseSeconds += t - m_stopSeconds;
        m_stopSeconds = 0.0;
        m_lastElapsedSeconds = t;
    }
    m_stopped = false;
}

void PerfTimer::Stop() {
    if (m_stopped)
        return;
    if (m_useCounter) {
        const int64_t t = NowTicks();
        m_stopTicks = m_lastElapsedTicks = t;
    } else {
        const double t = NowSeconds();
        m_stopSeconds = m_lastElapsedSeconds = t;
    }
    m_stopped = true;
}

double PerfTimer::GetTime() {
    if (m_useCounter)
        return static_cast<double>(NowTicks() - m_baseTicks) / static_cast<double>(m_ticksPerSecond);
    return NowSeconds() - m_baseSeconds;
}

// Returns the time since the previous call, Start, Stop or Reset, and moves the mark; a stopped
// timer therefore returns 0.
double PerfTimer::GetElapsedTime() {
    if (m_useCounter) {
        const int64_t now = NowTicks();
        const double d = static_cast<double>(now - m_lastElapsedTicks) / static_cast<double>(m_ticksPerSecond);
        m_lastElapsedTicks = now;
        return d;
    }
    const double now = NowSeconds();
    const double d = now - m_lastElapsedSeconds;
    m_lastElapsedSeconds = now;
    return d;
}

// Time since the clock source's own zero, with the base ignored; a stopped timer keeps returning
// its stop moment.
double PerfTimer::GetAbsoluteTime() {
    if (m_useCounter)
        return static_cast<double>(NowTicks()) / static_cast<double>(m_ticksPerSecond);
    return NowSeconds();
}
