// A row or column of text buttons that the menu creates and owns.
#pragma once

#include "lobby/gui/GroupControl.h"

namespace lobby {

class SelectMenu : public GroupControl {
public:
    // The style's low four bits: nonzero a row, zero a column; bits 4 to 7 the items' look.
    SelectMenu(int menuStyle, int itemWidth, int itemHeight);

    void SetAlignment(uint32_t alignment) override;

    // Null when the item cannot be made.
    FrameItem* AddItem(const std::string& text, int id, bool enabled);

private:
    bool IsRow() const { return (m_menuStyle & 0xF) != 0; }

    int m_menuStyle;
    int m_itemWidth;
    int m_itemHeight;
};

}  // namespace lobby
