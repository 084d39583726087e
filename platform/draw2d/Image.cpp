/*
 * Holds an owned cairo ARGB32 image surface, which can be moved but not copied. Pixels come from
 * four sources: a blank surface, straight ARGB arrays, stb_image decodes, and TIFF decodes through
 * libtiff reading from memory. FromMemory checks the TIFF signature to pick the decoder. Every
 * filled image goes through Filled, which writes premultiplied pixels straight into the surface
 * memory between a flush and mark_dirty. Pixel turns a stored pixel back into straight ARGB.
 */
#include "platform/draw2d/Image.h"

#include "platform/sys/File.h"

#include <cairo.h>
#include <stb_image.h>
#include <tiffio.h>

#include <cstring>
#include <functional>
#include <vector>

namespace draw2d {

namespace {

// Larger pictures than this are refused before any allocation: the lobby's largest is 1024 x 768.
constexpr int kMaxSide = 8192;

// Matches the two TIFF byte-order signatures: "II" followed by 42, 0 (little-endian), or "MM"
// followed by 0, 42 (big-endian).
bool IsTiff(const uint8_t* data, size_t size) {
    return size >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                         (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42));
}

// Scales each colour by alpha/255 with rounding. For c=200 and a=128: (25600+127)/255 = 100.
uint32_t Premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto mul = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
    return (static_cast<uint32_t>(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// libtiff reads through these from a buffer that outlives the TIFF handle.
struct MemoryFile {
    // Not owned; the caller's buffer must outlive the TIFF handle.
    const uint8_t* data;
    size_t size;
    // Offset of the next read. TiffSeek never moves it past size.
    size_t position;
};

// Reads at most what is left. At or past the end, and for a negative count, it returns 0.
tmsize_t TiffRead(thandle_t handle, void* buffer, tmsize_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (count < 0 || file->position >= file->size)
        return 0;
    size_t n = std::min(static_cast<size_t>(count), file->size - file->position);
    std::memcpy(buffer, file->data + file->position, n);
    file->position += n;
    return static_cast<tmsize_t>(n);
}

// The file is opened read-only, so writes always report 0 bytes.
tmsize_t TiffWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t TiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    // Any whence other than SEEK_CUR and SEEK_END counts from the start. A target past the end
    // returns -1 and leaves position unchanged.
    toff_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->size : 0;
    toff_t target = base + offset;
    if (target > file->size)
        return static_cast<toff_t>(-1);
    file->position = static_cast<size_t>(target);
    return target;
}

int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }
// Reports that no mapping is available, so libtiff reads through TiffRead instead.
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}

}  // namespace

Image::Image() = default;

Image::Image(int width, int height) {
    // Sizes outside 1..kMaxSide, or a failed surface creation, leave the image without pixels.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    m_surface = surface;
}

// Takes ownership of surface; the destructor destroys it.
Image::Image(cairo_surface_t* surface) : m_surface(surface) {}

Image::~Image() {
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

Image::Image(Image&& other) noexcept : m_surface(other.m_surface) { other.m_surface = nullptr; }

// The self-assignment check keeps the surface from being destroyed while it is still held.
Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        if (m_surface)
            cairo_surface_destroy(m_surface);
        m_surface = other.m_surface;
        other.m_surface = nullptr;
    }
    return *this;
}

Image Image::FromFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!sys::ReadFile(path, bytes))
        return Image();
    return FromMemory(bytes.data(), bytes.size());
}

Image Image::FromMemory(const uint8_t* data, size_t size) {
    // stb_image takes the length as an int, so larger buffers are refused.
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX))
        return Image();
    if (IsTiff(data, size))
        return FromTiff(data, size);
    int width = 0;
    int height = 0;
    int channels = 0;
    // stbi_info reads only the header, so oversized pictures are refused before any pixels are
    // decoded.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) || width > kMaxSide ||
        height > kMaxSide)
        return Image();
    // Asks for 4 channels, so the output is RGBA whatever the source held.
    uint8_t* rgba = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!rgba)
        return Image();
    Image image = Filled(width, height, [rgba](size_t i) {
        const uint8_t* p = rgba + i * 4;
        return Premultiply(p[0], p[1], p[2], p[3]);
    });
    // Filled has copied every pixel, so the stb buffer can be freed.
    stbi_image_free(rgba);
    return image;
}

