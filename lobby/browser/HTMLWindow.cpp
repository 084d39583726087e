#include "lobby/browser/HTMLWindow.h"

#include "lobby/gui/GuiHost.h"
#include "lobby/gui/GuiManager.h"
#include "lobby/gui/ReportError.h"
#include "platform/win/Win.h"

#include <map>
#include <system_error>

namespace lobby {

namespace {

constexpr win::UINT kFetchDoneMessage = win::WM_USER + 1;
// CS_VREDRAW | CS_HREDRAW | CS_CLASSDC | CS_PARENTDC | CS_BYTEALIGNCLIENT.
constexpr win::UINT kClassStyle = 0x10C3;
constexpr int kCursorResource = 138;
// WS_EX_TRANSPARENT: the host window takes no mouse input of its own.
constexpr win::DWORD kExTransparent = 0x20;

// The hosts by their window; all live on the GUI's thread.
std::map<win::HWND, HTMLWindow*>& Hosts()
{
    static std::map<win::HWND, HTMLWindow*> hosts;
    return hosts;
}

bool NewsScreenCurrent()
{
    Dialog* current = GuiManager::Instance().GetCurrentDialog();
    return current && current->GetId() == HTMLWindow::kNewsDialogId;
}

bool& SkipQueued()
{
    static bool queued = false;
    return queued;
}

void RunQueuedSkip(win::HWND, win::UINT, win::UINT_PTR id, win::DWORD)
{
    win::KillTimer(nullptr, id);
    SkipQueued() = false;
    if (NewsScreenCurrent() && GetGuiHost())
        GetGuiHost()->OnCommand(HTMLWindow::kStartCommand, 0);
}

}  // namespace

void HTMLWindow::QueueSkipNews()
{
    if (SkipQueued() || !NewsScreenCurrent())
        return;
    // A one-shot timer of no delay: the command runs in the message loop's next turn.
    SkipQueued() = win::SetTimer(nullptr, 0, 0, RunQueuedSkip) != 0;
}

HTMLWindow::HTMLWindow() : m_view([this](int x, int y) { Press(x, y); })
{
    m_view.SetVisible(false);
}

HTMLWindow::~HTMLWindow()
{
    // The browser's fetch thread posts to the window: it ends first.
    m_browser.reset();
    if (m_window) {
        Hosts().erase(m_window);
        win::DestroyWindow(m_window);
        win::UnregisterClass(kWindowClass);
    }
}

bool HTMLWindow::Create()
{
    win::WNDCLASS windowClass;
    windowClass.style = kClassStyle;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hCursor = win::LoadCursorResource(kCursorResource);
    windowClass.lpszClassName = kWindowClass;
    win::RegisterClass(windowClass);
    // The window layer embeds no child windows: the host window only receives the browser's messages,
    // and the page is drawn over the lobby surface by the view item.
    ItemRect surfaceRect, windowRect;
    GuiManager::Instance().MapSurfaceRect(kMarginLeft, kMarginRight, kMarginTop, kMarginBottom, surfaceRect,
                                          windowRect);
    m_window = win::CreateWindowEx(kExTransparent, kWindowClass, "", win::WS_CHILD, windowRect.x, windowRect.y,
                                   windowRect.width, windowRect.height, win::HWND_MESSAGE);
    if (!m_window) {
        m_failed = true;
        return ReportError("Failure to create Browser window.", false, nullptr);
    }
    Hosts()[m_window] = this;
    try {
        m_browser = std::make_unique<browser::Browser>(*this);
    } catch (const std::system_error&) {
        m_failed = true;
        return ReportError("Failure to create Browser Object", false, nullptr);
    }
    Reposition();
    return true;
}

bool HTMLWindow::Navigate(const std::string& address)
{
    m_failed = !m_browser || !m_browser->Navigate(address);
    return !m_failed;
}

void HTMLWindow::Show(bool show)
{
    if (!show) {
        if (m_browser)
            m_browser->Stop();
        // No repaint from here: the screen is on its way out or the window is being sized, and a
        // repaint would tell the screen it was painted, which shows the page again.
        m_view.SetVisible(false);
        return;
    }
    m_view.SetVisible(true);
    Reposition();
    Redraw();
}

void HTMLWindow::Reposition()
{
    if (!m_window)
        return;
    // The page is laid out on the virtual surface; the surface's scaling into the window carries it
    // through every window size and the full-screen switch.
    ItemRect surfaceRect, windowRect;
    GuiManager::Instance().MapSurfaceRect(kMarginLeft, kMarginRight, kMarginTop, kMarginBottom, surfaceRect,
                                          windowRect);
    m_view.Place(surfaceRect);
    if (m_browser)
        m_browser->SetViewSize(surfaceRect.width, surfaceRect.height);
}

win::LRESULT HTMLWindow::WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message != kFetchDoneMessage)
        return win::DefWindowProc(window, message, wParam, lParam);
    const auto found = Hosts().find(window);
    if (found != Hosts().end() && found->second->m_browser)
        found->second->m_browser->DeliverFetches();
    return 0;
}

void HTMLWindow::PostFetchDone()
{
    win::PostMessage(m_window, kFetchDoneMessage, 0, 0);
}

void HTMLWindow::OnDocumentComplete(const std::string&)
{
    if (m_failed)
        QueueSkipNews();
}

void HTMLWindow::OnNavigateError(const std::string&)
{
    m_failed = true;
    QueueSkipNews();
}

void HTMLWindow::OnInvalidate()
{
    if (m_view.IsVisible())
        Redraw();
}

void HTMLWindow::Press(int x, int y)
{
    if (!m_browser)
        return;
    m_browser->MouseMove(x, y);
    m_browser->MouseDown(x, y);
    m_browser->MouseUp(x, y);
}

void HTMLWindow::Redraw()
{
    if (!m_browser)
        return;
    m_browser->Draw(m_view.Pixels(), 0, 0);
    GuiManager::Instance().InvalidateItem(&m_view);
}

}  // namespace lobby
