/*
 * Base for every screen and box. It covers its parent's rectangle, handles Tab and Enter, and
 * forwards commands to the GUI host. Unless it is a box, it carries a SysMenu child whose close
 * button opens exit box 11 and whose window button toggles full screen. OnActivate records the
 * dialog shown before and shows those buttons only in full screen.
 */
#include "lobby/gui/Dialog.h"

#include "lobby/gui/GuiHost.h"
#include "lobby/gui/GuiManager.h"
#include "platform/win/VirtualKeys.h"

namespace lobby {

namespace {
constexpr int kCloseButton = 71;
constexpr int kWindowModeButton = 72;
constexpr int kCloseImage = 45;
constexpr int kWindowModeImage = 46;
constexpr int kExitBox = 11;
}  // namespace

Dialog::SysMenu::SysMenu() {
    SetAlignment(0x124);
    SetSize(0x48, 0, 0);
    SetOffset(-1, 1, false);
    const std::pair<FrameItem*, std::pair<int, int>> buttons[] = {
        {&m_windowMode, {kWindowModeButton, kWindowModeImage}},
        {&m_close, {kCloseButton, kCloseImage}},
    };
    for (const auto& [button, ids] : buttons) {
        button->SetId(ids.first);
        button->image = ids.second;
        button->SetAlignment(0x22);
        button->SetSize(0x11, 0, 0);
        button->SetStyle(Style::Active | Style::Button | Style::Transparent, false);
        button->SetNotify(Notify::Parent);
        AddChild(button, false);
    }
}

bool Dialog::SysMenu::OnChildCommand(int childId) {
    if (childId == kCloseButton)
        GuiManager::Instance().ShowDialog(kExitBox, true);
    else if (childId == kWindowModeButton && GetGuiHost())
        GetGuiHost()->ToggleFullScreen();
    // True for any child id, so each child command counts as handled here.
    return true;
}

void Dialog::SysMenu::Show(bool show) {
    for (FrameItem* button : {&m_windowMode, &m_close}) {
        button->SetVisible(show);
        // Hidden buttons are disabled too, so they are not left active while invisible.
        button->SetDisabled(!show);
    }
}

Dialog::Dialog(uint32_t style) : GroupControl(false), m_dialogStyle(style) {
    SetSize(0x22, 0, 0);
    SetAlignment(0x11);
    if (!HasStyle(DialogStyle::Box))
        AddChild(&m_sysMenu, false);
}

void Dialog::Layout(const ItemRect& area) {
    // With a parent the dialog takes the parent's rectangle and ignores the area passed in; the
    // children are then laid out inside the dialog's own rect.
    const ItemRect& place = GetParent() ? GetParent()->GetRect() : area;
    Measure(place);
    FrameItem::Layout(place);
    LayoutChildren(m_rect, false);
}

bool Dialog::OnKey(int key, bool isCharacter) {
    if (isCharacter)
        return false;
    GuiManager& gui = GuiManager::Instance();
    if (key == win::VK_TAB) {
        bool passed = false;
        FrameItem* focused = gui.GetFocusedItem();
        FrameItem* next = NextFocusable(focused, passed);
        // Tab past the last focusable item wraps by searching again from null with the flag reset.
        // If nothing was focused and nothing is found, focus is set to null.
        if (!next && focused) {
            passed = false;
            next = NextFocusable(nullptr, passed);
        }
        gui.SetFocus(next);
        return true;
    }
    if (key == win::VK_RETURN && m_defaultItem != -1) {
        FrameItem* item = FindItem(m_defaultItem);
        if (!item)
            return false;
        if (!item->IsDisabled())
            OnCommand(item);
        return true;
    }
    return false;
}

void Dialog::OnCommand(FrameItem* item) {
    if (item && GetGuiHost())
        GetGuiHost()->OnCommand(item->GetId(), 0);
}

void Dialog::OnActivate(Dialog* previous) {
    // Reactivating the same dialog keeps the earlier previous, so GetPrevious never returns the
    // dialog itself.
    if (previous != this)
        m_previous = previous;
    if (HasStyle(DialogStyle::Box))
        return;
    m_sysMenu.Show(GetGuiHost() && GetGuiHost()->IsFullScreen());
}

bool Dialog::ShowSysMenu(bool show) {
    if (HasStyle(DialogStyle::Box))
        return false;
    m_sysMenu.Show(show);
    GuiManager::Instance().InvalidateItem(&m_sysMenu);
    return true;
}

void Dialog::SetItemDisabled(int id, bool disabled, bool repaint) {
    FrameItem* item = FindItem(id);
    // A missing id or an unchanged state does nothing, not even a repaint.
    if (!item || item->IsDisabled() == disabled)
        return;
    item->SetDisabled(disabled);
    if (repaint)
        GuiManager::Instance().InvalidateItem(item);
}

}  // namespace lobby
