// Drawing straight from the caller's memory (the user-pointer draws): lists, strips and fans of the
// vertex format set with SetFVF, through the program and state of the current draw state. Screen
// vertices (D3DFVF_XYZRHW) are drawn as they stand; the others go through the device's transforms.
#pragma once

#include "platform/gfx/Direct3DTypes.h"

namespace gfx {

class Device;

enum D3DPRIMITIVETYPE : uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Vertices for primitiveCount primitives of the type.
UINT PrimitiveVertexCount(D3DPRIMITIVETYPE type, UINT primitiveCount);

// D3DERR_INVALIDCALL for a null pointer, no primitives, an unknown type or vertex format, or a stride
// smaller than the format's vertex.
HRESULT DrawPrimitiveUP(Device* device, D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride);

// Indices (D3DFMT_INDEX16 or D3DFMT_INDEX32) count from the first vertex of vertices; every index must
// lie in minVertexIndex .. minVertexIndex + vertexCount - 1, or nothing is drawn (D3DERR_INVALIDCALL).
HRESULT DrawIndexedPrimitiveUP(Device* device, D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT vertexCount,
                               UINT primitiveCount, const void* indices, D3DFORMAT indexFormat, const void* vertices,
                               UINT stride);

}  // namespace gfx
