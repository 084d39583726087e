/*
 * Cells are added hidden, and SetText shows cell i only for a non-blank mask character at i; a
 * mask shorter than the cells hides the rest.
 */
#include "lobby/gui/GTriggerPattern.h"

namespace lobby {

void GTriggerPattern::SetText(const std::string& mask) {
    FrameItem::SetText(mask);
    for (int i = 0; i < ChildCount(); ++i)
        GetChild(i)->SetVisible(static_cast<size_t>(i) < mask.size() && mask[static_cast<size_t>(i)] != ' ');
}

void GTriggerPattern::AddSignCells(const std::vector<int>& imageIds) {
    for (int id : imageIds)
        AddImageCell(id, false);
}

}  // namespace lobby
