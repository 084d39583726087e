// Shows a 32-bit ARGB picture in a window's client area through SDL's software renderer, and reads
// the shown pixels back (what a screenshot of the window gives).
#pragma once

#include "platform/win/Types.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace win {

class SurfacePresenter {
public:
    explicit SurfacePresenter(HWND window);
    ~SurfacePresenter();
    SurfacePresenter(const SurfacePresenter&) = delete;
    SurfacePresenter& operator=(const SurfacePresenter&) = delete;

    bool IsValid() const { return m_renderer != nullptr; }
    // Rows of premultiplied ARGB in native byte order, drawn 1:1 at the client area's top-left corner.
    bool Present(const uint8_t* pixels, int width, int height, int stride);
    // The client area as last presented, ARGB, row by row.
    bool ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) const;

private:
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
};

}  // namespace win
