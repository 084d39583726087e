/*
 * Loads a picture file into an SDL surface, which the destructor frees, and sets it as a window's
 * icon. A failed load or a failed surface leaves the icon empty.
 */
#include "platform/win/Icon.h"

#include "platform/draw2d/Image.h"

#include <SDL.h>

namespace win {

Icon::Icon(const std::string& path) {
    const draw2d::Image picture = draw2d::Image::FromFile(path);
    if (picture.IsEmpty())
        return;
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, picture.Width(), picture.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_surface)
        return;
    // Straight alpha: the window manager blends the icon itself.
    for (int y = 0; y < picture.Height(); ++y) {
        // Rows start pitch bytes apart, which may be more than width * 4, so each row's address
        // comes from pitch.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(m_surface->pixels) + y * m_surface->pitch);
        for (int x = 0; x < picture.Width(); ++x)
            row[x] = picture.Pixel(x, y);
    }
}

Icon::~Icon() {
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

void Icon::ApplyTo(SDL_Window* window) const {
    if (m_surface && window)
        SDL_SetWindowIcon(window, m_surface);
}

}  // namespace win
