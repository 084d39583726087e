/*
 * Gives the SDL window behind a handle, or null when the window system does not hold that handle.
 */
#include "platform/win/SdlBackEnd.h"

#include "platform/win/detail/WindowSystem.h"

namespace win {

SDL_Window* SdlWindowOf(HWND window) { return WindowSystem::Get().Contains(window) ? window->Sdl() : nullptr; }

}  // namespace win
