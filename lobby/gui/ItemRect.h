// An item's place on the 1024 x 768 virtual screen, in whole pixels.
#pragma once

namespace lobby {

struct ItemRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // The right and bottom edges are outside.
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

}  // namespace lobby
