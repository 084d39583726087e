// What a window shows, read back for tests of painting: from its SDL window surface, or handed in rows.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win/SdlBackEnd.h"

struct ShownPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    // Rows in [top, bottom) with any pixel other than black.
    std::vector<int> LitRows(int top, int bottom) const {
        std::vector<int> rows;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != 0) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }

    // Runs of consecutive lit rows: the lines of a text.
    int LineCount(int top, int bottom) const {
        std::vector<int> rows = LitRows(top, bottom);
        int runs = 0;
        for (size_t i = 0; i < rows.size(); ++i)
            if (i == 0 || rows[i] != rows[i - 1] + 1)
                ++runs;
        return runs;
    }

    static ShownPixels OfWindowSurface(win::HWND window) {
        ShownPixels shown;
        SDL_Surface* surface = SDL_GetWindowSurface(win::SdlWindowOf(window));
        if (!surface)
            return shown;
        shown.width = surface->w;
        shown.height = surface->h;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                const uint8_t* at = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                                    x * surface->format->BytesPerPixel;
                uint32_t value = 0;
                std::memcpy(&value, at, surface->format->BytesPerPixel);
                uint8_t r, g, b;
                SDL_GetRGB(value, surface->format, &r, &g, &b);
                shown.pixels.push_back((uint32_t{r} << 16) | (uint32_t{g} << 8) | b);
            }
        return shown;
    }
};
