// A 32-bit ARGB raster: what the lobby draws into and the images it draws.
// Decodes JPEG, PNG and TIFF from files or memory; a failed decode gives an image without pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace draw2d {

class Image {
public:
    Image();
    // Fully transparent pixels; a size of 0 or less gives an image without pixels.
    Image(int width, int height);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    static Image FromFile(const std::string& path);
    static Image FromMemory(const uint8_t* data, size_t size);
    // Straight ARGB pixels, row by row.
    static Image FromArgb(const uint32_t* argb, int width, int height);

    bool IsEmpty() const { return !m_surface; }
    int Width() const;
    int Height() const;

    // Straight (not premultiplied) ARGB; 0 for a point outside the image.
    uint32_t Pixel(int x, int y) const;
    bool SavePng(const std::string& path) const;

    // Pixel rows for presenting: premultiplied ARGB, native byte order.
    const uint8_t* Data() const;
    int Stride() const;

    cairo_surface_t* Native() const { return m_surface; }

private:
    explicit Image(cairo_surface_t* surface);
    // A new image whose pixel i (row by row) is premultipliedAt(i).
    static Image Filled(int width, int height, const std::function<uint32_t(size_t)>& premultipliedAt);
    static Image FromTiff(const uint8_t* data, size_t size);

    cairo_surface_t* m_surface = nullptr;
};

}  // namespace draw2d
