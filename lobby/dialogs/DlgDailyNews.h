// The daily news screen (dialog 10): the service's news page in the embedded browser between "play
// online" and the update check. When the page is not available the screen passes straight on to the
// update check ("start").
#pragma once

#include "lobby/browser/HTMLWindow.h"
#include "lobby/gui/Dialog.h"
#include "lobby/gui/SelectMenu.h"

#include <memory>
#include <string>

namespace lobby {

class DlgDailyNews : public Dialog {
public:
    static constexpr int kId = 10;
    static constexpr int kBack = 33;
    static constexpr int kStart = 54;

    DlgDailyNews();
    ~DlgDailyNews() override;

    // Creates the browser host and starts loading the news page; the result is whether the page is
    // available. Called once, before the main window is first shown.
    bool OpenNews();
    bool IsAvailable() const;
    // The news page's address: the web site's setting, built on first use.
    static const std::string& NewsAddress();

    void OnShow() override;
    void OnHide() override;
    void OnPainted() override;
    void OnResized() override;
    void OnSizing() override;
    void OnClose() override;

    HTMLWindow* GetHost() { return m_host.get(); }

private:
    bool IsCurrent() const;

    FrameItem m_title;
    SelectMenu m_menu;
    bool m_available = false;
    bool m_hiddenWhileSizing = false;
    std::unique_ptr<HTMLWindow> m_host;
};

}  // namespace lobby
