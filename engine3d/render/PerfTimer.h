// A stoppable high-resolution timer on the performance counter, or on the millisecond timer where no
// counter exists.
#pragma once

#include <cstdint>

// Where a timer reads the time; tests hand in a clock of their own.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual bool Frequency(int64_t* ticksPerSecond) const = 0;
    virtual bool Counter(int64_t* ticks) const = 0;
    virtual uint32_t Milliseconds() const = 0;

    static const ClockSource& System();
};

class PerfTimer {
public:
    explicit PerfTimer(const ClockSource& source = ClockSource::System());

    void Reset();
    void Start();
    void Stop();
    double GetTime();
    double GetElapsedTime();
    double GetAbsoluteTime();

    bool IsStopped() const { return m_stopped; }
    bool UsesCounter() const { return m_useCounter; }

    // Switches the time source and starts over as a fresh, stopped timer.
    void SetSource(const ClockSource& source);

private:
    int64_t NowTicks() const;
    double NowSeconds() const;
    int64_t LiveTicks() const;
    double LiveSeconds() const;

    const ClockSource* m_source;
    bool m_useCounter = false;
    bool m_stopped = true;
    int64_t m_ticksPerSecond = 0;
    int64_t m_stopTicks = 0;
    int64_t m_lastElapsedTicks = 0;
    int64_t m_baseTicks = 0;
    double m_lastElapsedSeconds = 0.0;
    double m_baseSeconds = 0.0;
    double m_stopSeconds = 0.0;
};
