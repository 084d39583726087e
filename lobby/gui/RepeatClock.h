// The time base of the slider's auto-repeat. The program runs it on the window layer's timers (their
// ticks arrive through the main thread's message loop); a test injects a clock it advances by hand.
#pragma once

#include <cstdint>

namespace lobby {

class RepeatClock {
public:
    using Tick = void (*)();

    // Calls tick every intervalMs from the main thread until Stop; a new Start replaces the old one.
    virtual void Start(uint32_t intervalMs, Tick tick) = 0;
    virtual void Stop() = 0;

    // The clock in use: the window timers unless a test has set its own.
    static RepeatClock& Current();
    // Null puts the window timers back.
    static void Set(RepeatClock* clock);

protected:
    ~RepeatClock() = default;
};

}  // namespace lobby
