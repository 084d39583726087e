// Messages that the system sends (hit test, cursor, activation) are sent at once; the others are posted.
#include "platform/win/detail/EventTranslator.h"

#include <SDL.h>

#include "platform/win/detail/KeyTranslator.h"
#include "platform/sys/CodePage.h"
#include "platform/win/Win.h"
#include "platform/win/detail/WindowSystem.h"

namespace win {

namespace {

WindowSystem::Input& State() { return WindowSystem::Get().InputState(); }

WPARAM MouseKeyFlags() {
    const auto& down = State().keyDown;
    WPARAM flags = 0;
    flags |= down[VK_LBUTTON] ? MK_LBUTTON : 0;
    flags |= down[VK_RBUTTON] ? MK_RBUTTON : 0;
    flags |= down[VK_MBUTTON] ? MK_MBUTTON : 0;
    flags |= down[VK_SHIFT] ? MK_SHIFT : 0;
    flags |= down[VK_CONTROL] ? MK_CONTROL : 0;
    return flags;
}

bool AltHeld(Uint16 mod) { return (mod & KMOD_ALT) || State().keyDown[VK_MENU]; }
bool CtrlHeld(Uint16 mod) { return (mod & KMOD_CTRL) || State().keyDown[VK_CONTROL]; }

void SetActivation(bool active) {
    if (State().appActive == active)
        return;
    State().appActive = active;
    for (HWND window : WindowSystem::Get().Windows())
        if (!window->IsMessageOnly())
            SendMessage(window, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

// The window manager gave the window a new size: the procedure may enlarge it, as a sizing frame's drag.
void OnSizedByWindowManager(HWND window) {
    if (!window->IsSizable())
        return;
    const RECT given = window->OuterRect();
    RECT kept = given;
    SendMessage(window, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&kept));
    if (!IsWindow(window))
        return;
    if (kept == given) {
        window->ApplySizeLimit();
        return;
    }
    window->SetOuterRect(kept, kept.left != given.left || kept.top != given.top, true);
}

void OnWindowEvent(const SDL_WindowEvent& event) {
    HWND window = WindowSystem::Get().FromSdlId(event.windowID);
    if (!window)
        return;
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            window->SetNeedsPaint(true);
            break;
        case SDL_WINDOWEVENT_MOVED:
            PostMessage(window, WM_MOVE, 0, MakeLParam(event.data1, event.data2));
            break;
        case SDL_WINDOWEVENT_RESIZED:
            OnSizedByWindowManager(window);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            window->SetNeedsPaint(true);
            PostMessage(window, WM_SIZE, window->Maximized() ? SIZE_MAXIMIZED : SIZE_RESTORED,
                        MakeLParam(event.data1, event.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            PostMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            State().focus = window;
            State().active = window;
            SetActivation(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetActivation(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // The window manager's close button is the system menu's close command; the default
            // procedure turns it into WM_CLOSE.
            PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        default:
            break;
    }
}

HWND KeyTarget(uint32_t sdlWindowId) {
    HWND window = WindowSystem::Get().FromSdlId(sdlWindowId);
    return window ? window : State().focus;
}

void OnKey(const SDL_KeyboardEvent& event) {
    KeyCode key = KeyTranslator::Translate(event.keysym.scancode);
    if (key.virtualKey == 0)
        return;
    bool down = event.type == SDL_KEYDOWN;
    bool wasDown = State().keyDown[key.virtualKey];
    State().keyDown[key.virtualKey] = down;
    if (down)
        State().typingScanCode = key.scanCode;
    HWND window = KeyTarget(event.windowID);
    if (!window)
        return;
    bool alt = AltHeld(event.keysym.mod);
    bool system = (alt && !CtrlHeld(event.keysym.mod)) || key.virtualKey == VK_F10 || key.virtualKey == VK_MENU;
    LPARAM lParam = 1 | (LPARAM(key.scanCode) << 16);
    lParam |= key.extended ? KF_EXTENDED_BIT : 0;
    lParam |= (alt && system) ? KF_ALTDOWN_BIT : 0;
    lParam |= (!down || wasDown || event.repeat) ? KF_REPEAT_BIT : 0;
    lParam |= down ? 0 : KF_UP_BIT;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    PostMessage(window, message, key.virtualKey, lParam);
}

void OnText(const SDL_TextInputEvent& event) {
    HWND window = KeyTarget(event.windowID);
    if (!window)
        return;
    bool system = AltHeld(SDL_GetModState()) && !CtrlHeld(SDL_GetModState());
    // As on Windows, a character carries the scan code of its key, so a reader can find the key again.
    const LPARAM lParam = 1 | (LPARAM(State().typingScanCode) << 16);
    for (char c : sys::Utf8ToCp1252(event.text))
        PostMessage(window, system ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(c), lParam);
}

// The window that gets a mouse message at this screen point: the capture window, else the event's window.
HWND MouseTarget(uint32_t sdlWindowId, int x, int y) {
    HWND source = WindowSystem::Get().FromSdlId(sdlWindowId);
    // Under mouse look the event's point is the held pointer's, not the cursor's.
    if (source && !State().relativeMouse) {
        RECT client = source->ClientScreenRect();
        State().cursor = POINT{client.left + x, client.top + y};
    }
    HWND capture = State().capture;
    return capture && IsWindow(capture) ? capture : source;
}

// The pointer on the screen now, read from the display: an event's point is relative to the window, which
// a drag moves under it.
POINT PointerOnScreen() {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return POINT{x, y};
}

// The drag starts where the button went down (the pointer may be further on by now).
void BeginMove(HWND window) {
    State().moving = window;
    State().moveFrom = State().cursor;
    State().moveStart = window->OuterRect();
    SDL_CaptureMouse(SDL_TRUE);
    SendMessage(window, WM_ENTERSIZEMOVE, 0, 0);
}

// The window follows the pointer from where the drag began; the procedure may change the place.
void ContinueMove() {
    HWND window = State().moving;
    const POINT pointer = PointerOnScreen();
    const int dx = pointer.x - State().moveFrom.x, dy = pointer.y - State().moveFrom.y;
    const RECT& start = State().moveStart;
    RECT place{start.left + dx, start.top + dy, start.right + dx, start.bottom + dy};
    if (place == window->OuterRect())
        return;
    SendMessage(window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&place));
    if (State().moving == window)
        window->SetOuterRect(place, true, false);
}

void EndMove() {
    HWND window = State().moving;
    State().moving = nullptr;
    SDL_CaptureMouse(SDL_FALSE);
    SendMessage(window, WM_EXITSIZEMOVE, 0, 0);
}

// Without capture the window first answers the hit test and sets the cursor; only client hits go on,
// and a press on the caption drags the window.
bool DeliverMouse(HWND window, UINT message, WPARAM wParam) {
    POINT screen = State().cursor;
    if (State().capture != window) {
        LRESULT hit = SendMessage(window, WM_NCHITTEST, 0, MakeLParam(screen.x, screen.y));
        if (!IsWindow(window))
            return false;
        SendMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MakeLParam(static_cast<int>(hit), message));
        if (!IsWindow(window))
            return false;
        if (hit == HTCAPTION && message == WM_LBUTTONDOWN && !window->IsMessageOnly())
            BeginMove(window);
        if (hit != HTCLIENT)
            return false;
    }
    POINT client = screen;
    ScreenToClient(window, &client);
    PostMessage(window, message, wParam, MakeLParam(client.x, client.y));
    return true;
}

void OnMouseMotion(const SDL_MouseMotionEvent& event) {
    if (State().relativeMouse)
        State().cursor = POINT{State().cursor.x + event.xrel, State().cursor.y + event.yrel};
    if (State().moving) {
        // The drag follows the pointer on every look at the events (PumpEvents); a release that never
        // reached the window still ends it.
        if (!(event.state & SDL_BUTTON_LMASK))
            EndMove();
        return;
    }
    HWND window = MouseTarget(event.windowID, event.x, event.y);
    if (window)
        DeliverMouse(window, WM_MOUSEMOVE, MouseKeyFlags());
}

struct ButtonMessages {
    uint32_t virtualKey;
    UINT down, up, doubleClick;
};

void OnMouseButton(const SDL_MouseButtonEvent& event) {
    ButtonMessages buttons;
    switch (event.button) {
        case SDL_BUTTON_LEFT:
            buttons = {VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
            break;
        case SDL_BUTTON_RIGHT:
            buttons = {VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
            break;
        case SDL_BUTTON_MIDDLE:
            buttons = {VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
            break;
        default:
            return;
    }
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Updated before the hit test, so that a window procedure sees the button as the message says.
    State().keyDown[buttons.virtualKey] = down;
    if (State().moving) {
        if (!down && event.button == SDL_BUTTON_LEFT) {
            ContinueMove();
            EndMove();
        }
        return;
    }
    HWND window = MouseTarget(event.windowID, event.x, event.y);
    if (!window)
        return;
    UINT message = buttons.up;
    if (down)
        message = (event.clicks == 2 && (window->ClassStyle() & CS_DBLCLKS)) ? buttons.doubleClick : buttons.down;
    DeliverMouse(window, message, MouseKeyFlags());
}

void OnMouseWheel(const SDL_MouseWheelEvent& event) {
    HWND window = KeyTarget(event.windowID);
    if (!window || event.y == 0)
        return;
    int delta = (event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y) * WHEEL_DELTA;
    POINT screen = State().cursor;
    PostMessage(window, WM_MOUSEWHEEL, MakeWParam(static_cast<int>(MouseKeyFlags()), delta),
                MakeLParam(screen.x, screen.y));
}

}  // namespace

void EventTranslator::PumpEvents() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        Translate(event);
    // SDL reports no motion while the window moves along with the pointer, which keeps the pointer's
    // place in the window unchanged.
    if (State().moving)
        ContinueMove();
}

void EventTranslator::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            OnWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(event.key);
            break;
        case SDL_TEXTINPUT:
            OnText(event.text);
            break;
        case SDL_MOUSEMOTION:
            OnMouseMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouseButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            OnMouseWheel(event.wheel);
            break;
        default:
            break;
    }
}

}  // namespace win
