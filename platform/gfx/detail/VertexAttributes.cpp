/*
 * Points each draw-program input either at a field of the bound vertex buffer or, when the vertex
 * format lacks that field, at a constant value. Position is always read at offset zero.
 */
#include "platform/gfx/detail/VertexAttributes.h"

#include <cstdint>

namespace gfx {

void BindVertexAttribute(GLuint location, int offset, GLint size, GLenum type, GLboolean normalised, GLsizei stride,
                         const float* absent) {
    if (offset < 0) {
        glDisableVertexAttribArray(location);
        glVertexAttrib4fv(location, absent);
        return;
    }
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, normalised, stride, reinterpret_cast<const void*>(intptr_t(offset)));
}

void BindVertexLayout(const VertexLayout& layout, GLsizei stride) {
    const float zero[4] = {0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    BindVertexAttribute(0, 0, 3, GL_FLOAT, GL_FALSE, stride, zero);
    BindVertexAttribute(1, layout.normal, 3, GL_FLOAT, GL_FALSE, stride, zero);
    // Passing GL_BGRA as the size makes GL read the four colour bytes in BGRA order and normalise
    // them to 0..1.
    BindVertexAttribute(2, layout.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, white);
    BindVertexAttribute(3, layout.texture, 2, GL_FLOAT, GL_FALSE, stride, zero);
}

}  // namespace gfx
