// How lines and outlines are stroked.
#pragma once

#include <cstdint>

namespace draw2d {

struct Pen {
    uint32_t argb = 0xFF000000;
    float width = 1.0f;
    bool dashed = false;  // dashes of three widths with gaps of one
    bool roundDashCaps = false;  // dashes end in half circles
    bool diamondAnchors = false;  // a small diamond at each end of a line
};

}  // namespace draw2d
