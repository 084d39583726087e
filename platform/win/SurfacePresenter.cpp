/*
 * Drives one software SDL renderer on a window, plus a streaming texture sized to the last
 * picture. Present uploads a picture into the texture and draws it at the top-left corner, and
 * ReadPixels copies back what the renderer shows. The texture is made again only when the picture
 * size changes, and both SDL objects are freed with the presenter.
 */
#include "platform/win/SurfacePresenter.h"

#include "platform/win/SdlBackEnd.h"

#include <SDL.h>

namespace win {

SurfacePresenter::SurfacePresenter(HWND window) {
    // Null for an invalid or message-only window; then no renderer is made and IsValid stays
    // false.
    SDL_Window* sdl = SdlWindowOf(window);
    // The window's own pixel buffer, not one kept in an OpenGL texture: the software renderer then
    // needs no graphics driver, and what it shows can be read back exactly.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (sdl)
        m_renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
}

SurfacePresenter::~SurfacePresenter() {
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
}

bool SurfacePresenter::Present(const uint8_t* pixels, int width, int height, int stride) {
    if (!m_renderer || !pixels || width <= 0 || height <= 0)
        return false;
    // A 640x480 picture followed by an 800x600 one makes a new texture; a second 640x480 picture
    // reuses the old one.
    if (!m_texture || width != m_textureWidth || height != m_textureHeight) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        // When creation fails the stored size drops to 0, so the next call tries again instead of
        // drawing into a missing texture.
        m_textureWidth = m_texture ? width : 0;
        m_textureHeight = m_texture ? height : 0;
        if (!m_texture)
            return false;
    }
    if (SDL_UpdateTexture(m_texture, nullptr, pixels, stride) != 0)
        return false;
    // Clearing to opaque black first makes any part of the client area outside the picture show
    // black.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    const SDL_Rect place{0, 0, width, height};
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &place);
    SDL_RenderPresent(m_renderer);
    return true;
}

bool SurfacePresenter::ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) const {
    if (!m_renderer || SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    // The pitch is width * 4 bytes because each ARGB8888 pixel takes four bytes and the rows are
    // packed.
    pixels.assign(static_cast<size_t>(width) * height, 0);
    return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
}

}  // namespace win
