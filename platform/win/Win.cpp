// The window layer's functions over WindowSystem, Window, MessageQueue, TimerTable and EventTranslator.
#include "platform/win/Win.h"

#include <SDL.h>

#include <chrono>

#include "platform/sys/Clock.h"
#include "platform/win/Icon.h"
#include "platform/win/detail/Cursor.h"
#include "platform/win/detail/EventTranslator.h"
#include "platform/win/detail/KeyTranslator.h"
#include "platform/win/detail/WindowSystem.h"

namespace win {

namespace {

// A caption of the windowed style; the window manager draws the real one.
constexpr int kCaptionHeight = 19;
constexpr int kFrameSize = 4;

WindowSystem& System() { return WindowSystem::Get(); }

bool Valid(HWND window) { return System().Contains(window); }

// Only the owning thread may call a procedure directly; SendMessage from any other thread goes
// through the queue.
bool OnOwnerThread(HWND window) { return System().OwnerOf(window) == std::this_thread::get_id(); }

void SendPositionChanged(HWND window, UINT flags) {
    RECT outer = window->OuterRect();
    WINDOWPOS position{window, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                       flags};
    // The WINDOWPOS lives on this stack frame, so a procedure may read it only while handling this
    // send.
    SendMessage(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

// A WM_PAINT for a visible window that waits for painting.
bool TakePaint(MSG* msg, HWND filter) {
    // Picks the first window in the system's order that is visible and waits for painting; hidden
    // windows are skipped. The paint flag is not cleared here, so the same WM_PAINT comes back on
    // every call until something validates the window (BeginPaint, ValidateRect, DefWindowProc).
    for (HWND window : System().Windows()) {
        if ((filter && window != filter) || !window->NeedsPaint() || !window->Visible())
            continue;
        *msg = MSG{};
        msg->hwnd = window;
        msg->message = WM_PAINT;
        msg->time = sys::TimeGetTime();
        return true;
    }
    return false;
}

// The procedure sets the limit as it keeps any size the player drags: it is asked to grow an empty
// rectangle at the window's place.
void AskSizeLimit(HWND window) {
    // Message-only windows and windows without a sizing frame get a 0 by 0 limit without asking
    // the procedure.
    if (window->IsMessageOnly() || !(window->Style() & WS_THICKFRAME)) {
        window->SetSizeLimit(0, 0);
        return;
    }
    const RECT outer = window->OuterRect();
    // For a window whose outer rectangle starts at (100,50) the procedure gets {100,50,100,50}; if
    // it grows that to {100,50,740,530}, the limit becomes 640 by 480.
    RECT smallest{outer.left, outer.top, outer.left, outer.top};
    SendMessage(window, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&smallest));
    // The procedure may destroy the window while handling WM_SIZING, so the handle is checked
    // again.
    if (Valid(window))
        window->SetSizeLimit(smallest.right - smallest.left, smallest.bottom - smallest.top);
}

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    // A filter of 0 and 0 takes every message; otherwise the bounds are inclusive, e.g.
    // 0x0100..0x0101 takes only WM_KEYDOWN and WM_KEYUP.
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

}  // namespace

// ---- classes and windows ----

bool RegisterClass(const WNDCLASS& windowClass) { return System().AddClass(windowClass); }

bool UnregisterClass(const char* className) { return className && System().RemoveClass(className); }

bool IsClassRegistered(const char* className) {
    WNDCLASS found;
    return className && System().FindClass(className, &found);
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const std::string& title, DWORD style, int32_t x, int32_t y,
                    int32_t width, int32_t height, HWND parent) {
    WNDCLASS windowClass;
    if (!className || !System().FindClass(className, &windowClass))
        return nullptr;
    // The window is built before it is opened; a message-only window only gets its title and never
    // opens an SDL window, so its Sdl() is null.
    auto window = std::make_unique<Window>(className, windowClass.lpfnWndProc, windowClass.style, style, exStyle);
    if (parent == HWND_MESSAGE)
        window->SetTitle(title);
    else if (!System().EnsureVideo() || !window->Open(title, x, y, width, height))
        return nullptr;
    if (windowClass.hIcon)
        windowClass.hIcon->ApplyTo(window->Sdl());
    // The window system takes ownership, and the raw pointer it gives back is the handle.
    HWND handle = System().AddWindow(std::move(window));
    // A procedure that answers WM_CREATE with -1 cancels the creation: the window is destroyed and
    // null is returned.
    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // The procedure may also destroy the window itself while handling WM_CREATE.
    if (!Valid(handle))
        return nullptr;
    // The size limit is asked for only after WM_CREATE, so the procedure has done its own set-up
    // when it gets WM_SIZING.
    AskSizeLimit(handle);
    // WS_VISIBLE shows the window only as the last step, maximised when WS_MAXIMIZE is also set.
    if (style & WS_VISIBLE)
        ShowWindow(handle, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    return handle;
}

bool DestroyWindow(HWND window) {
    // The destroying flag turns a second, re-entrant call into a no-op, e.g. a WM_CLOSE reaching
    // DefWindowProc while WM_DESTROY is being handled.
    if (!Valid(window) || window->Destroying())
        return false;
    window->SetDestroying();
    // The window is hidden directly, so no WM_SHOWWINDOW is sent during destruction.
    if (window->Visible())
        window->SetVisible(false);
    // WM_DESTROY goes out while the handle is still valid. After it the window's timers and queued
    // messages are dropped, and the window is removed, after which the handle is invalid.
    SendMessage(window, WM_DESTROY, 0, 0);
    System().Timers().KillAll(window);
    System().Queue().Forget(window);
    System().RemoveWindow(window);
    return true;
}

bool IsWindow(HWND window) { return Valid(window); }

HWND FindWindow(const char* className) { return className ? System().FindByClass(className) : nullptr; }

bool ShowWindow(HWND window, int command) {
    if (!Valid(window))
        return false;
    // The return value is whether the window was visible before the call, not whether the call
    // succeeded.
    bool wasVisible = window->Visible();
    bool show = command != SW_HIDE;
    // WM_SHOWWINDOW and the repaint happen only on a real change; SW_SHOWMAXIMIZED on a window
    // that is already visible just maximises it.
    if (show != wasVisible) {
        SendMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
        window->SetVisible(show);
        window->SetNeedsPaint(show);
    }
    if (command == SW_SHOWMAXIMIZED)
        window->Maximize();
    else if (command == SW_SHOWMINIMIZED || command == SW_MINIMIZE)
        window->Minimize();
    else if (command == SW_RESTORE || command == SW_SHOWNORMAL)
        window->Restore();
    // WM_WINDOWPOSCHANGED is sent after the maximise, minimise or restore, so its rectangle shows
    // the new state.
    if (show != wasVisible)
        SendPositionChanged(window, show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    return wasVisible;
}

bool IsWindowVisible(HWND window) { return Valid(window) && window->Visible(); }
bool IsIconic(HWND window) { return Valid(window) && window->Minimized(); }
bool IsZoomed(HWND window) { return Valid(window) && window->Maximized(); }

bool SetWindowText(HWND window, const std::string& title) {
    if (!Valid(window))
        return false;
    window->SetTitle(title);
    return true;
}

std::string GetWindowText(HWND window) { return Valid(window) ? window->Title() : std::string(); }

DWORD GetWindowLong(HWND window, int index) {
    if (!Valid(window))
        return 0;
    // Any index other than the style and extended-style slots reads as 0.
    return index == GWL_STYLE ? window->Style() : index == GWL_EXSTYLE ? window->ExStyle() : 0;
}

DWORD SetWindowLong(HWND window, int index, DWORD value) {
    if (!Valid(window))
        return 0;
    // The old value is read before the change, and it is what the function returns.
    DWORD previous = GetWindowLong(window, index);
    if (index == GWL_STYLE) {
        window->SetStyle(value);
        // Adding or removing WS_THICKFRAME asks for the size limit again, or resets it to 0 by 0
        // when the frame is gone.
        if ((previous ^ value) & WS_THICKFRAME)
            AskSizeLimit(window);
    } else if (index == GWL_EXSTYLE)
        window->SetExStyle(value);
    return previous;
}

bool GetWindowRect(HWND window, RECT* rect) {
    if (!Valid(window) || !rect)
        return false;
    *rect = window->OuterRect();
    return true;
}

bool GetClientRect(HWND window, RECT* rect) {
    if (!Valid(window) || !rect)
        return false;
    // The client rectangle always starts at 0,0; only its size comes from the client area's screen
    // position.
    RECT client = window->ClientScreenRect();
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return true;
}

bool ClientToScreen(HWND window, POINT* point) {
    if (!Valid(window) || !point)
        return false;
    RECT client = window->ClientScreenRect();
    point->x += client.left;
    point->y += client.top;
    return true;
}

bool ScreenToClient(HWND window, POINT* point) {
    if (!Valid(window) || !point)
        return false;
    RECT client = window->ClientScreenRect();
    point->x -= client.left;
    point->y -= client.top;
    return true;
}

bool SetWindowPos(HWND window, HWND insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy, UINT flags) {
    if (!Valid(window))
        return false;
    if (!(flags & SWP_NOZORDER)) {
        // TOPMOST and NOTOPMOST change both the extended style and SDL's always-on-top state. Any
        // other insert-after value only raises a visible window.
        if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            bool topmost = insertAfter == HWND_TOPMOST;
            window->SetExStyle(topmost ? (window->ExStyle() | WS_EX_TOPMOST) : (window->ExStyle() & ~WS_EX_TOPMOST));
            if (window->Sdl())
                SDL_SetWindowAlwaysOnTop(window->Sdl(), topmost ? SDL_TRUE : SDL_FALSE);
        } else if (window->Sdl() && window->Visible()) {
            SDL_RaiseWindow(window->Sdl());
        }
    }
    bool move = !(flags & SWP_NOMOVE), size = !(flags & SWP_NOSIZE);
    if (move || size) {
        RECT current = window->OuterRect();
        RECT target = current;
        // A move alone keeps the size: current {10,10,110,60} moved to (50,40) becomes
        // {50,40,150,90}. A resize then sets right and bottom from the left and top, which may be
        // new.
        if (move)
            target = RECT{x, y, x + (current.right - current.left), y + (current.bottom - current.top)};
        if (size) {
            target.right = target.left + cx;
            target.bottom = target.top + cy;
        }
        window->SetOuterRect(target, move, size);
    }
    // Hiding runs before showing, so a call with both flags ends with the window shown.
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, SW_SHOW);
    // WM_WINDOWPOSCHANGED is sent with the caller's flags even when nothing moved or changed.
    SendPositionChanged(window, flags);
    return true;
}

bool MoveWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height) {
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
    if (!Valid(window) || !placement)
        return false;
    *placement = WINDOWPLACEMENT{};
    // Only showCmd and rcNormalPosition are filled in. rcNormalPosition is the current outer
    // rectangle even when the window is maximised or minimised.
    placement->showCmd = !window->Visible()    ? SW_HIDE
                         : window->Minimized() ? SW_SHOWMINIMIZED
                         : window->Maximized() ? SW_SHOWMAXIMIZED
                                               : SW_SHOWNORMAL;
    placement->rcNormalPosition = window->OuterRect();
    return true;
}

bool SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
    if (!Valid(window) || !placement)
        return false;
    const RECT& r = placement->rcNormalPosition;
    // An empty or inverted rectangle only moves the window and keeps its size.
    window->SetOuterRect(r, true, r.right > r.left && r.bottom > r.top);
    ShowWindow(window, static_cast<int>(placement->showCmd));
    return true;
}

