// Compiling and linking a GLSL program of an effect pass or of the layer's own drawing; the
// program's info log becomes the error text.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace gfx {

// Zero with error set when a stage does not compile or the program does not link.
GLuint LinkGlProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);

}  // namespace gfx
