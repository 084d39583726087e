// One window of the window layer: its class, procedure, style and, unless message-only, its SDL window.
#pragma once

#include <string>
#include <thread>

#include "platform/win/Types.h"

struct SDL_Window;

namespace win {

class Window {
public:
    Window(std::string className, WNDPROC procedure, UINT classStyle, DWORD style, DWORD exStyle);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Makes the SDL window (hidden); false when SDL cannot make one.
    bool Open(const std::string& title, int32_t x, int32_t y, int32_t width, int32_t height);

    const std::string& ClassName() const { return m_className; }
    WNDPROC Procedure() const { return m_procedure; }
    UINT ClassStyle() const { return m_classStyle; }
    SDL_Window* Sdl() const { return m_sdl; }
    std::thread::id Owner() const { return m_owner; }
    bool IsMessageOnly() const { return m_sdl == nullptr; }

    DWORD Style() const { return m_style; }
    void SetStyle(DWORD style);
    DWORD ExStyle() const { return m_exStyle; }
    void SetExStyle(DWORD exStyle) { m_exStyle = exStyle; }

    std::string Title() const;
    void SetTitle(const std::string& title);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Minimized() const;
    bool Maximized() const;
    void Minimize();
    void Maximize();
    void Restore();

    // Outer rectangle and client rectangle in screen coordinates.
    RECT OuterRect() const;
    RECT ClientScreenRect() const;
    void SetOuterRect(const RECT& rect, bool move, bool size);

    // A window with a sizing frame (WS_THICKFRAME) can be sized by the player through the window manager.
    bool IsSizable() const;
    // The smallest outer size the window manager lets the player size the window to (0: no limit).
    // The program itself may still size the window smaller; the player then cannot size it below that.
    void SetSizeLimit(int outerWidth, int outerHeight);
    // Hands the limit to the window manager again, in client pixels of the frame it draws now.
    void ApplySizeLimit();

    bool NeedsPaint() const { return m_needsPaint; }
    void SetNeedsPaint(bool needsPaint) { m_needsPaint = needsPaint; }
    bool Destroying() const { return m_destroying; }
    void SetDestroying() { m_destroying = true; }

private:
    RECT FrameInsets() const;

    std::string m_className;
    WNDPROC m_procedure;
    UINT m_classStyle;
    DWORD m_style;
    DWORD m_exStyle;
    std::string m_title;
    SDL_Window* m_sdl = nullptr;
    std::thread::id m_owner;
    bool m_visible = false;
    bool m_needsPaint = false;
    bool m_destroying = false;
    int m_limitWidth = 0;
    int m_limitHeight = 0;
    // What SDL holds now: 1 x 1 holds nothing.
    int m_appliedMinWidth = 1;
    int m_appliedMinHeight = 1;
};

}  // namespace win