bool SetForegroundWindow(HWND window) {
    if (!Valid(window) || !window->Sdl())
        return false;
    SDL_RaiseWindow(window->Sdl());
    // Active and focus change without sending WM_ACTIVATE or WM_SETFOCUS.
    System().InputState().active = window;
    System().InputState().focus = window;
    return true;
}

// Null while the application is not active, whatever window is stored as active.
HWND GetForegroundWindow() { return System().InputState().appActive ? System().InputState().active : nullptr; }

bool BringWindowToTop(HWND window) {
    if (!Valid(window))
        return false;
    if (window->Sdl() && window->Visible())
        SDL_RaiseWindow(window->Sdl());
    return true;
}

HWND SetActiveWindow(HWND window) {
    HWND previous = System().InputState().active;
    // An invalid window leaves the active window as it was, but the old value is still returned.
    if (Valid(window))
        System().InputState().active = window;
    return previous;
}

HWND GetActiveWindow() { return System().InputState().active; }

HWND SetFocus(HWND window) {
    HWND previous = System().InputState().focus;
    // Null is accepted and clears the focus; an invalid non-null window is ignored.
    if (window == nullptr || Valid(window))
        System().InputState().focus = window;
    return previous;
}

// ---- painting ----

bool InvalidateRect(HWND window, const RECT*, bool) {
    // The rectangle and erase flag are ignored; the whole window is marked for painting.
    if (!Valid(window))
        return false;
    window->SetNeedsPaint(true);
    return true;
}

