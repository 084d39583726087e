/*
 * Wraps one Xlib connection for end-to-end tests: looking windows up by title, reading EWMH
 * properties that the window manager maintains, and faking input through XTEST. Property reads go
 * through CardinalProperty, which copies 32-bit items out of Xlib's buffer and frees it. Every
 * input request is flushed at once, so its effect can be awaited right after the call. Await polls
 * a condition every kLookMs milliseconds. The process-wide error handler turns X errors on
 * vanished windows into failed lookups.
 */
#include "tests/support/desktop/XDesktop.h"

#include "platform/sys/Clock.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

namespace {

// Milliseconds between two looks of Await.
constexpr int kLookMs = 20;

// A window that went away between two looks fails that look; Xlib's own handler would end the test.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// WM_NAME in whatever encoding the program set it (SDL sets UTF-8).
std::string TitleOf(Display* display, Window window) {
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length is in 32-bit units, so at most 4096 bytes of title are read; only 8-bit data is
    // taken, counted in bytes.
    if (XGetWindowProperty(display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        title.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return title;
}

Window FindByTitle(Display* display, Window under, const std::string& title) {
    // A window is tested before its children, and the search stops at the first match, depth first
    // in the order XQueryTree gives.
    if (TitleOf(display, under) == title)
        return under;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window that vanished makes the query fail; that branch then yields 0.
    if (!XQueryTree(display, under, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = FindByTitle(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

}  // namespace

XDesktop::XDesktop(const std::string& displayName) : m_display(XOpenDisplay(displayName.c_str())) {
    // The handler is process-wide and is set even when the display did not open.
    XSetErrorHandler(&IgnoreError);
}

XDesktop::~XDesktop() {
    if (m_display)
        XCloseDisplay(m_display);
}

// False: the atom is created when the server does not know it yet.
unsigned long XDesktop::Atom(const char* name) const { return XInternAtom(m_display, name, False); }

std::vector<long> XDesktop::CardinalProperty(WindowId window, const char* name) const {
    std::vector<long> values;
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Any property type is accepted; only format 32 is read, up to 1<<24 items.
    if (XGetWindowProperty(m_display, window, Atom(name), 0, 1L << 24, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items as longs.
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return values;
}

bool XDesktop::HasWindowManager() const {
    const Window root = DefaultRootWindow(m_display);
    if (CardinalProperty(root, "_NET_SUPPORTING_WM_CHECK").empty())
        return false;
    // Openbox names its theme on the root window once its start-up is over; a window mapped before that
    // may never be shown.
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // One unit is enough: only whether the property exists matters, and type None means it is
    // absent.
    const bool named = XGetWindowProperty(m_display, root, Atom("_OB_THEME"), 0, 1, False, AnyPropertyType, &type,
                                          &format, &count, &after, &data) == Success &&
                       type != None;
    if (data)
        XFree(data);
    return named;
}

XDesktop::WindowId XDesktop::FindWindow(const std::string& title) const {
    return FindByTitle(m_display, DefaultRootWindow(m_display), title);
}

bool XDesktop::ClientGeometry(WindowId window, Geometry* geometry) const {
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0, y = 0;
    // The attributes' x and y are relative to the parent, usually the manager's frame, so the
    // origin is translated to root coordinates instead.
    if (!XGetWindowAttributes(m_display, window, &attributes) ||
        !XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child))
        return false;
    *geometry = Geometry{x, y, attributes.width, attributes.height};
    return true;
}

bool XDesktop::FrameExtents(WindowId window, int* left, int* right, int* top, int* bottom) const {
    const std::vector<long> extents = CardinalProperty(window, "_NET_FRAME_EXTENTS");
    // _NET_FRAME_EXTENTS holds exactly left, right, top, bottom.
    if (extents.size() != 4)
        return false;
    *left = static_cast<int>(extents[0]);
    *right = static_cast<int>(extents[1]);
    *top = static_cast<int>(extents[2]);
    *bottom = static_cast<int>(extents[3]);
    return true;
}

bool XDesktop::OuterGeometry(WindowId window, Geometry* geometry) const {
    int left = 0, right = 0, top = 0, bottom = 0;
    Geometry client;
    if (!ClientGeometry(window, &client) || !FrameExtents(window, &left, &right, &top, &bottom))
        return false;
    *geometry = Geometry{client.x - left, client.y - top, client.width + left + right, client.height + top + bottom};
    return true;
}

bool XDesktop::IsActive(WindowId window) const {
    const std::vector<long> active = CardinalProperty(DefaultRootWindow(m_display), "_NET_ACTIVE_WINDOW");
    // Only the first value, the active window's id, is compared.
    return !active.empty() && static_cast<WindowId>(active[0]) == window;
}

XDesktop::Icon XDesktop::LargestIcon(WindowId window) const {
    const std::vector<long> data = CardinalProperty(window, "_NET_WM_ICON");
    Icon largest;
    // Pictures follow each other: width, height, then width x height pixels.
    for (size_t at = 0; at + 2 <= data.size();) {
        const long width = data[at], height = data[at + 1];
        // A non-positive size or a picture running past the data ends the walk, keeping the
        // largest picture found so far.
        if (width <= 0 || height <= 0 || at + 2 + static_cast<size_t>(width * height) > data.size())
            break;
        // Only a strictly larger picture replaces the kept one, so of two equal sizes the first
        // stays. With a 16x16 then a 32x32 picture, the 32x32 one is returned.
        if (width * height > static_cast<long>(largest.argb.size())) {
            largest.width = static_cast<int>(width);
            largest.height = static_cast<int>(height);
            largest.argb.clear();
            for (long i = 0; i < width * height; ++i)
                largest.argb.push_back(static_cast<uint32_t>(data[at + 2 + static_cast<size_t>(i)]));
        }
        at += 2 + static_cast<size_t>(width * height);
    }
    return largest;
}

void XDesktop::RequestClientSize(WindowId window, int width, int height) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Atom("_NET_MOVERESIZE_WINDOW");
    event.xclient.format = 32;
    // Width and height given; the source is the user (2), as a pager or the player's own drag.
    event.xclient.data.l[0] = (1 << 10) | (1 << 11) | (2 << 12);
    event.xclient.data.l[3] = width;
    event.xclient.data.l[4] = height;
    // Sent to the root with the substructure masks, which is where the window manager listens for
    // such requests.
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    // Xlib buffers requests; the flush makes the request go out now.
    XFlush(m_display);
}

void XDesktop::Key(unsigned long keySymbol, bool down) const {
    // No delay: the event is sent at once.
    XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, keySymbol), down ? True : False, CurrentTime);
    XFlush(m_display);
}

void XDesktop::MovePointer(int x, int y) const {
    // Screen -1 places the pointer on the screen it is already on.
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XFlush(m_display);
}

void XDesktop::LeftButton(bool down) const {
    // Button 1 is the left button.
    XTestFakeButtonEvent(m_display, 1, down ? True : False, CurrentTime);
    XFlush(m_display);
}

bool XDesktop::Await(const std::function<bool()>& condition, int seconds, const std::function<void()>& step) {
    const uint32_t end = sys::TimeGetTime() + static_cast<uint32_t>(seconds) * 1000;
    for (;;) {
        // The condition is looked at before the time is checked, so with zero seconds it is still
        // looked at once; step runs only between failed looks.
        if (condition())
            return true;
        if (static_cast<int32_t>(sys::TimeGetTime() - end) >= 0)
            return false;
        if (step)
            step();
        sys::SleepMs(kLookMs);
    }
}
