#include "platform/gfx/detail/GlContext.h"

#include <SDL.h>
#include <epoxy/egl.h>

namespace gfx {

// A windowed context on X11 is made by SDL through GLX, which EGL does not see; the surfaceless one is
// ours through EGL, which SDL does not see. Either makes the device usable.
bool GlContextCurrent() { return SDL_GL_GetCurrentContext() != nullptr || eglGetCurrentContext() != EGL_NO_CONTEXT; }

}  // namespace gfx
