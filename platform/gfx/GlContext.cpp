/*
 * Reports whether an EGL context is current on the calling thread, so GL calls can be skipped when
 * there is none.
 */
#include "platform/gfx/GlContext.h"

#include <epoxy/egl.h>

namespace gfx {

bool GlContextCurrent() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

}  // namespace gfx
