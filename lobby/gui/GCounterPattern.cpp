/*
 * Spreads a text over counter cells, one character each, filling from the last cell backwards.
 */
#include "lobby/gui/GCounterPattern.h"

namespace lobby {

void GCounterPattern::SetText(const std::string& text) {
    FrameItem::SetText(text);
    int next = static_cast<int>(text.size()) - 1;
    // For "42" over four cells: cell 3 gets '2', cell 2 '4', and cells 1 and 0 are hidden and
    // emptied.
    for (int i = ChildCount() - 1; i >= 0; --i, --next) {
        FrameItem* cell = GetChild(i);
        cell->SetVisible(next >= 0);
        cell->SetText(next >= 0 ? std::string(1, text[static_cast<size_t>(next)]) : std::string());
    }
}

void GCounterPattern::AddCounterCells(int count, int imageId) {
    for (int i = 0; i < count; ++i) {
        FrameItem* cell = AddImageCell(imageId, false);
        cell->SetStyle(Style::Text | Style::TextCentre | Style::TextBottom, false);
        cell->fontSet = 8;
        cell->fontSize = 1;
        cell->colourSet = 18;
    }
}

}  // namespace lobby
