// The host of the embedded browser on the news screen: a host window that receives the browser's
// finished fetches, the browser itself, and the item that shows its page over the lobby surface.
// A page that does not load marks the host failed and passes the news screen on to the update check.
#pragma once

#include "lobby/browser/BrowserView.h"
#include "platform/browser/Browser.h"
#include "platform/win/Types.h"

#include <memory>
#include <string>

namespace lobby {

class HTMLWindow : public browser::BrowserEvents {
public:
    static constexpr const char* kWindowClass = "BrowserWindowClass_F8C6F498-12F8-485c-8097-9CA3B8BCAE6B";
    // The browser's margins on the virtual screen: it shows at (160, 50), 724 x 648.
    static constexpr int kMarginLeft = 160;
    static constexpr int kMarginRight = 140;
    static constexpr int kMarginTop = 50;
    static constexpr int kMarginBottom = 70;
    static constexpr int kNewsDialogId = 10;
    static constexpr int kStartCommand = 54;

    HTMLWindow();
    ~HTMLWindow() override;
    HTMLWindow(const HTMLWindow&) = delete;
    HTMLWindow& operator=(const HTMLWindow&) = delete;

    // The host window and the browser. On failure the error box says so, the host is marked failed
    // and nothing more is set up.
    bool Create();
    // Starts loading the address; false (and the host failed) when it cannot start.
    bool Navigate(const std::string& address);
    void Show(bool show);
    void Reposition();
    bool IsOk() const { return !m_failed; }

    // When the news screen is current, the start command is queued: it runs in the message loop's next
    // turn, never inside the show or the paint that found the news missing.
    static void QueueSkipNews();

    // The item the news screen shows the page with; hidden until Show(true).
    BrowserView& View() { return m_view; }
    browser::Browser* GetBrowser() { return m_browser.get(); }

private:
    static win::LRESULT WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

    // browser::BrowserEvents
    void PostFetchDone() override;
    void OnDocumentComplete(const std::string& url) override;
    void OnNavigateError(const std::string& url) override;
    void OnInvalidate() override;

    void Press(int x, int y);
    void Redraw();

    win::HWND m_window = nullptr;
    BrowserView m_view;
    std::unique_ptr<browser::Browser> m_browser;
    bool m_failed = false;
};

}  // namespace lobby
