/*
 * Returns a handle's SDL window while the window system still holds that handle, and null
 * otherwise.
 */
#include "platform/win/SdlWindowAccess.h"

#include "platform/win/WindowSystem.h"

namespace win {

SDL_Window* SdlWindowOf(HWND window) { return WindowSystem::Get().Contains(window) ? window->Sdl() : nullptr; }

}  // namespace win
