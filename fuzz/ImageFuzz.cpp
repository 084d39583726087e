// Image files: the one decoder that both drawing layers use, and the lobby's picture reader
// (which adds TIFF) on top of it.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/draw2d/Image.h"
#include "platform/image/ImageDecoder.h"
#include "tools/gen-lobby-images/LobbyImageWriter.h"

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>

// Each input goes through both readers. When the shared decoder accepts, its image must be
// non-empty, within MaxPixels and hold exactly four bytes per pixel (24 x 16 gives 1536 bytes).
// The products are taken in 64 bits so that a large width times height cannot wrap before the
// comparison.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    image::DecodedImage decoded;
    if (image::DecodeImage(data, size, decoded)) {
        FUZZ_CHECK(decoded.width > 0 && decoded.height > 0);
        FUZZ_CHECK(uint64_t(decoded.width) * decoded.height <= image::MaxPixels);
        FUZZ_CHECK(decoded.rgba.size() == size_t(decoded.width) * decoded.height * 4);
    }
    // The drawing layer's reader runs whatever the decoder said, so the pixel bound is checked for
    // rejected inputs too.
    const draw2d::Image picture = draw2d::Image::FromMemory(data, size);
    FUZZ_CHECK(uint64_t(picture.Width()) * uint64_t(picture.Height()) <= image::MaxPixels);
    return 0;
}

namespace {

// A small picture with a gradient, an edge and some transparency, so that every format has work.
draw2d::Image Picture() {
    // Left of x = 12 the alpha is 0xFF, right of it 0x80. Red is x * 10 (at most 230), green is y
    // * 15 (at most 225) and blue is (x ^ y) * 8 (at most 31 * 8 = 248), so no channel spills into
    // its neighbour.
    constexpr int width = 24, height = 16;
    std::vector<uint32_t> argb(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            argb[y * width + x] = (x < 12 ? 0xFF000000u : 0x80000000u) | uint32_t(x * 10) << 16 |
                                  uint32_t(y * 15) << 8 | uint32_t((x ^ y) * 8);
    return draw2d::Image::FromArgb(argb.data(), width, height);
}

// The lobby writers take a path, so the picture goes to a fixed temporary file that is read back
// and then removed. A failed write gives an empty seed.
std::vector<uint8_t> Written(bool (*write)(const draw2d::Image&, const std::string&), const draw2d::Image& picture) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "pv-fuzz-seed-image";
    std::vector<uint8_t> bytes;
    if (write(picture, path.string())) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(path);
    return bytes;
}

// stb hands over its output in one or more chunks; each is appended to the vector passed as the
// context.
void Collect(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

}  // namespace

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    const draw2d::Image picture = Picture();
    seeds.emplace_back("lobby.jpg", Written(LobbyImageWriter::WriteJpeg, picture));
    seeds.emplace_back("lobby.tif", Written(LobbyImageWriter::WriteTiff, picture));
    // Textures of the 3D module come as PNG or TGA.
    std::vector<uint8_t> rgba;
    // The ARGB words are reordered into the RGBA bytes stb expects: 0x80E6E1F8 becomes E6 E1 F8
    // 80.
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const uint32_t p = picture.Pixel(x, y);
            rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
        }
    std::vector<uint8_t> png, tga, tgaRle;
    stbi_write_png_to_func(Collect, &png, picture.Width(), picture.Height(), 4, rgba.data(), picture.Width() * 4);
    // stbi_write_tga_with_rle is a global switch of stb_image_write. Turning it off and then on
    // gives one uncompressed and one run-length TGA seed, and leaves RLE on afterwards.
    stbi_write_tga_with_rle = 0;
    stbi_write_tga_to_func(Collect, &tga, picture.Width(), picture.Height(), 4, rgba.data());
    stbi_write_tga_with_rle = 1;
    stbi_write_tga_to_func(Collect, &tgaRle, picture.Width(), picture.Height(), 4, rgba.data());
    seeds.emplace_back("texture.png", png);
    seeds.emplace_back("texture.tga", tga);
    seeds.emplace_back("texture_rle.tga", tgaRle);
}
