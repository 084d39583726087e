/*
 * Shows the news page in an embedded browser host laid over the dialog, with back and start
 * buttons. OpenNews creates the host and records whether navigation began. The show and paint
 * handlers then either make the host visible or, when the page is not available, queue the skip of
 * the news screen. During a resize the host is hidden, and m_hiddenWhileSizing keeps OnPainted
 * from showing it again until OnResized. OnClose detaches the host's view from the dialog's
 * children before destroying the host.
 */
#include "lobby/dialogs/DlgDailyNews.h"

#include "lobby/gui/GuiManager.h"
#include "online/web/WebSite.h"

namespace lobby {

namespace {
constexpr int kBackgroundImage = 24;
}  // namespace

DlgDailyNews::DlgDailyNews() : m_menu(0x11, 100, 45)
{
    SetId(kId);
    SetDefaultItem(kStart);
    image = kBackgroundImage;
    m_title.SetText("[PellowVuva Daily News]");
    m_title.SetSize(0, 500, 40);
    m_title.SetAlignment(0x21);
    m_title.SetOffset(0, 5, false);
    m_title.SetStyle(Style::Text | Style::TextCentre | Style::TextMiddle, false);
    m_title.colourSet = 10;
    m_title.fontSet = 3;
    m_title.fontSize = 1;
    m_menu.SetAlignment(0x41);
    m_menu.SetOffset(0, -12, false);
    m_menu.SetSpacing(20, 0);
    m_menu.AddItem("back", kBack, true);
    m_menu.AddItem("start", kStart, true);
    AddChild(&m_title, false);
    AddChild(&m_menu, false);
}

DlgDailyNews::~DlgDailyNews() = default;

const std::string& DlgDailyNews::NewsAddress()
{
    // Built on the first call from the web site's setting; every later call returns that same
    // string.
    static const std::string address = WebSite::NewsUrl();
    return address;
}

bool DlgDailyNews::OpenNews()
{
    auto host = std::make_unique<HTMLWindow>();
    // A host that could not be created is not configured any further.
    if (!host->Create()) {
        m_available = false;
        return false;
    }
    m_available = host->Navigate(NewsAddress());
    // The view is added as a child before ownership moves into m_host; moving the unique_ptr does
    // not move the host object, so the child pointer stays valid until OnClose.
    AddChild(&host->View(), false);
    m_host = std::move(host);
    return m_available;
}

bool DlgDailyNews::IsAvailable() const
{
    // Unavailable if navigation failed, if there is no host, or if the host no longer reports
    // itself as working.
    return m_available && m_host && m_host->IsOk();
}

bool DlgDailyNews::IsCurrent() const
{
    return GuiManager::Instance().GetCurrentDialog() == this;
}

void DlgDailyNews::OnShow()
{
    m_hiddenWhileSizing = false;
    // Queued, not sent: this runs inside ShowDialog, which must finish before the next screen shows.
    if (!IsAvailable())
        HTMLWindow::QueueSkipNews();
}

void DlgDailyNews::OnPainted()
{
    // Nothing happens while a resize is in progress, so the host is not shown again before
    // OnResized repositions it.
    if (m_hiddenWhileSizing)
        return;
    if (IsAvailable()) {
        if (!m_host->View().IsVisible())
            m_host->Show(true);
        return;
    }
    // An unavailable page hides any visible host and asks again to skip the screen.
    if (m_host && m_host->View().IsVisible())
        m_host->Show(false);
    HTMLWindow::QueueSkipNews();
}

void DlgDailyNews::OnHide()
{
    m_hiddenWhileSizing = false;
    if (m_host)
        m_host->Show(false);
}

void DlgDailyNews::OnSizing()
{
    // Only the current dialog hides its host during a resize.
    if (!m_host || !IsCurrent())
        return;
    m_hiddenWhileSizing = true;
    m_host->Show(false);
}

void DlgDailyNews::OnResized()
{
    m_hiddenWhileSizing = false;
    if (m_host && IsCurrent())
        m_host->Reposition();
}

void DlgDailyNews::OnClose()
{
    if (!m_host)
        return;
    m_host->Show(false);
    // The view leaves m_children before reset destroys the host, so the dialog is not left holding
    // a pointer to a destroyed view.
    std::erase(m_children, static_cast<FrameItem*>(&m_host->View()));
    m_host.reset();
}

}  // namespace lobby
