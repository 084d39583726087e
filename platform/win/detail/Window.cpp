// SDL windows behind the window layer's handles.
#include "platform/win/detail/Window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/win/Styles.h"
#include "platform/sys/CodePage.h"

namespace win {

// The window belongs to the thread that constructs it. WindowSystem::OwnerOf reports that thread,
// so messages sent from other threads wait for it.
Window::Window(std::string className, WNDPROC procedure, UINT classStyle, DWORD style, DWORD exStyle)
    : m_className(std::move(className)),
      m_procedure(procedure),
      m_classStyle(classStyle),
      m_style(style),
      m_exStyle(exStyle),
      m_owner(std::this_thread::get_id()) {}

Window::~Window() {
    if (m_sdl)
        SDL_DestroyWindow(m_sdl);
}

bool Window::Open(const std::string& title, int32_t x, int32_t y, int32_t width, int32_t height) {
    m_title = title;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (m_classStyle & CS_OWNDC) {
        flags |= SDL_WINDOW_OPENGL;
        // Loaded once for the process: SDL would unload the OpenGL library with the last such window,
        // and loading the driver again for every device window is slow.
        static const bool openGlLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
        (void)openGlLoaded;
    }
    if (!(m_style & WS_CAPTION))
        flags |= SDL_WINDOW_BORDERLESS;
    if (m_style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    if (m_exStyle & WS_EX_TOPMOST)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    int sdlX = x == CW_USEDEFAULT ? SDL_WINDOWPOS_UNDEFINED : x;
    int sdlY = y == CW_USEDEFAULT ? SDL_WINDOWPOS_UNDEFINED : y;
    // A default or non-positive size falls back to 640 x 480, and a default position leaves the
    // placement to SDL.
    int w = width == CW_USEDEFAULT || width <= 0 ? 640 : width;
    int h = height == CW_USEDEFAULT || height <= 0 ? 480 : height;
    // Titles are held in code page 1252 and converted to UTF-8 only when handed to SDL.
    m_sdl = SDL_CreateWindow(sys::Cp1252ToUtf8(title).c_str(), sdlX, sdlY, w, h, flags);
    if (m_sdl)
        SDL_SetWindowData(m_sdl, "win::Window", this);
    return m_sdl != nullptr;
}

void Window::SetStyle(DWORD style) {
    m_style = style;
    if (!m_sdl)
        return;
    // Border and resizability are derived from the new style the same way Open derives them, and
    // the size limit depends on WS_THICKFRAME.
    SDL_SetWindowBordered(m_sdl, (style & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(m_sdl, (style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    ApplySizeLimit();
}

std::string Window::Title() const { return m_title; }

void Window::SetTitle(const std::string& title) {
    m_title = title;
    if (m_sdl)
        SDL_SetWindowTitle(m_sdl, sys::Cp1252ToUtf8(title).c_str());
}

void Window::SetVisible(bool visible) {
    m_visible = visible;
    if (!m_sdl)
        return;
    if (!visible) {
        SDL_HideWindow(m_sdl);
        return;
    }
    SDL_ShowWindow(m_sdl);
    // The window manager's frame is known once the window is on the screen.
    ApplySizeLimit();
}

bool Window::Minimized() const { return m_sdl && (SDL_GetWindowFlags(m_sdl) & SDL_WINDOW_MINIMIZED); }
bool Window::Maximized() const { return m_sdl && (SDL_GetWindowFlags(m_sdl) & SDL_WINDOW_MAXIMIZED); }

void Window::Minimize() {
    if (m_sdl)
        SDL_MinimizeWindow(m_sdl);
}

void Window::Maximize() {
    if (m_sdl)
        SDL_MaximizeWindow(m_sdl);
}

void Window::Restore() {
    if (m_sdl)
        SDL_RestoreWindow(m_sdl);
}

RECT Window::FrameInsets() const {
    RECT insets;
    // When SDL cannot report the frame, the insets are zero, so the outer and client rectangles
    // then coincide.
    if (m_sdl && SDL_GetWindowBordersSize(m_sdl, &insets.top, &insets.left, &insets.bottom, &insets.right) != 0)
        insets = RECT{};
    return insets;
}

RECT Window::ClientScreenRect() const {
    if (!m_sdl)
        return RECT{};
    int x = 0, y = 0, w = 0, h = 0;
    // SDL's position and size are taken as the client area; OuterRect grows this rectangle by the
    // frame insets.
    SDL_GetWindowPosition(m_sdl, &x, &y);
    SDL_GetWindowSize(m_sdl, &w, &h);
    return RECT{x, y, x + w, y + h};
}

RECT Window::OuterRect() const {
    RECT client = ClientScreenRect();
    RECT insets = FrameInsets();
    return RECT{client.left - insets.left, client.top - insets.top, client.right + insets.right,
                client.bottom + insets.bottom};
}

void Window::SetOuterRect(const RECT& rect, bool move, bool size) {
    if (!m_sdl)
        return;
    RECT insets = FrameInsets();
    // Example: outer 100, 100 to 740, 580 with insets left 5, top 30, right 5 and bottom 5 puts
    // the client at 105, 130 and sizes it 630 x 445.
    if (move)
        SDL_SetWindowPosition(m_sdl, rect.left + insets.left, rect.top + insets.top);
    if (!size)
        return;
    const int w = std::max(1, static_cast<int>(rect.right - rect.left - insets.left - insets.right));
    const int h = std::max(1, static_cast<int>(rect.bottom - rect.top - insets.top - insets.bottom));
    // SDL holds every size to its minimum; the program's own sizes are not held to the player's limit.
    if (m_appliedMinWidth > 1 || m_appliedMinHeight > 1) {
        SDL_SetWindowMinimumSize(m_sdl, 1, 1);
        m_appliedMinWidth = m_appliedMinHeight = 1;
    }
    // The minimum was dropped first so SDL does not enlarge the requested size. ApplySizeLimit
    // then clamps the limit to the new size.
    SDL_SetWindowSize(m_sdl, w, h);
    ApplySizeLimit();
}

bool Window::IsSizable() const { return m_sdl && (m_style & WS_THICKFRAME) && !Maximized(); }

void Window::SetSizeLimit(int outerWidth, int outerHeight) {
    // Negative limits count as 0, which means no limit.
    m_limitWidth = std::max(0, outerWidth);
    m_limitHeight = std::max(0, outerHeight);
    ApplySizeLimit();
}

void Window::ApplySizeLimit() {
    if (!m_sdl)
        return;
    const RECT insets = FrameInsets();
    int w = 0, h = 0;
    SDL_GetWindowSize(m_sdl, &w, &h);
    // Without a sizing frame the minimum stays at 1 x 1, which holds nothing.
    int minWidth = 1, minHeight = 1;
    if (m_style & WS_THICKFRAME) {
        // The limit is turned into client pixels and clamped to the present size, so applying it
        // never grows the window. A limit of 800 x 600 with insets 5, 30, 5, 5 and a size of 640 x
        // 480 gives a minimum of 640 x 480.
        minWidth = std::clamp(m_limitWidth - static_cast<int>(insets.left + insets.right), 1, std::max(1, w));
        minHeight = std::clamp(m_limitHeight - static_cast<int>(insets.top + insets.bottom), 1, std::max(1, h));
    }
    // Each change makes SDL send the window's size and place to the window manager again.
    if (minWidth == m_appliedMinWidth && minHeight == m_appliedMinHeight)
        return;
    SDL_SetWindowMinimumSize(m_sdl, minWidth, minHeight);
    m_appliedMinWidth = minWidth;
    m_appliedMinHeight = minHeight;
}

}  // namespace win