Image Image::FromArgb(const uint32_t* argb, int width, int height) {
    if (!argb)
        return Image();
    // Each word holds alpha in the top byte, then red, green and blue. 0x80FF0000 becomes the
    // premultiplied 0x80800000. Filled's Image(int,int) checks width and height.
    return Filled(width, height, [argb](size_t i) {
        const uint32_t p = argb[i];
        return Premultiply(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                           static_cast<uint8_t>(p >> 24));
    });
}

Image Image::Filled(int width, int height, const std::function<uint32_t(size_t)>& premultipliedAt) {
    Image image(width, height);
    if (image.IsEmpty())
        return image;
    // Flushes before the memory is written directly, and marks it dirty afterwards, so cairo knows
    // the pixels changed.
    cairo_surface_flush(image.m_surface);
    uint8_t* rows = cairo_image_surface_get_data(image.m_surface);
    const int stride = cairo_image_surface_get_stride(image.m_surface);
    for (int y = 0; y < height; ++y) {
        // Rows are addressed by stride, which can be wider than width*4, while the source index
        // runs over width.
        auto* row = reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            row[x] = premultipliedAt(static_cast<size_t>(y) * width + x);
    }
    cairo_surface_mark_dirty(image.m_surface);
    return image;
}

Image Image::FromTiff(const uint8_t* data, size_t size) {
    MemoryFile file{data, size, 0};
    // These libtiff handlers apply to the whole process, not only this decode.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF* tiff = TIFFClientOpen("memory", "rm", &file, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                                TiffUnmap);
    if (!tiff)
        return Image();
    uint32_t width = 0;
    uint32_t height = 0;
    // Missing tags leave 0, which the size check below rejects.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    Image image;
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
        // With both sides capped at kMaxSide, the buffer holds at most 8192*8192 words.
        std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
        // libtiff's RGBA interface hands back premultiplied samples, as cairo keeps them.
        if (TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0))
            image = Filled(static_cast<int>(width), static_cast<int>(height), [&raster](size_t i) {
                const uint32_t p = raster[i];
                // libtiff packs each raster word with red in the low byte; this moves the channels
                // into cairo's A, R, G, B order.
                return (TIFFGetA(p) << 24) | (TIFFGetR(p) << 16) | (TIFFGetG(p) << 8) | TIFFGetB(p);
            });
    }
    // The handle is closed on every path after a successful open. If the read failed, image stays
    // without pixels.
    TIFFClose(tiff);
    return image;
}

int Image::Width() const { return m_surface ? cairo_image_surface_get_width(m_surface) : 0; }

int Image::Height() const { return m_surface ? cairo_image_surface_get_height(m_surface) : 0; }

uint32_t Image::Pixel(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0;
    // Flushes so pending drawing is in memory before it is read.
    cairo_surface_flush(m_surface);
    const uint8_t* rows = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    uint32_t p = reinterpret_cast<const uint32_t*>(rows + static_cast<size_t>(y) * stride)[x];
    uint32_t a = p >> 24;
    // Alpha 0 returns 0 at once, which also avoids dividing by zero below.
    if (a == 0)
        return 0;
    // Undoes premultiplication with rounding, capped at 255. A stored 128 with alpha 128 gives
    // (32640+64)/128 = 255.
    auto unmul = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (unmul((p >> 16) & 0xFF) << 16) | (unmul((p >> 8) & 0xFF) << 8) | unmul(p & 0xFF);
}

bool Image::SavePng(const std::string& path) const {
    // False when there are no pixels or cairo fails to write the file.
    return m_surface && cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

const uint8_t* Image::Data() const {
    if (!m_surface)
        return nullptr;
    // Flushed so callers see everything drawn so far.
    cairo_surface_flush(m_surface);
    return cairo_image_surface_get_data(m_surface);
}

int Image::Stride() const { return m_surface ? cairo_image_surface_get_stride(m_surface) : 0; }

}  // namespace draw2d
