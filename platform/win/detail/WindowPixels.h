// Shows a picture in a window's client area without disturbing an OpenGL device on that window: a
// window whose OpenGL context is current gets the picture through that context (its state is put back
// afterwards); any other window through its SDL window surface in system memory.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace win {

// Rows of 32-bit ARGB in native byte order, top row first, stretched over the client area.
bool PresentPixels(SDL_Window* window, const uint8_t* pixels, int width, int height, int stride);

}  // namespace win
