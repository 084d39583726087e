// Window timers: each fires as a WM_TIMER message when the queue has nothing else to give.
#pragma once

#include <mutex>
#include <vector>

#include "platform/win/Types.h"

namespace win {

class TimerTable {
public:
    // Replaces a timer of the same window and identifier. Window null: a fresh identifier is chosen.
    UINT_PTR Set(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC callback, DWORD now);
    bool Kill(HWND window, UINT_PTR id);
    void KillAll(HWND window);
    // A due timer of the window filter (null: any) as a WM_TIMER message; taking it re-arms the timer.
    bool TakeDue(MSG* msg, HWND window, bool remove, DWORD now);

private:
    struct Timer {
        HWND window;
        UINT_PTR id;
        UINT elapseMs;
        TIMERPROC callback;
        DWORD due;
    };

    std::mutex m_lock;
    std::vector<Timer> m_timers;
    UINT_PTR m_nextFreeId = 1;
};

}  // namespace win
