/*
 * Implements the lobby client's application base, which the controller derives from. The
 * constructor records the one live object in g_current, and the static window procedure hands
 * every message to that object's HandleMessage. Run creates the main window, sets up the GUI
 * singletons and lays them out, then calls BeforeShow and shows the window. It then loops over
 * messages, running the test driver and Idle whenever the queue is empty, until WM_QUIT arrives.
 * Full screen and windowed mode share one window: the switch changes its style and position and
 * saves the windowed placement so that it can be restored later.
 */
#include "lobby/app/Application.h"

#include "lobby/app/TestDriver.h"
#include "lobby/gui/GuiManager.h"
#include "lobby/gui/ResourceBinder.h"
#include "platform/sys/Process.h"
#include "platform/win/Win.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lobby {

namespace {

// The one live application object. Current, WindowProc and the destructor read it; only the
// constructor sets it and only that same object's destructor clears it.
Application* g_current = nullptr;

// Dialog id that the system close command opens in HandleMessage.
constexpr int kExitBox = 11;
constexpr int kCursorResource = 138;
constexpr int kIconResource = 142;
// The smallest windowed surface the player can size the window to.
constexpr int kSmallestSurfaceWidth = 512;
constexpr int kSmallestSurfaceHeight = 384;
// Full screen is a borderless popup that covers the work area; windowed mode adds the overlapped
// frame so the player can size and move it.
constexpr win::DWORD kFullScreenStyle = win::WS_POPUP | win::WS_MAXIMIZE;
constexpr win::DWORD kWindowedStyle = win::WS_POPUP | win::WS_OVERLAPPEDWINDOW;
// Used after SetWindowLong changes the style: SWP_FRAMECHANGED makes the window recompute its
// frame for the new style, and the other flags keep the Z order and activation as they are.
constexpr win::UINT kToggleFlags = win::SWP_NOZORDER | win::SWP_NOACTIVATE | win::SWP_FRAMECHANGED |
                                   win::SWP_SHOWWINDOW | win::SWP_NOCOPYBITS | win::SWP_NOSENDCHANGING |
                                   win::SWP_DEFERERASE;

// The process's command line with its arguments separated by blanks.
bool ReadCommandLine(std::string& line) {
    // Reads the whole NUL-separated argument list. If the file cannot be opened, no arguments
    // reach OnArgument.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    if (!in)
        return false;
    line.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Each NUL becomes a blank, including the one after the last argument, so the blank-splitting
    // parser sees separate tokens.
    for (char& c : line)
        if (c == '\0')
            c = ' ';
    return true;
}

// A rectangle with no width or no height counts as empty. ToggleFullScreen uses this to tell
// whether a saved windowed position can be used.
bool IsEmpty(const win::RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// The limit moves the right and bottom edges, whichever edge the player drags.
void KeepSmallestSize(win::RECT& rect) {
    // The limit is the surface size plus the frame, and for the height also the caption. For
    // example, with a frame of 4 and a caption of 20 the window cannot be narrower than 516 or
    // lower than 408; a rectangle from 100 to 400 wide gets its right edge moved to 616.
    const int frame = win::GetSystemMetrics(win::SM_CYFRAME);
    const int width = kSmallestSurfaceWidth + frame;
    const int height = kSmallestSurfaceHeight + frame + win::GetSystemMetrics(win::SM_CYCAPTION);
    if (rect.right - rect.left < width)
        rect.right = rect.left + width;
    if (rect.bottom - rect.top < height)
        rect.bottom = rect.top + height;
}

}  // namespace

// Registers this object as the GUI's host, which the destructor undoes only if this object is
// still the registered one.
Application::Application() {
    // Two application objects would fight over the window procedure and the GUI's host, and which one
    // won would depend on the order in which globals are built.
    if (g_current)
        throw std::logic_error("lobby::Application: a second application object was created");
    g_current = this;
    SetGuiHost(this);
}

Application::~Application() {
    if (g_current != this)
        return;
    g_current = nullptr;
    SetGuiHost(nullptr);
}

// The default hooks do nothing, and Init succeeds, so a derived class overrides only what it
// needs.
void Application::OnCommand(int, int) {}
bool Application::Init() { return true; }
void Application::Exit() {}
void Application::Idle() {}
void Application::OnArgument(const std::string&) {}
void Application::BeforeShow() {}

Application* Application::Current() { return g_current; }

// Does nothing when the process's command line cannot be read.
void Application::ParseCommandLine() {
    std::string line;
    if (ReadCommandLine(line))
        ParseCommandLine(line);
}

void Application::ParseCommandLine(const std::string& line) {
    // The first token is the program's own and is not passed on.
    bool first = true;
    std::string token;
    // The loop runs one step past the end so that the last token is flushed without a trailing
    // separator. For example, "prog /window" gives "prog" (skipped) and then "window" to
    // OnArgument; runs of separators produce no empty tokens.
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != '/' && line[i] != ' ') {
            token += line[i];
            continue;
        }
        if (token.empty())
            continue;
        if (!first)
            OnArgument(token);
        first = false;
        token.clear();
    }
}

