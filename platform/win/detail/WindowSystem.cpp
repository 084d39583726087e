// The window layer's process-wide state.
#include "platform/win/detail/WindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "platform/win/Icon.h"
#include "platform/win/detail/Cursor.h"

namespace win {

namespace {
// Key of the pointer shape the desktop shows before a program sets one.
constexpr int kDesktopArrow = 0;

// A program's icons lie beside it, in "Icons/<program name>-<resource number>.png", so that programs
// sharing one folder keep their own numbers.
std::string IconPath(int resourceId) {
    // Example: a program at /opt/app/game asking for resource 101 gets
    // /opt/app/Icons/game-101.png. If the link cannot be read, the path is empty.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (program.parent_path() / "Icons" / (program.stem().string() + "-" + std::to_string(resourceId) + ".png"))
        .string();
}
}  // namespace

WindowSystem& WindowSystem::Get() {
    // Constructed on the first call and destroyed at exit, when SDL video is shut down if it was
    // started.
    static WindowSystem system;
    return system;
}

WindowSystem::WindowSystem() = default;

WindowSystem::~WindowSystem() {
    // Windows, cursors and icons are released while SDL is still up, since each Window destroys
    // its SDL window in its destructor.
    m_windows.clear();
    m_cursors.clear();
    m_icons.clear();
    if (m_videoReady)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowSystem::EnsureVideo() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_videoReady)
        return true;
    // Ctrl+C ends the program as any other; the programs have their own close path.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // With this hint, a click that focuses a window is also delivered to it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // Later calls return at once. The cursor position and the default shape are seeded only on
    // this first successful start.
    m_videoReady = true;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    m_input.cursor = POINT{x, y};
    m_input.cursorShape = LoadCursor(kDesktopArrow);
    return true;
}

bool WindowSystem::AddClass(const WNDCLASS& windowClass) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Both a name and a procedure are required, and a name that is already registered is refused.
    if (!windowClass.lpszClassName || !windowClass.lpfnWndProc)
        return false;
    std::string name = windowClass.lpszClassName;
    if (m_classes.count(name))
        return false;
    ClassEntry entry{windowClass, name};
    m_classes.emplace(name, entry);
    // The stored class points its name at the entry's own string, so FindClass hands out a name
    // that does not depend on the caller's buffer.
    m_classes[name].windowClass.lpszClassName = m_classes[name].name.c_str();
    return true;
}

bool WindowSystem::RemoveClass(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A class that still has a live window, one not being destroyed, cannot be removed. The mutex
    // is recursive, so FindByClass may lock it again.
    if (FindByClass(name))
        return false;
    return m_classes.erase(name) > 0;
}

bool WindowSystem::FindClass(const std::string& name, WNDCLASS* windowClass) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = m_classes.find(name);
    if (it == m_classes.end())
        return false;
    *windowClass = it->second.windowClass;
    return true;
}

HWND WindowSystem::AddWindow(std::unique_ptr<Window> window) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_windows.push_back(std::move(window));
    // A handle is the address of the Window object and stays valid until RemoveWindow.
    return m_windows.back().get();
}

void WindowSystem::RemoveWindow(HWND window) {
    std::unique_ptr<Window> removed;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        auto it =
            std::find_if(m_windows.begin(), m_windows.end(), [window](const auto& w) { return w.get() == window; });
        if (it == m_windows.end())
            return;
        // Ownership moves out under the lock, so the Window and its SDL window are destroyed when
        // removed leaves scope, after the input slots are cleared.
        removed = std::move(*it);
        m_windows.erase(it);
    }
    if (m_input.moving == window)
        SDL_CaptureMouse(SDL_FALSE);
    // Every input slot that names the window is cleared so that none keeps a handle to the
    // destroyed window.
    for (HWND* slot : {&m_input.capture, &m_input.focus, &m_input.active, &m_input.moving})
        if (*slot == window)
            *slot = nullptr;
}

bool WindowSystem::Contains(HWND window) {
    if (!window)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return std::any_of(m_windows.begin(), m_windows.end(), [window](const auto& w) { return w.get() == window; });
}

HWND WindowSystem::FindByClass(const std::string& className) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const auto& window : m_windows)
        if (window->ClassName() == className && !window->Destroying())
            return window.get();
    return nullptr;
}

HWND WindowSystem::FromSdlId(uint32_t sdlWindowId) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const auto& window : m_windows)
        if (window->Sdl() && SDL_GetWindowID(window->Sdl()) == sdlWindowId)
            return window.get();
    return nullptr;
}

std::vector<HWND> WindowSystem::Windows() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    std::vector<HWND> all;
    for (const auto& window : m_windows)
        all.push_back(window.get());
    return all;
}

std::thread::id WindowSystem::OwnerOf(HWND window) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const auto& w : m_windows)
        if (w.get() == window)
            return w->Owner();
    // A default id means no such window, and MessageQueue answers messages sent to such a window
    // at once.
    return std::thread::id();
}

HCURSOR WindowSystem::LoadCursor(int resourceId) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // There is one cursor per resource number, made on the first request; later calls return the
    // same handle.
    std::unique_ptr<Cursor>& cursor = m_cursors[resourceId];
    if (!cursor)
        cursor = std::make_unique<Cursor>();
    return cursor.get();
}

HICON WindowSystem::LoadIcon(int resourceId) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    std::unique_ptr<Icon>& icon = m_icons[resourceId];
    if (!icon)
        icon = std::make_unique<Icon>(IconPath(resourceId));
    return icon->IsEmpty() ? nullptr : icon.get();
}

void WindowSystem::ApplyCursorVisibility() {
    if (!m_videoReady)
        return;
    // The cursor shows only when the show count is 0 or more and a shape is set.
    bool visible = m_input.cursorShowCount >= 0 && m_input.cursorShape != nullptr;
    if (visible)
        m_input.cursorShape->Apply();
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace win
