// A window class whose procedure records every message, for the window layer's tests.
#pragma once

#include <functional>
#include <vector>

#include "platform/win/Win.h"

// One message exactly as the procedure received it, in the order the log keeps.
struct Recorded {
    win::HWND window;
    win::UINT message;
    win::WPARAM wParam;
    win::LPARAM lParam;
};

class RecordingWindow {
public:
    explicit RecordingWindow(win::DWORD style = win::WS_OVERLAPPED | win::WS_CAPTION, win::UINT classStyle = 0,
                             win::HICON icon = nullptr);
    ~RecordingWindow();

    win::HWND Handle() const { return m_window; }
    // Messages of one code, oldest first.
    std::vector<Recorded> Of(win::UINT message) const;
    // Runs every queued message through the procedure.
    void Pump();

    // The log is static, so it is shared by every window of the class, including message-only
    // windows created by class name; each new RecordingWindow clears it.
    static std::vector<Recorded> log;
    // When set, this answers messages in place of DefWindowProc; a test must set it after
    // constructing, because the constructor resets it.
    static std::function<win::LRESULT(const Recorded&)> answer;

private:
    static win::LRESULT Procedure(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    win::HWND m_window = nullptr;
};

inline std::vector<Recorded> RecordingWindow::log;
inline std::function<win::LRESULT(const Recorded&)> RecordingWindow::answer;

inline RecordingWindow::RecordingWindow(win::DWORD style, win::UINT classStyle, win::HICON icon) {
    // Clearing here makes each new window start with an empty log and no answer, which also wipes
    // the log of any RecordingWindow still alive.
    log.clear();
    answer = nullptr;
    win::WNDCLASS windowClass;
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hIcon = icon;
    windowClass.lpszClassName = "RecordingWindowClass";
    // The return value is ignored; registering the name again while the class exists returns
    // false.
    win::RegisterClass(windowClass);
    m_window = win::CreateWindowEx(0, "RecordingWindowClass", "Recording", style, 100, 80, 320, 200, nullptr);
}

inline RecordingWindow::~RecordingWindow() {
    win::DestroyWindow(m_window);
    // Unregistering comes after DestroyWindow, because a class that still has windows cannot be
    // unregistered.
    win::UnregisterClass("RecordingWindowClass");
    win::MSG msg;
    // Leftover queued messages are removed without being dispatched, so none of them reach a later
    // test's window.
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {}
    answer = nullptr;
}

inline std::vector<Recorded> RecordingWindow::Of(win::UINT message) const {
    std::vector<Recorded> found;
    for (const Recorded& r : log)
        if (r.message == message)
            found.push_back(r);
    return found;
}

inline void RecordingWindow::Pump() {
    win::MSG msg;
    // Stops once the queue is empty or at WM_QUIT, which is removed from the queue and not
    // dispatched.
    while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE) && msg.message != win::WM_QUIT) {
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
}

inline win::LRESULT RecordingWindow::Procedure(win::HWND window, win::UINT message, win::WPARAM wParam,
                                               win::LPARAM lParam) {
    Recorded record{window, message, wParam, lParam};
    // The message is logged before any answer runs, so it is recorded even when the answer handles
    // it, and sent messages appear in the order they arrive.
    log.push_back(record);
    if (answer)
        return answer(record);
    return win::DefWindowProc(window, message, wParam, lParam);
}
