// A test's own connection to an X display: it finds a program's window by its title, reads where the
// window manager put it and what it shows the desktop, and acts as a player would: keys and the pointer
// (through the XTEST extension), and sizing the window through the window manager.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

class XDesktop {
public:
    using WindowId = unsigned long;

    struct Geometry {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Geometry&) const = default;
    };

    // The pictures of a window's _NET_WM_ICON, the largest one: straight ARGB, top row first.
    struct Icon {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> argb;
    };

    explicit XDesktop(const std::string& displayName);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool Ok() const { return m_display != nullptr; }
    // A window manager runs that names itself on the root window.
    bool HasWindowManager() const;
    // The program's own window with that title (not the window manager's frame around it); 0 when none.
    WindowId FindWindow(const std::string& title) const;
    // Where the client area lies on the screen and how large it is.
    bool ClientGeometry(WindowId window, Geometry* geometry) const;
    // The window manager's frame: left, right, top and bottom; false until the manager has told them.
    bool FrameExtents(WindowId window, int* left, int* right, int* top, int* bottom) const;
    // The client area with the frame around it.
    bool OuterGeometry(WindowId window, Geometry* geometry) const;
    bool IsActive(WindowId window) const;
    Icon LargestIcon(WindowId window) const;

    // A size for the client area, asked of the window manager as the player's drag of a frame edge asks.
    void RequestClientSize(WindowId window, int width, int height) const;
    // A key by its X key symbol, pressed or let go.
    void Key(unsigned long keySymbol, bool down) const;
    void MovePointer(int x, int y) const;
    void LeftButton(bool down) const;

    // Looks at the condition until it holds or the time is over, running `step` (the program's own
    // message loop, in a test that is the program) between looks.
    static bool Await(const std::function<bool()>& condition, int seconds, const std::function<void()>& step = {});

private:
    unsigned long Atom(const char* name) const;
    std::vector<long> CardinalProperty(WindowId window, const char* name) const;

    _XDisplay* m_display = nullptr;
};
