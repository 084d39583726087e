/*
 * Decodes an in-memory image with stb_image into tightly packed 8-bit RGBA, width times height
 * times 4 bytes. It fails on null, empty or over-INT_MAX input, and on anything stb_image cannot
 * read.
 */
#include "platform/gfx/ImageDecoder.h"

#include <climits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
// Textures are at most 16384 pixels a side; larger claims fail before any allocation.
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace gfx {

bool DecodeImage(const void* data, size_t size, DecodedImage& image) {
    if (!data || size == 0 || size > size_t(INT_MAX)) return false;
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, while channels still reports the
    // file's own count.
    stbi_uc* pixels = stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(size), &width, &height, &channels, 4);
    if (!pixels) return false;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    // Grey-alpha (2) and RGBA (4) files carry alpha; grey and RGB files are expanded with an
    // opaque alpha.
    image.hasAlpha = channels == 2 || channels == 4;
    image.rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return true;
}

} // namespace gfx
