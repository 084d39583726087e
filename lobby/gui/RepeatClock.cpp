/*
 * Supplies RepeatClock::Current. The default is a window-timer clock held as a function-local
 * static. A clock that a test passes to Set replaces it until Set(nullptr) restores it.
 */
#include "lobby/gui/RepeatClock.h"

#include "platform/win/Win.h"

namespace lobby {

namespace {

// A window timer without a window: its procedure runs on the main thread through the message loop.
class WindowTimerClock final : public RepeatClock {
public:
    void Start(uint32_t intervalMs, Tick tick) override {
        Stop();
        // OnTimer gets no object, so the tick is kept in a static that every instance shares.
        s_tick = tick;
        m_timer = win::SetTimer(nullptr, 0, intervalMs, &WindowTimerClock::OnTimer);
    }
    void Stop() override {
        if (m_timer != 0)
            win::KillTimer(nullptr, m_timer);
        m_timer = 0;
        s_tick = nullptr;
    }

private:
    static void OnTimer(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
        if (s_tick)
            s_tick();
    }

    static inline Tick s_tick = nullptr;
    win::UINT_PTR m_timer = 0;
};

RepeatClock* g_clock = nullptr;

RepeatClock& WindowTimers() {
    static WindowTimerClock clock;
    return clock;
}

}  // namespace

RepeatClock& RepeatClock::Current() { return g_clock ? *g_clock : WindowTimers(); }

void RepeatClock::Set(RepeatClock* clock) {
    // The outgoing clock is stopped before the switch, so its timer cannot call a tick afterwards.
    Current().Stop();
    g_clock = clock;
}

}  // namespace lobby
