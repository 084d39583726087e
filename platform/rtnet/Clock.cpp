/*
 * A process-wide millisecond clock computed as a base value plus the elapsed system time times a
 * speed factor, with all its state behind one mutex.
 */
#include "platform/rtnet/Clock.h"

#include "platform/sys/Clock.h"

#include <mutex>

namespace rtnet {

namespace {

struct ClockState {
    std::mutex lock;
    uint32_t realBase = sys::TimeGetTime();
    uint32_t valueBase = realBase;
    uint32_t speed = 1;
};

ClockState& State() {
    static ClockState state;
    return state;
}

uint32_t NowLocked(const ClockState& state) {
    // Unsigned subtraction keeps the elapsed time right when the system timer wraps.
    return state.valueBase + (sys::TimeGetTime() - state.realBase) * state.speed;
}

}  // namespace

uint32_t Clock::Now() {
    ClockState& state = State();
    std::lock_guard guard(state.lock);
    return NowLocked(state);
}

void Clock::SetSpeed(uint32_t factor) {
    ClockState& state = State();
    std::lock_guard guard(state.lock);
    // Rebasing on the current value keeps Now continuous: at 5000 ms switched to speed 10, the
    // next reading goes on from 5000.
    state.valueBase = NowLocked(state);
    state.realBase = sys::TimeGetTime();
    // A factor of zero would stop the clock, so it is taken as real time.
    state.speed = factor == 0 ? 1 : factor;
}

}  // namespace rtnet
