// Decoding of image files (PNG, JPEG, BMP, TGA, ...) into RGBA rows, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

struct DecodedImage {
    std::vector<uint8_t> rgba;
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;
};

// False for data that is not a readable image.
bool DecodeImage(const void* data, size_t size, DecodedImage& image);

} // namespace gfx
