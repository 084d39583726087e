/*
 * Round-trips small images through the draw2d decoder and encoder. A straight-alpha TIFF built
 * with libtiff is decoded both from a memory copy and from its file, and a solid PNG written by
 * SavePng is read back. Malformed input must give an empty image rather than pixels. Scratch files
 * go in the system temp directory and each test removes its own.
 */
#include "platform/draw2d/Graphics.h"
#include "platform/draw2d/Image.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty vector, since the stream then reads nothing.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The process id prefix keeps parallel test processes that write the same name from overwriting
// each other's files.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + name)).string();
}

// A 2 x 1 TIFF with straight alpha: an opaque red pixel and a half-transparent blue one.
std::string WriteTiff() {
    std::string path = TempPath("-test.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Marks the fourth sample as unassociated alpha, so the colour channels are stored without
    // being scaled by alpha.
    uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    uint8_t row[8] = {255, 0, 0, 255, 0, 0, 255, 128};
    TIFFWriteScanline(tiff, row, 0, 0);
    TIFFClose(tiff);
    return path;
}

TEST(Image, DecodesTiffWithAlphaFromMemoryAndFile) {
    std::string path = WriteTiff();
    std::vector<uint8_t> bytes = ReadFile(path);
    for (const draw2d::Image& image :
         {draw2d::Image::FromMemory(bytes.data(), bytes.size()), draw2d::Image::FromFile(path)}) {
        ASSERT_EQ(image.Width(), 2);
        ASSERT_EQ(image.Height(), 1);
        EXPECT_EQ(image.Pixel(0, 0), 0xFFFF0000u);
        // Straight alpha must survive decoding: the second pixel keeps alpha 128 with blue still
        // 255, not blue reduced to about 128 by premultiplying.
        EXPECT_EQ(image.Pixel(1, 0) >> 24, 128u);
        EXPECT_EQ(image.Pixel(1, 0) & 0xFF, 255u);
        // A coordinate past the width reads as 0 rather than failing.
        EXPECT_EQ(image.Pixel(2, 0), 0u) << "outside";
    }
    std::remove(path.c_str());
}

TEST(Image, DecodesPngWrittenBySavePng) {
    draw2d::Image source(3, 2);
    {
        // The inner block ends the Graphics' lifetime before SavePng reads the image.
        draw2d::Graphics g(source);
        g.FillRect({0, 0, 3, 2}, draw2d::Brush::Solid(0xFF10A020));
    }
    std::string path = TempPath("-test.png");
    ASSERT_TRUE(source.SavePng(path));
    draw2d::Image copy = draw2d::Image::FromFile(path);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Pixel(2, 1), 0xFF10A020u);
    std::remove(path.c_str());
}

TEST(Image, BadBytesGiveAnImageWithoutPixels) {
    std::string path = WriteTiff();
    std::vector<uint8_t> tiff = ReadFile(path);
    std::remove(path.c_str());
    // Every case must give an empty image of width 0, including a valid TIFF cut to its first 12
    // bytes.
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3},
        {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F},
        std::vector<uint8_t>(tiff.begin(), tiff.begin() + 12),
        {'h', 'e', 'l', 'l', 'o'},
    };
    for (const auto& bytes : cases) {
        draw2d::Image image = draw2d::Image::FromMemory(bytes.data(), bytes.size());
        EXPECT_TRUE(image.IsEmpty()) << bytes.size();
        EXPECT_EQ(image.Width(), 0);
    }
    EXPECT_TRUE(draw2d::Image::FromFile("/nonexistent/file.jpg").IsEmpty());
    EXPECT_TRUE(draw2d::Image(0, 10).IsEmpty());
}

}  // namespace
