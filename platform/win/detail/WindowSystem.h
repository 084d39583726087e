// State of the window layer shared by its functions: classes, windows, the queue, timers, input state,
// focus, capture and cursor. Window procedures are never called with its lock held.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/detail/MessageQueue.h"
#include "platform/win/detail/TimerTable.h"
#include "platform/win/Types.h"
#include "platform/win/detail/Window.h"

namespace win {

class WindowSystem {
public:
    static WindowSystem& Get();

    // Starts SDL's video part once; false when there is no video driver.
    bool EnsureVideo();

    bool AddClass(const WNDCLASS& windowClass);
    bool RemoveClass(const std::string& name);
    bool FindClass(const std::string& name, WNDCLASS* windowClass);

    HWND AddWindow(std::unique_ptr<Window> window);
    // Frees the window; the handle is invalid afterwards.
    void RemoveWindow(HWND window);
    bool Contains(HWND window);
    HWND FindByClass(const std::string& className);
    HWND FromSdlId(uint32_t sdlWindowId);
    std::vector<HWND> Windows();
    // The thread that made the window; the default id for an invalid one.
    std::thread::id OwnerOf(HWND window);

    MessageQueue& Queue() { return m_queue; }
    TimerTable& Timers() { return m_timers; }

    // Input as the translated messages have reported it; main thread only.
    struct Input {
        std::array<bool, 256> keyDown{};
        // Scan code of the last key pressed: the key that typed the characters that follow it.
        uint8_t typingScanCode = 0;
        POINT cursor;
        bool relativeMouse = false;
        bool appActive = true;
        HWND capture = nullptr;
        HWND focus = nullptr;
        HWND active = nullptr;
        int cursorShowCount = 0;
        HCURSOR cursorShape = nullptr;
        // The window that a drag by its caption moves, the pointer where the drag began and the
        // window's outer rectangle then.
        HWND moving = nullptr;
        POINT moveFrom;
        RECT moveStart;
    };
    Input& InputState() { return m_input; }
    HCURSOR LoadCursor(int resourceId);
    // Null when the program has no such icon.
    HICON LoadIcon(int resourceId);
    // Shows or hides the pointer from the display counter and the current shape.
    void ApplyCursorVisibility();

private:
    WindowSystem();
    ~WindowSystem();

    struct ClassEntry {
        WNDCLASS windowClass;
        std::string name;
    };

    std::recursive_mutex m_lock;
    bool m_videoReady = false;
    std::map<std::string, ClassEntry> m_classes;
    std::vector<std::unique_ptr<Window>> m_windows;
    std::map<int, std::unique_ptr<Cursor>> m_cursors;
    std::map<int, std::unique_ptr<Icon>> m_icons;
    MessageQueue m_queue;
    TimerTable m_timers;
    Input m_input;
};

}  // namespace win
