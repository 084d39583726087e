// For the other platform layers only (device, presentation): the SDL window behind a handle.
#pragma once

#include "platform/win/Types.h"

struct SDL_Window;

namespace win {

// Null for an invalid or message-only window.
SDL_Window* SdlWindowOf(HWND window);

}  // namespace win