bool ValidateRect(HWND window, const RECT*) {
    if (!Valid(window))
        return false;
    window->SetNeedsPaint(false);
    return true;
}

bool UpdateWindow(HWND window) {
    if (!Valid(window))
        return false;
    // The WM_PAINT is sent at once and bypasses the queue; nothing happens for a hidden window or
    // one that is already painted.
    if (window->NeedsPaint() && window->Visible())
        SendMessage(window, WM_PAINT, 0, 0);
    return true;
}

// ---- messages ----

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_CLOSE:
            // By default, closing destroys the window.
            DestroyWindow(window);
            return 0;
        case WM_PAINT:
            ValidateRect(window, nullptr);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_SYSKEYDOWN:
            // Alt+F4 posts SC_CLOSE. When that is dispatched here, WM_CLOSE is sent, which in turn
            // destroys the window.
            if (wParam == VK_F4)
                PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of the command belong to the system, so they are masked off before
            // comparing.
            if ((wParam & 0xFFF0) == SC_CLOSE)
                SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        default:
            return 0;
    }
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed and queues a message with no window; a non-null handle that is no
    // longer valid is refused.
    if (window && !Valid(window))
        return false;
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = sys::TimeGetTime();
    // The point is the last cursor position the input state knows, not a fresh query.
    msg.pt = System().InputState().cursor;
    System().Queue().Post(msg);
    return true;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Valid(window))
        return 0;
    // On the owning thread the procedure is called at once, with no queue and no time-out.
    if (OnOwnerThread(window))
        return window->Procedure()(window, message, wParam, lParam);
    LRESULT result = 0;
    // A time-out of -1 waits without limit; if the send fails, 0 is returned.
    System().Queue().SendAndWait(window, message, wParam, lParam, -1, &result);
    return result;
}

