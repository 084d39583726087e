/*
 * Builds menu items. Each FrameItem is created here and handed to the group. It is then sized,
 * styled and given its id from the menu's style bits and the look table.
 */
#include "lobby/gui/SelectMenu.h"

#include "lobby/gui/ReportError.h"

#include <new>

namespace lobby {

namespace {

constexpr uint32_t kRow = 0x100;
constexpr uint32_t kColumn = 0x200;
constexpr uint32_t kLeftTop = 0x22;
constexpr int kFirstChildCommand = 4095;

struct Look {
    int fontSize;
    int colourSet;
    uint32_t pressedStyle;
};

// Indexed by bits 4 to 7 of the menu style: menuStyle 0x21 is a centred row with look 2, which
// means font size 2, colour set 13, embossed when pressed.
constexpr Look kLooks[] = {
    {0, 14, Style::Shadowed},
    {1, 14, Style::Shadowed},
    {2, 13, Style::Embossed},
    {3, 13, Style::Embossed},
};

}  // namespace

SelectMenu::SelectMenu(int menuStyle, int itemWidth, int itemHeight)
    : GroupControl(true), m_menuStyle(menuStyle), m_itemWidth(itemWidth), m_itemHeight(itemHeight) {
    SetSize(IsRow() ? 0x48 : 0x84, 0, 0);
    SetAlignment(0);
}

void SelectMenu::SetAlignment(uint32_t alignment) {
    GroupControl::SetAlignment(alignment | (IsRow() ? kRow : kColumn));
}

FrameItem* SelectMenu::AddItem(const std::string& text, int id, bool enabled) {
    // With nothrow, an allocation failure becomes an error box and a null result.
    FrameItem* item = new (std::nothrow) FrameItem();
    if (!item) {
        ReportError("Memory allocation failure", false, nullptr);
        return nullptr;
    }
    AddChild(item, true);
    item->SetText(text);
    item->SetAlignment(kLeftTop);
    item->SetSize(0, m_itemWidth, m_itemHeight);
    uint32_t style = Style::Text | Style::Active | Style::Button | Style::Glow | Style::TextMiddle;
    if ((m_menuStyle & 0xF) == 1)
        style |= Style::TextCentre;
    // Looks 4 to 15 leave the item's default font and colour sets.
    const unsigned look = (static_cast<unsigned>(m_menuStyle) >> 4) & 0xF;
    if (look < std::size(kLooks)) {
        item->fontSet = 3;
        item->fontSize = kLooks[look].fontSize;
        item->colourSet = kLooks[look].colourSet;
        style |= kLooks[look].pressedStyle;
    }
    item->SetStyle(style, false);
    if (id != 0) {
        item->SetId(id);
        // Ids below 4095 notify the dialog's command handler and higher ones the parent; id 0 sets
        // no notification.
        item->SetNotify(id < kFirstChildCommand ? Notify::DialogCommand : Notify::Parent);
    }
    if (!enabled)
        item->SetDisabled(true);
    return item;
}

}  // namespace lobby
