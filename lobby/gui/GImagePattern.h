// A row of image cells that answers as one item; its kinds show a number one character per cell,
// signs by a text mask, or a number from digit images (the coin balance).
#pragma once

#include "lobby/gui/GroupControl.h"

namespace lobby {

class GImagePattern : public GroupControl {
public:
    GImagePattern();

    void SetAlignment(uint32_t alignment) override;
    // The pattern, the images of its visible cells, then the texts of the cells that have the text
    // style: a shadow in the font set's font 1 and colour 0, the text in font 0 and colour 1.
    void Paint(draw2d::Graphics& g, bool restoreBackground) override;

    // The new cell (owned by the pattern), added with the pattern's spacing.
    FrameItem* AddImageCell(int imageId, bool visible);
};

}  // namespace lobby
