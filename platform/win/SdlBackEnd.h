// The window layer's back end as the other platform layers see it: every window the layer makes is an
// SDL window, and a layer that draws into one (the graphics device, the pixel read-back of the tests)
// reaches it here and nowhere else. What the back end provides:
//   - SdlWindowOf: the SDL window behind a handle;
//   - a window of a class with CS_OWNDC is made with SDL_WINDOW_OPENGL and the OpenGL library stays
//     loaded for the process, so that a device can make and remake its context on the window;
//   - SDL's video part is started before the first window is made.
// Another back end would keep this header's contract and replace SDL in it.
#pragma once

#include "platform/win/Types.h"

struct SDL_Window;

namespace win {

// Null for an invalid or message-only window.
SDL_Window* SdlWindowOf(HWND window);

}  // namespace win
