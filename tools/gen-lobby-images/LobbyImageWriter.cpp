/*
 * Turns a draw2d::Image into image files. Samples unpacks each packed 32-bit pixel into
 * interleaved 8-bit channel rows. WriteJpeg hands those rows to stb_image_write, and WriteTiff
 * hands them to libtiff as one LZW-compressed RGBA strip. Both report failure by returning false.
 */
#include "LobbyImageWriter.h"

#include <stb_image_write.h>
#include <tiffio.h>

#include <vector>

namespace {

// Straight RGBA rows, or RGB rows without alpha.
std::vector<uint8_t> Samples(const draw2d::Image& image, bool alpha) {
    const int channels = alpha ? 4 : 3;
    std::vector<uint8_t> samples(static_cast<size_t>(image.Width()) * image.Height() * channels);
    size_t i = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // Pixels are read as 0xAARRGGBB. For example, 0x80FF4000 yields the bytes FF 40 00,
            // followed by 80 when alpha is kept.
            const uint32_t p = image.Pixel(x, y);
            samples[i++] = static_cast<uint8_t>(p >> 16);
            samples[i++] = static_cast<uint8_t>(p >> 8);
            samples[i++] = static_cast<uint8_t>(p);
            if (alpha)
                samples[i++] = static_cast<uint8_t>(p >> 24);
        }
    return samples;
}

}  // namespace

bool LobbyImageWriter::WriteJpeg(const draw2d::Image& image, const std::string& path) {
    const std::vector<uint8_t> rgb = Samples(image, false);
    // Quality 92 is on stb's 1–100 scale; the alpha byte is never passed, so any transparency is
    // flattened away.
    return stbi_write_jpg(path.c_str(), image.Width(), image.Height(), 3, rgb.data(), 92) != 0;
}

bool LobbyImageWriter::WriteTiff(const draw2d::Image& image, const std::string& path) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    // Unassociated alpha matches the straight, unscaled colour samples that Samples produces.
    const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.Width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.Height()));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    // The whole image is one strip, so scanlines must be written in order from row 0 down.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(image.Height()));
    std::vector<uint8_t> rgba = Samples(image, true);
    bool ok = true;
    // Stops at the first row libtiff rejects, but TIFFClose still runs, so the handle is released
    // either way.
    for (int y = 0; ok && y < image.Height(); ++y)
        ok = TIFFWriteScanline(tiff, rgba.data() + static_cast<size_t>(y) * image.Width() * 4, y, 0) == 1;
    TIFFClose(tiff);
    return ok;
}
