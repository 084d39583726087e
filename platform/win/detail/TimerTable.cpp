// Timers are checked against the wrapping millisecond clock, so a due time across the wrap still fires.
#include "platform/win/detail/TimerTable.h"

#include <algorithm>

#include "platform/win/Messages.h"

namespace win {

namespace {
// Compares by the signed difference: with due 0xFFFFFFF0 and now 0x10, now minus due wraps to 32,
// so the timer is due.
bool IsDue(DWORD due, DWORD now) { return static_cast<int32_t>(now - due) >= 0; }
}  // namespace

UINT_PTR TimerTable::Set(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC callback, DWORD now) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Identifiers for window-less timers count up from 1, and the id passed in is ignored.
    if (!window)
        id = m_nextFreeId++;
    std::erase_if(m_timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    // An interval of 0 becomes 1 ms. The due time may wrap, which IsDue allows for.
    UINT elapse = std::max<UINT>(elapseMs, 1);
    m_timers.push_back(Timer{window, id, elapse, callback, now + elapse});
    return id;
}

bool TimerTable::Kill(HWND window, UINT_PTR id) {
    std::lock_guard<std::mutex> lock(m_lock);
    return std::erase_if(m_timers, [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
}

void TimerTable::KillAll(HWND window) {
    std::lock_guard<std::mutex> lock(m_lock);
    std::erase_if(m_timers, [&](const Timer& t) { return t.window == window; });
}

bool TimerTable::TakeDue(MSG* msg, HWND window, bool remove, DWORD now) {
    std::lock_guard<std::mutex> lock(m_lock);
    // The first due timer in setting order wins, so when several are due each call returns only
    // one.
    for (Timer& timer : m_timers) {
        if ((window && timer.window != window) || !IsDue(timer.due, now))
            continue;
        *msg = MSG{};
        msg->hwnd = timer.window;
        msg->message = WM_TIMER;
        msg->wParam = timer.id;
        msg->lParam = reinterpret_cast<LPARAM>(timer.callback);
        msg->time = now;
        if (remove)
            timer.due = now + timer.elapseMs;
        return true;
    }
    return false;
}

}  // namespace win
