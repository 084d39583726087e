// Vertex, index and attribute data of a mesh in system memory, laid out by its flexible vertex
// format; what .x files hold and what meshes are created from.
#pragma once

#include <cstdint>
#include <vector>

namespace gfx {

constexpr uint32_t D3DFVF_XYZ = 0x002;
// Screen position with reciprocal w; drawn from memory only, never a mesh's format.
constexpr uint32_t D3DFVF_XYZRHW = 0x004;
constexpr uint32_t D3DFVF_NORMAL = 0x010;
constexpr uint32_t D3DFVF_DIFFUSE = 0x040;
constexpr uint32_t D3DFVF_TEX1 = 0x100;

// Byte offsets of the fields that a vertex format holds; -1 for a field it lacks.
struct VertexLayout {
    int normal = -1;
    int diffuse = -1;
    int texture = -1;
    uint32_t stride = 0;

    // False for formats other than position with any of normal, colour and one 2D texture coordinate.
    static bool FromFvf(uint32_t fvf, VertexLayout& layout);
};

struct MeshData {
    uint32_t fvf = D3DFVF_XYZ;
    std::vector<uint8_t> vertices;
    std::vector<uint32_t> indices;  // three per face
    std::vector<uint32_t> attributes;  // one per face

    uint32_t VertexCount() const;
    uint32_t FaceCount() const { return uint32_t(indices.size() / 3); }
};

}  // namespace gfx
