/*
 * Turns back-buffer pixels, with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, into
 * RGBA bytes whose alpha is always 0xFF. It writes them with stb_image_write as a PNG in the
 * folder of the running executable, found through /proc/self/exe, and returns the path, or an
 * empty string if the write failed.
 */
#include "ScreenPicture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <filesystem>

std::string WriteScreenPicture(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height) {
    std::vector<uint8_t> rgba;
    rgba.reserve(pixels.size() * 4);
    for (uint32_t c : pixels)
        rgba.insert(rgba.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0xFF});
    const std::string path = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) ? path : std::string();
}