// With false, the class is removed again; Run does this after the message loop ends.
bool Application::RegisterWindowClass(bool doRegister) {
    if (!doRegister)
        return win::UnregisterClass(kWindowClass);
    win::WNDCLASS windowClass;
    windowClass.style = win::CS_HREDRAW | win::CS_VREDRAW;
    windowClass.lpfnWndProc = &Application::WindowProc;
    windowClass.hCursor = win::LoadCursorResource(kCursorResource);
    windowClass.hIcon = win::LoadIconResource(kIconResource);
    windowClass.lpszClassName = kWindowClass;
    return win::RegisterClass(windowClass);
}

// The style argument is not used. The default size comes from the GUI and is centred in the work
// area: for a 1920 by 1040 work area and a 1024 by 768 window, dx = (1920 - 1024) / 2 = 448 and dy
// = (1040 - 768) / 2 = 136. If the work area cannot be read, the window stays at 0,0.
win::RECT Application::GetWindowedRect(win::DWORD) const {
    int width = 0, height = 0;
    GuiManager::GetDefaultWindowSize(false, width, height);
    // The window manager draws the frame outside the client area: outer size and client size agree.
    win::RECT rect{0, 0, width, height};
    win::RECT work;
    if (win::SystemParametersInfo(win::SPI_GETWORKAREA, &work)) {
        const int dx = (work.left + work.right - rect.right - rect.left) / 2;
        const int dy = (work.top + work.bottom - rect.bottom - rect.top) / 2;
        rect = win::RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    }
    return rect;
}

// Uses the work area when it can be read; otherwise it falls back to the whole screen.
win::RECT Application::GetFullScreenRect(win::DWORD) const {
    win::RECT work;
    if (!win::SystemParametersInfo(win::SPI_GETWORKAREA, &work))
        work = win::RECT{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
    return work;
}

bool Application::CreateMainWindow() {
    RegisterWindowClass(true);
    const win::DWORD style = m_fullScreen ? kFullScreenStyle : kWindowedStyle;
    const win::RECT rect = m_fullScreen ? GetFullScreenRect(style) : GetWindowedRect(style);
    // In full screen only the size of the rectangle is used and the window is placed at 0,0.
    m_mainWindow =
        win::CreateWindowEx(0, kWindowClass, kTitle, style, m_fullScreen ? 0 : rect.left, m_fullScreen ? 0 : rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, nullptr);
    if (!m_mainWindow)
        return ReportError("Failure to create main window", false, nullptr);
    // The windowed placement is saved at once so that a later switch to full screen and back can
    // restore it.
    if (!m_fullScreen)
        win::GetWindowPlacement(m_mainWindow, &m_placement);
    return true;
}

// Returns -1 when the window cannot be made; otherwise returns the code carried by WM_QUIT.
int Application::Run() {
    if (!CreateMainWindow())
        return -1;
    // The resource binder and the GUI are created only after the window exists. They are laid out
    // before BeforeShow and ShowWindow, so the first paint already shows the laid-out dialogs.
    ResourceBinder::Instance();
    GuiManager& gui = GuiManager::Instance();
    gui.Relayout();
    gui.LayoutDialogs();
    BeforeShow();
    win::ShowWindow(m_mainWindow, m_fullScreen ? win::SW_SHOWMAXIMIZED : win::SW_SHOWNORMAL);
    // An update installer that restarted this program waits for this word.
    sys::Process::NotifyInputIdle();
    win::MSG msg;
    int exitCode = 0;
    for (;;) {
        // PeekMessage does not block, so with an empty queue this loop would spin. Any wait is
        // left to Idle, and Druvel's Idle waits up to a few milliseconds for new input.
        if (!win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            TestDriver::Instance().Step();
            Idle();
            continue;
        }
        if (msg.message == win::WM_QUIT) {
            exitCode = static_cast<int>(msg.wParam);
            break;
        }
        win::TranslateMessage(&msg);
        win::DispatchMessage(&msg);
    }
    // After the loop the GUI is shut down first, then the resources are cleared, then the window
    // class is removed.
    gui.Shutdown();
    ResourceBinder::Instance().Clear();
    RegisterWindowClass(false);
    return exitCode;
}

win::LRESULT Application::WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    // Messages that arrive while no application object exists go to the default procedure.
    if (!g_current)
        return win::DefWindowProc(window, message, wParam, lParam);
    return g_current->HandleMessage(window, message, wParam, lParam);
}

