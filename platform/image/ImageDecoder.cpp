/*
 * Decodes an in-memory PNG, JPEG or TGA file into tightly packed RGBA rows. DecodeImage picks the
 * format from the leading bytes and hands the bytes to one decoder. Each decoder first reads only
 * the header. It refuses sizes over MaxSide or MaxPixels, or larger than the input bytes could
 * encode, and only then allocates and decodes. The result is moved into the caller's image only
 * after a full decode succeeds, so a failure leaves it untouched. JPEG errors come back through
 * setjmp and longjmp rather than return codes.
 */
#include "platform/image/ImageDecoder.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

#include <jpeglib.h>
#include <png.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
// stb_image's own dimension limit is set equal to MaxSide, and only its from-memory TGA reader is
// compiled in.
#define STBI_MAX_DIMENSIONS 16384
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace image {

namespace {

enum class Format { Png, Jpeg, Tga, Other };

// What each format needs at the least for one byte of input: deflate packs at most 1032 bytes into
// one, and a PNG row holds at least one bit per pixel; a JPEG block of 64 pixels takes at least one bit.
constexpr uint64_t PngPixelsPerByte = 1032 * 8;
constexpr uint64_t JpegPixelsPerByte = 64 * 8;
constexpr size_t TgaHeaderSize = 18;
constexpr uint64_t TgaRunPixels = 128;
// A progressive JPEG may hold any number of scans; real files have about ten.
constexpr int MaxJpegScans = 100;

// TGA has no signature, so any input at least as long as a TGA header that is not PNG or JPEG is
// tried as TGA, and stb_image refuses what it cannot read.
Format Sniff(const uint8_t* bytes, size_t size) {
    static const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof png && std::memcmp(bytes, png, sizeof png) == 0)
        return Format::Png;
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return Format::Jpeg;
    if (size >= TgaHeaderSize)
        return Format::Tga;
    return Format::Other;
}

bool SizeAllowed(uint64_t width, uint64_t height) {
    // Both sides are at most 16384 by the time the product is formed, so it cannot overflow. 16384
    // x 1024 equals MaxPixels and passes; 16384 x 1025 does not.
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
}

// Whether a TGA of that many pixels fits its bytes: raw pixels take their full depth, a run-length
// packet at least one byte more than a pixel and holds at most 128 pixels.
bool TgaBytesSuffice(const uint8_t* bytes, size_t size, uint64_t pixels) {
    const uint8_t type = bytes[2];
    // Byte 16 is taken as bits per pixel, rounded up to whole bytes, with zero counted as one;
    // types 9 to 11 are run-length coded. Example: 1000 x 1000 at 32 bits, run-length coded, needs
    // 7813 packets of 5 bytes, or 39065 bytes, against 4000000 raw. Sniff guarantees at least a
    // header's worth of bytes, so the subtraction cannot wrap.
    const uint64_t depth = bytes[16] == 0 ? 1 : (bytes[16] + 7u) / 8u;
    const uint64_t available = size - TgaHeaderSize;
    if (type >= 9 && type <= 11)
        return (pixels + TgaRunPixels - 1) / TgaRunPixels * (depth + 1) <= available;
    return pixels * depth <= available;
}

bool DecodePng(const uint8_t* bytes, size_t size, DecodedImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size))
        return false;
    const uint64_t pixels = uint64_t(png.width) * uint64_t(png.height);
    // Example: a 100-byte PNG may claim at most 825600 pixels.
    if (!SizeAllowed(png.width, png.height) || pixels > uint64_t(size) * PngPixelsPerByte) {
        png_image_free(&png);
        return false;
    }
    // Alpha is read from the file's own format before that field is overwritten with RGBA, which
    // makes libpng convert every input to four channels.
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
    // A row stride of 0 asks for tightly packed rows, matching the buffer sized by PNG_IMAGE_SIZE.
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image.rgba = std::move(rgba);
    image.width = png.width;
    image.height = png.height;
    image.hasAlpha = alpha;
    return true;
}

