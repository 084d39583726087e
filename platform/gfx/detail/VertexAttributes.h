// Points the draw program's vertex inputs at the fields of a vertex buffer; an input whose field the
// vertex format lacks reads a fixed value instead. Shared by the mesh and the user-pointer draws.
#pragma once

#include "platform/gfx/MeshData.h"

#include <epoxy/gl.h>

namespace gfx {

// One input; an offset below zero (the format lacks the field) reads `absent` instead.
void BindVertexAttribute(GLuint location, int offset, GLint size, GLenum type, GLboolean normalised, GLsizei stride,
                         const float* absent);
// Position, normal, colour (white when absent) and texture co-ordinates at inputs 0 to 3.
void BindVertexLayout(const VertexLayout& layout, GLsizei stride);

}  // namespace gfx