bool SendMessageTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeoutMs,
                        LRESULT* result) {
    if (!Valid(window))
        return false;
    // On the owning thread the time-out does not apply, because the procedure runs directly and
    // always answers.
    if (OnOwnerThread(window)) {
        LRESULT answer = window->Procedure()(window, message, wParam, lParam);
        if (result)
            *result = answer;
        return true;
    }
    return System().Queue().SendAndWait(window, message, wParam, lParam, static_cast<int>(timeoutMs), result);
}

void PostQuitMessage(int exitCode) { System().Queue().PostQuit(exitCode); }

bool PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg)
        return false;
    bool remove = (removeFlags & PM_REMOVE) != 0;
    // Messages sent from other threads are served first, then SDL events are turned into posted
    // messages. After that the order is posted, quit, paint, timer: with a quit and a paint both
    // pending, posted messages come out before the quit, and the quit comes before the paint.
    System().Queue().DeliverSent();
    if (SDL_WasInit(SDL_INIT_VIDEO))
        EventTranslator::PumpEvents();
    if (System().Queue().TakePosted(msg, window, filterMin, filterMax, remove))
        return true;
    if (InRange(WM_QUIT, filterMin, filterMax) && System().Queue().TakeQuit(msg, remove))
        return true;
    if (InRange(WM_PAINT, filterMin, filterMax) && TakePaint(msg, window))
        return true;
    return InRange(WM_TIMER, filterMin, filterMax) &&
           System().Timers().TakeDue(msg, window, remove, sys::TimeGetTime());
}

bool GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    constexpr int kPollMs = 5;
    // Polls in 5 ms waits until a message arrives. It returns false only for WM_QUIT, which is
    // still stored in msg.
    while (!PeekMessage(msg, window, filterMin, filterMax, PM_REMOVE))
        System().Queue().Wait(kPollMs);
    return msg->message != WM_QUIT;
}

void WaitMessageTimeout(UINT timeoutMs) { System().Queue().Wait(static_cast<int>(timeoutMs)); }

bool TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN)
        return false;
    WPARAM key = msg->wParam;
    // Only Backspace, Tab, Enter and Escape make a WM_CHAR here; every other key down gets none
    // from this function.
    if (key != VK_BACK && key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE)
        return false;
    // WM_CHAR is posted, so it arrives after the WM_KEYDOWN that caused it has been dispatched.
    return PostMessage(msg->hwnd, WM_CHAR, key, msg->lParam);
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    // A timer with a callback carries the callback in lParam. It is called before the window
    // check, so it runs even when the window is null or gone.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto callback = reinterpret_cast<TIMERPROC>(msg->lParam);
        callback(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!Valid(msg->hwnd))
        return 0;
    return msg->hwnd->Procedure()(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// ---- timers ----

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC callback) {
    if (window && !Valid(window))
        return 0;
    // A null window makes a timer that belongs to no window; the table decides which id is
    // returned.
    return System().Timers().Set(window, id, elapseMs, callback, sys::TimeGetTime());
}

