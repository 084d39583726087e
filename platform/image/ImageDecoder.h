// The one decoder of image files for both drawing layers: PNG (libpng), JPEG (libjpeg-turbo) and TGA
// (stb_image) into RGBA rows, top row first. Other formats, empty images and sizes that the bytes present
// cannot hold are refused before any pixel memory is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace image {

// Larger claims are refused before any pixel memory is taken: 4096 x 4096, or a cube texture's
// six 1024 x 1024 faces with room to spare.
constexpr uint32_t MaxSide = 16384;
constexpr uint64_t MaxPixels = 4096ull * 4096ull;

struct DecodedImage {
    std::vector<uint8_t> rgba;
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;
};

// False, leaving `image` as it was, for data that is not a readable image of a supported format.
bool DecodeImage(const void* data, size_t size, DecodedImage& image);

}  // namespace image