bool DecodeTga(const uint8_t* bytes, size_t size, DecodedImage& image) {
    int width = 0, height = 0, channels = 0;
    // stb_image takes an int length. stbi_info reads only the header, so the size checks run
    // before any pixel memory is allocated.
    if (size > size_t(INT_MAX) || !stbi_info_from_memory(bytes, int(size), &width, &height, &channels) ||
        !SizeAllowed(uint64_t(width), uint64_t(height)) ||
        !TgaBytesSuffice(bytes, size, uint64_t(width) * uint64_t(height)))
        return false;
    stbi_uc* decoded = stbi_load_from_memory(bytes, int(size), &width, &height, &channels, 4);
    if (!decoded)
        return false;
    // The full load reports its own dimensions, and those size the copy below, so they are checked
    // again.
    if (!SizeAllowed(uint64_t(width), uint64_t(height))) {
        stbi_image_free(decoded);
        return false;
    }
    image.rgba.assign(decoded, decoded + size_t(width) * size_t(height) * 4);
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    // channels holds the file's own channel count, not the four channels that were forced.
    image.hasAlpha = channels == 2 || channels == 4;
    stbi_image_free(decoded);
    return true;
}

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the decoder.
struct JpegError {
    // manager must stay the first member, because JpegFail casts the err pointer back to a
    // JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void JpegQuiet(j_common_ptr, int) {}
void JpegNoMessage(j_common_ptr) {}

// libjpeg calls this while decoding. Once a progressive file passes MaxJpegScans scans, the decode
// is abandoned through the error jump.
void JpegScanLimit(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > MaxJpegScans)
        JpegFail(info);
}

// Decodes into `rgb`, sized by the caller's header check; no C++ object lives in the frames that the
// error jump crosses.
bool JpegDecode(jpeg_decompress_struct& info, const uint8_t* bytes, size_t size, std::vector<uint8_t>& rgba,
                uint32_t& width, uint32_t& height) {
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    const uint64_t pixels = uint64_t(info.image_width) * uint64_t(info.image_height);
    if (!SizeAllowed(info.image_width, info.image_height) || pixels > uint64_t(size) * JpegPixelsPerByte)
        return false;
    // libjpeg-turbo's RGBA output gives four bytes per pixel, so each scanline is decoded straight
    // into its row of the final buffer.
    info.out_color_space = JCS_EXT_RGBA;
    if (!jpeg_start_decompress(&info))
        return false;
    width = info.output_width;
    height = info.output_height;
    rgba.resize(size_t(width) * size_t(height) * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgba.data() + size_t(info.output_scanline) * size_t(width) * 4;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool DecodeJpeg(const uint8_t* bytes, size_t size, DecodedImage& image) {
    std::vector<uint8_t> rgba;
    uint32_t width = 0, height = 0;
    // Every object that the error jump returns to is declared before setjmp, so it exists on both
    // paths. The JpegDecode frame, which the jump skips, owns nothing with a destructor.
    jpeg_decompress_struct info;
    JpegError error;
    jpeg_progress_mgr progress;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegQuiet;
    error.manager.output_message = JpegNoMessage;
    progress.progress_monitor = JpegScanLimit;
    // A nonzero return means libjpeg reported an error and jumped here. The decompressor is
    // released, and rgba is dropped when the scope ends.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // err is set before creation, so errors raised while creating also reach JpegFail. progress is
    // attached after creation has initialised the struct.
    jpeg_create_decompress(&info);
    info.progress = &progress;
    const bool decoded = JpegDecode(info, bytes, size, rgba, width, height);
    jpeg_destroy_decompress(&info);
    if (!decoded)
        return false;
    image.rgba = std::move(rgba);
    image.width = width;
    image.height = height;
    image.hasAlpha = false;
    return true;
}

}  // namespace

bool DecodeImage(const void* data, size_t size, DecodedImage& image) {
    if (!data || size == 0)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    switch (Sniff(bytes, size)) {
        case Format::Png:
            return DecodePng(bytes, size, image);
        case Format::Jpeg:
            return DecodeJpeg(bytes, size, image);
        case Format::Tga:
            return DecodeTga(bytes, size, image);
        case Format::Other:
            break;
    }
    return false;
}

}  // namespace image
