// A row of cells that shows a text one character per cell, right-aligned (the numbers of a list column).
#pragma once

#include "lobby/gui/GImagePattern.h"

namespace lobby {

class GCounterPattern : public GImagePattern {
public:
    // The last characters fill the last cells; cells left over at the front are hidden, and a text
    // longer than the cells loses its first characters.
    void SetText(const std::string& text) override;

    // count hidden cells with the image, each showing one character.
    void AddCounterCells(int count, int imageId);
};

}  // namespace lobby
