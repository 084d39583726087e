// The pre-transformed vertex of every quad and shape of the user interface: back-buffer pixels with
// depth 0.5 and reciprocal w 1.0, an ARGB colour and one texture coordinate pair (28 bytes).
#pragma once

#include <cstdint>

struct ScreenVertex {
    static constexpr uint32_t FVF = 0x144;  // screen position with rhw, colour, one texture coordinate

    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);