bool KillTimer(HWND window, UINT_PTR id) { return System().Timers().Kill(window, id); }

// ---- input state, cursor and capture ----

int16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    // Only the high bit is reported for a key that is down, and GetKeyState gives the same answer.
    return System().InputState().keyDown[static_cast<size_t>(virtualKey)] ? static_cast<int16_t>(0x8000) : 0;
}

int16_t GetKeyState(int virtualKey) { return GetAsyncKeyState(virtualKey); }

void SetAsyncKeyState(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey <= 255)
        System().InputState().keyDown[static_cast<size_t>(virtualKey)] = down;
}

UINT MapVirtualKeyA(UINT code, UINT mapType) {
    if (mapType == MAPVK_VK_TO_VSC)
        return KeyTranslator::ScanCodeOfVirtualKey(code);
    if (mapType == MAPVK_VSC_TO_VK)
        return code > 0xFF ? 0 : KeyTranslator::VirtualKeyOfScanCode(static_cast<uint8_t>(code));
    return 0;
}

HWND SetCapture(HWND window) {
    HWND previous = System().InputState().capture;
    // An invalid window keeps the current capture and returns it.
    if (!Valid(window))
        return previous;
    System().InputState().capture = window;
    // SDL's mouse capture is started only for windows that have an SDL window.
    if (window->Sdl())
        SDL_CaptureMouse(SDL_TRUE);
    return previous;
}

bool ReleaseCapture() {
    HWND previous = System().InputState().capture;
    System().InputState().capture = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_CaptureMouse(SDL_FALSE);
    // The old holder is told only after the capture is cleared, so GetCapture inside its procedure
    // already returns null.
    if (previous && Valid(previous))
        SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture() {
    HWND capture = System().InputState().capture;
    // The stored capture can outlive its window, so a destroyed holder reads as null.
    return Valid(capture) ? capture : nullptr;
}

int ShowCursor(bool show) {
    int& count = System().InputState().cursorShowCount;
    // The counter is kept as a count and not a flag: two hides and one show leave -1.
    count += show ? 1 : -1;
    System().ApplyCursorVisibility();
    return count;
}

bool GetCursorPos(POINT* point) {
    if (!point)
        return false;
    *point = System().InputState().cursor;
    return true;
}

bool SetCursorPos(int32_t x, int32_t y) {
    // The stored position changes even when no warp succeeds.
    System().InputState().cursor = POINT{x, y};
    // The first visible window whose client area holds the point gets a warp in client
    // coordinates: with a client area at (100,50)-(740,530), the point (150,70) warps to (50,20).
    // With no such window the warp is global.
    for (HWND window : System().Windows()) {
        if (!window->Sdl() || !window->Visible())
            continue;
        RECT client = window->ClientScreenRect();
        if (x >= client.left && x < client.right && y >= client.top && y < client.bottom) {
            SDL_WarpMouseInWindow(window->Sdl(), x - client.left, y - client.top);
            return true;
        }
    }
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_WarpMouseGlobal(x, y) == 0;
}

bool SetRelativeMouseMode(bool on) {
    // The stored flag is set whatever SDL answers, and GetRelativeMouseMode reports that flag.
    System().InputState().relativeMouse = on;
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0;
}

bool GetRelativeMouseMode() { return System().InputState().relativeMouse; }

HCURSOR LoadCursorResource(int resourceId) { return System().LoadCursor(resourceId); }

HICON LoadIconResource(int resourceId) { return System().LoadIcon(resourceId); }

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = System().InputState().cursorShape;
    System().InputState().cursorShape = cursor;
    System().ApplyCursorVisibility();
    return previous;
}

HCURSOR GetCursor() { return System().InputState().cursorShape; }

// ---- system ----

int GetSystemMetrics(int index) {
    SDL_Rect bounds{0, 0, 0, 0};
    switch (index) {
        case SM_CXSCREEN:
        case SM_CYSCREEN:
            // Display 0 is measured, and starting SDL's video part here may be the first time it
            // is started.
            if (!System().EnsureVideo() || SDL_GetDisplayBounds(0, &bounds) != 0)
                return 0;
            return index == SM_CXSCREEN ? bounds.w : bounds.h;
        case SM_CYCAPTION:
            return kCaptionHeight;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return kFrameSize;
        default:
            return 0;
    }
}

bool SystemParametersInfo(UINT action, RECT* result) {
    SDL_Rect bounds;
    if (action != SPI_GETWORKAREA || !result || !System().EnsureVideo() || SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return false;
    *result = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    return true;
}

}  // namespace win
