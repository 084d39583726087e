/*
 * Draws vertices and indices held in the caller's memory. Both entry points check their arguments
 * and turn the primitive count into a vertex or index count; the indexed one also checks every
 * index against the stated range. The shared routine takes the layout from DrawState's vertex
 * format and lets DrawState prepare the draw. It then copies the data into the device's stream
 * buffers, which the first draw creates, and issues one OpenGL draw.
 */
#include "platform/gfx/DrawPrimitive.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/DrawState.h"
#include "platform/gfx/detail/GlContext.h"
#include "platform/gfx/MeshData.h"
#include "platform/gfx/detail/VertexAttributes.h"

#include <epoxy/gl.h>

#include <cstring>

namespace gfx {
namespace {

// Byte offsets of a vertex format that may hold a screen position (16 bytes: x, y, z, rhw).
struct DrawLayout {
    VertexLayout fields;
    bool screen = false;
};

// Screen-position formats are laid out as if they had a plain 3-float position, then every later
// field moves 4 bytes for the rhw float. If the plain layout puts the diffuse colour at 12 with
// stride 16, the screen one puts it at 16 with stride 20. Negative offsets mark absent fields and
// are left alone.
bool LayoutOf(DWORD fvf, DrawLayout& layout) {
    layout.screen = (fvf & D3DFVF_XYZRHW) != 0;
    if (!layout.screen)
        return VertexLayout::FromFvf(fvf, layout.fields);
    // A format with both position bits is rejected.
    if ((fvf & D3DFVF_XYZ) || !VertexLayout::FromFvf((fvf & ~D3DFVF_XYZRHW) | D3DFVF_XYZ, layout.fields))
        return false;
    for (int* offset : {&layout.fields.normal, &layout.fields.diffuse, &layout.fields.texture})
        if (*offset >= 0)
            *offset += 4;
    layout.fields.stride += 4;
    return true;
}

GLenum GlMode(D3DPRIMITIVETYPE type) {
    switch (type) {
        case D3DPT_POINTLIST:
            return GL_POINTS;
        case D3DPT_LINELIST:
            return GL_LINES;
        case D3DPT_LINESTRIP:
            return GL_LINE_STRIP;
        case D3DPT_TRIANGLESTRIP:
            return GL_TRIANGLE_STRIP;
        case D3DPT_TRIANGLEFAN:
            return GL_TRIANGLE_FAN;
        default:
            // Triangle lists and any other value fall to GL_TRIANGLES; both callers reject unknown
            // types first.
            return GL_TRIANGLES;
    }
}

// One draw through the device's stream buffers: glBufferData gives each draw fresh storage, so a draw
// still queued in the driver keeps the data it was given.
HRESULT Draw(Device* device, D3DPRIMITIVETYPE type, UINT vertexCount, const void* vertices, UINT stride,
             UINT indexCount, const void* indices, GLenum indexType, size_t indexSize) {
    DrawLayout layout;
    DrawState& state = DrawState::Instance();
    // A stride larger than the layout's is allowed; the extra bytes of each vertex are skipped.
    if (!LayoutOf(state.GetFVF(), layout) || stride < layout.fields.stride)
        return D3DERR_INVALIDCALL;
    if (!GlContextCurrent() || !state.PrepareDraw(*device, layout.screen))
        return D3DERR_INVALIDCALL;
    Device::StreamBuffers& streams = device->Streams();
    if (!streams.vertexArray) {
        glGenVertexArrays(1, &streams.vertexArray);
        glGenBuffers(1, &streams.vertices);
        glGenBuffers(1, &streams.indices);
    }
    glBindVertexArray(streams.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, streams.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(vertexCount) * stride), vertices, GL_STREAM_DRAW);
    // Attribute 4 reads the rhw at byte 12 of a screen vertex; other formats give it offset -1 and
    // this constant.
    const float one[4] = {1, 0, 0, 1};
    BindVertexLayout(layout.fields, GLsizei(stride));
    // Screen vertices carry their reciprocal w after the position.
    BindVertexAttribute(4, layout.screen ? 12 : -1, 1, GL_FLOAT, GL_FALSE, GLsizei(stride), one);
    if (indices) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streams.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * indexSize), indices, GL_STREAM_DRAW);
        glDrawElements(GlMode(type), GLsizei(indexCount), indexType, nullptr);
    } else {
        glDrawArrays(GlMode(type), 0, GLsizei(vertexCount));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return S_OK;
}

bool KnownType(D3DPRIMITIVETYPE type) { return type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN; }

// Largest primitive count of one call; keeps the byte sizes far from overflow.
constexpr UINT kLargestCount = 1u << 24;

}  // namespace

// Vertices or indices needed for a primitive count: 4 triangles need 12 in a list and 6 in a strip
// or fan, and 3 lines need 6 in a list and 4 in a strip.
UINT PrimitiveVertexCount(D3DPRIMITIVETYPE type, UINT primitiveCount) {
    switch (type) {
        case D3DPT_POINTLIST:
            return primitiveCount;
        case D3DPT_LINELIST:
            return primitiveCount * 2;
        case D3DPT_LINESTRIP:
            return primitiveCount + 1;
        case D3DPT_TRIANGLELIST:
            return primitiveCount * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            return primitiveCount + 2;
        default:
            return 0;
    }
}

HRESULT DrawPrimitiveUP(Device* device, D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) {
    // Zero primitives, an unknown type or more than kLargestCount primitives are rejected before
    // any GL work.
    if (!device || !vertices || !KnownType(type) || primitiveCount == 0 || primitiveCount > kLargestCount)
        return D3DERR_INVALIDCALL;
    return Draw(device, type, PrimitiveVertexCount(type, primitiveCount), vertices, stride, 0, nullptr, 0, 0);
}

HRESULT DrawIndexedPrimitiveUP(Device* device, D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT vertexCount,
                               UINT primitiveCount, const void* indices, D3DFORMAT indexFormat, const void* vertices,
                               UINT stride) {
    if (!device || !indices || !vertices || !KnownType(type) || primitiveCount == 0 || primitiveCount > kLargestCount ||
        vertexCount == 0 || vertexCount > kLargestCount || minVertexIndex > kLargestCount)
        return D3DERR_INVALIDCALL;
    if (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)
        return D3DERR_INVALIDCALL;
    const bool wide = indexFormat == D3DFMT_INDEX32;
    const UINT indexCount = PrimitiveVertexCount(type, primitiveCount);
    // Vertices are uploaded from index 0 up to end: with minVertexIndex 10 and vertexCount 5, the
    // first 15 vertices are copied and only indices 10 to 14 pass.
    const UINT end = minVertexIndex + vertexCount;
    const auto* bytes = static_cast<const uint8_t*>(indices);
    // Each index is read with memcpy, so index data needs no alignment; any index out of range
    // rejects the whole call before anything is drawn.
    for (UINT i = 0; i < indexCount; ++i) {
        uint32_t index = 0;
        if (wide) {
            std::memcpy(&index, bytes + size_t(i) * 4, 4);
        } else {
            uint16_t narrow;
            std::memcpy(&narrow, bytes + size_t(i) * 2, 2);
            index = narrow;
        }
        if (index < minVertexIndex || index >= end)
            return D3DERR_INVALIDCALL;
    }
    return Draw(device, type, end, vertices, stride, indexCount, indices, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                wide ? 4 : 2);
}

}  // namespace gfx
