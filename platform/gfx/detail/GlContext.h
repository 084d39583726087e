// Whether an OpenGL context is current on this thread: objects are deleted only while one is.
#pragma once

namespace gfx {

bool GlContextCurrent();

}  // namespace gfx
