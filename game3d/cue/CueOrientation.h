// The cue's pose as it travels to the opponent: the rotation of its world matrix as a quaternion and
// the lifted tip point, seven little-endian 32-bit floats, 28 bytes.
#pragma once

#include "platform/gfx/Math.h"

#include <cstdint>
#include <vector>

class CueOrientation {
public:
    static constexpr size_t Size = 28;

    static std::vector<uint8_t> Write(const gfx::D3DXMATRIX& world);
    // False, world untouched, for any size but 28 bytes.
    static bool Read(const uint8_t* data, size_t size, gfx::D3DXMATRIX& world);
};
