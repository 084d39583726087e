/*
 * Paints its own look and background, then each child without restoring the child's background.
 */
#include "lobby/gui/GColumnsArea.h"

namespace lobby {

void GColumnsArea::Paint(draw2d::Graphics& g, bool restoreBackground) {
    FrameItem::Paint(g, restoreBackground);
    for (FrameItem* child : m_children)
        child->Paint(g, false);
}

}  // namespace lobby
