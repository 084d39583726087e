/*
 * Works out where a vertex format's optional fields sit in each vertex and counts a mesh's
 * vertices from the byte size of its vertex data.
 */
#include "platform/gfx/MeshData.h"

namespace gfx {

bool VertexLayout::FromFvf(uint32_t fvf, VertexLayout& layout) {
    if ((fvf & D3DFVF_XYZ) == 0 || (fvf & ~(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1)) != 0)
        return false;
    layout = VertexLayout();
    // Position fills the first 12 bytes and the other fields follow in normal, colour, texture
    // order, so XYZ|NORMAL|TEX1 gives normal 12, texture 24 and stride 32.
    int offset = 12;
    auto place = [&offset](uint32_t present, int& field, int size) {
        if (!present)
            return;
        field = offset;
        offset += size;
    };
    place(fvf & D3DFVF_NORMAL, layout.normal, 12);
    place(fvf & D3DFVF_DIFFUSE, layout.diffuse, 4);
    place(fvf & D3DFVF_TEX1, layout.texture, 8);
    layout.stride = uint32_t(offset);
    return true;
}

uint32_t MeshData::VertexCount() const {
    VertexLayout layout;
    if (!VertexLayout::FromFvf(fvf, layout))
        return 0;
    return uint32_t(vertices.size() / layout.stride);
}

}  // namespace gfx