// Marks the GUI's window state stale, lays it out again, and invalidates the whole client area
// with an erase, so the next WM_PAINT draws at the new size.
void Application::RefreshWindow() {
    GuiManager& gui = GuiManager::Instance();
    gui.MarkWindowDirty();
    gui.Relayout();
    win::InvalidateRect(m_mainWindow, nullptr, true);
}

win::LRESULT Application::HandleMessage(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    GuiManager& gui = GuiManager::Instance();
    switch (message) {
        // Painting is done entirely by the GUI. ValidateRect marks the area as drawn, which stops
        // Windows from sending WM_PAINT again straight away.
        case win::WM_PAINT:
            gui.EraseBackground();
            gui.Paint();
            win::ValidateRect(window, nullptr);
            return 1;
        case win::WM_ERASEBKGND:
            gui.EraseBackground();
            return 1;
        // The stored handle is cleared before the window is destroyed, so GetMainWindow returns
        // null from then on and QuitApplication posts the quit message directly.
        case win::WM_CLOSE:
            if (window == m_mainWindow)
                m_mainWindow = nullptr;
            win::DestroyWindow(window);
            return 0;
        case win::WM_DESTROY:
            // Exit code 0 reaches Run through the WM_QUIT message.
            win::PostQuitMessage(0);
            return 0;
        case win::WM_WININICHANGE:
            gui.Relayout();
            break;
        case win::WM_ACTIVATEAPP:
        case win::WM_MOVE:
        case win::WM_MOVING:
        case win::WM_ENTERSIZEMOVE:
            gui.MarkWindowDirty();
            break;
        case win::WM_SIZING:
            gui.MarkWindowDirty();
            // During a drag, lParam points at the rectangle being dragged; changing it in place
            // limits the size Windows applies.
            KeepSmallestSize(*reinterpret_cast<win::RECT*>(lParam));
            gui.OnSizing();
            break;
        case win::WM_SIZE:
        case win::WM_EXITSIZEMOVE:
            // The window layer reports the finished size; the surface is fitted to it at once.
            RefreshWindow();
            break;
        case win::WM_NCHITTEST:
            // In windowed mode, while both the left button and Ctrl are held down (the high bit of
            // GetAsyncKeyState), any point in the window acts as the caption, so the window can be
            // dragged from anywhere.
            if (!m_fullScreen && (win::GetAsyncKeyState(win::VK_LBUTTON) & 0x8000) &&
                (win::GetAsyncKeyState(win::VK_CONTROL) & 0x8000))
                return win::HTCAPTION;
            break;
        case win::WM_KEYDOWN:
        case win::WM_CHAR:
            gui.OnKey(static_cast<int>(wParam), message == win::WM_CHAR);
            break;
        case win::WM_SYSKEYDOWN:
            // Alt+Enter toggles full screen. Every system key returns 0 here and so never reaches
            // the default procedure.
            if (wParam == win::VK_RETURN && (lParam & win::KF_ALTDOWN_BIT))
                ToggleFullScreen();
            return 0;
        case win::WM_SYSCOMMAND:
            // The low four bits of a system command are reserved for Windows and are masked off
            // before comparing. Maximize becomes the full-screen switch, and Close opens the exit
            // dialog instead of closing the window.
            if ((wParam & 0xFFF0) == win::SC_MAXIMIZE) {
                ToggleFullScreen();
                return 0;
            }
            if ((wParam & 0xFFF0) == win::SC_CLOSE) {
                gui.ShowDialog(kExitBox, true);
                return 0;
            }
            break;
        case win::WM_MOUSEMOVE:
        case win::WM_LBUTTONDOWN:
        case win::WM_LBUTTONUP:
            gui.OnMouse(message, win::GetXLParam(lParam), win::GetYLParam(lParam), wParam);
            break;
        default:
            break;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}

// Returns false when there is no window. Otherwise it returns true only if a dialog is current and
// its ShowSysMenu, given the new mode, returns true.
bool Application::ToggleFullScreen() {
    if (!win::IsWindow(m_mainWindow))
        return false;
    m_fullScreen = !m_fullScreen;
    if (m_fullScreen) {
        // The windowed placement is saved before the style change so that leaving full screen can
        // bring it back.
        win::GetWindowPlacement(m_mainWindow, &m_placement);
        win::SetWindowLong(m_mainWindow, win::GWL_STYLE, kFullScreenStyle | win::WS_VISIBLE);
        const win::RECT rect = GetFullScreenRect(kFullScreenStyle);
        win::SetWindowPos(m_mainWindow, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                          kToggleFlags);
    } else {
        win::SetWindowLong(m_mainWindow, win::GWL_STYLE, kWindowedStyle | win::WS_VISIBLE);
        // With no usable saved position, the window is centred at its default size; otherwise the
        // saved placement is restored and shown.
        if (IsEmpty(m_placement.rcNormalPosition)) {
            const win::RECT rect = GetWindowedRect(kWindowedStyle);
            win::SetWindowPos(m_mainWindow, nullptr, rect.left, rect.top, rect.right - rect.left,
                              rect.bottom - rect.top, kToggleFlags);
        } else {
            win::WINDOWPLACEMENT placement = m_placement;
            placement.showCmd = win::SW_SHOW;
            win::SetWindowPlacement(m_mainWindow, &placement);
        }
    }
    RefreshWindow();
    win::UpdateWindow(m_mainWindow);
    win::SetForegroundWindow(m_mainWindow);
    Dialog* dialog = GuiManager::Instance().GetCurrentDialog();
    return dialog && dialog->ShowSysMenu(m_fullScreen);
}

void Application::HideMainWindow() {
    GuiManager::Instance().StopAnimations();
    win::ShowWindow(m_mainWindow, win::SW_HIDE);
}

void BringMainWindowToFront(bool own) {
    // With own set this process's window is used; otherwise another running instance is found by
    // its window class.
    win::HWND window = own ? GetMainWindow() : win::FindWindow(Application::kWindowClass);
    if (!window)
        return;
    if (!win::IsWindowVisible(window) || win::IsIconic(window))
        win::ShowWindow(window, win::IsZoomed(window) ? win::SW_SHOWMAXIMIZED : win::SW_RESTORE);
    win::SetActiveWindow(window);
    win::SetFocus(window);
    const win::UINT keep = win::SWP_NOMOVE | win::SWP_NOSIZE;
    // The window is made topmost and then not topmost, which raises it above other windows without
    // leaving it pinned on top. HWND_TOP then places it first among normal windows.
    win::SetWindowPos(window, win::HWND_TOPMOST, 0, 0, 0, 0, keep);
    win::SetWindowPos(window, win::HWND_NOTOPMOST, 0, 0, 0, 0, keep);
    win::SetWindowPos(window, win::HWND_TOP, 0, 0, 0, 0, keep);
}

void QuitApplication() {
    // Closing goes through HandleMessage, which destroys the window, which posts the quit message.
    // Without a window, the quit message is posted directly.
    if (win::HWND window = GetMainWindow())
        win::SendMessage(window, win::WM_CLOSE, 0, 0);
    else
        win::PostQuitMessage(0);
}

}  // namespace lobby
