// .x mesh files, text and compressed: whatever the reader takes, its own writer's copy reads again alike.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/gfx/XFile.h"

#include <cmath>
#include <cstring>

namespace {

// A four-vertex, two-triangle mesh in the given vertex format. The position always sits at offset
// 0; the normal, colour and texture coordinates are written only where the layout gives them an
// offset of 0 or more.
gfx::MeshData Quad(uint32_t fvf) {
    gfx::MeshData mesh;
    mesh.fvf = fvf;
    gfx::VertexLayout layout;
    gfx::VertexLayout::FromFvf(fvf, layout);
    const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    mesh.vertices.resize(4 * layout.stride);
    for (size_t v = 0; v < 4; ++v) {
        uint8_t* at = &mesh.vertices[v * layout.stride];
        // The x corner coordinate is scaled to ±0.5 and the z to ±1.5, at a height of 0.25.
        const float position[3] = {corners[v][0] * 0.5f, 0.25f, corners[v][1] * 1.5f};
        std::memcpy(at, position, sizeof position);
        if (layout.normal >= 0) {
            const float normal[3] = {0.0f, 1.0f, 0.0f};
            std::memcpy(at + layout.normal, normal, sizeof normal);
        }
        if (layout.diffuse >= 0) {
            const uint32_t colour = 0xFF804020u + uint32_t(v) * 0x10;
            std::memcpy(at + layout.diffuse, &colour, sizeof colour);
        }
        if (layout.texture >= 0) {
            // Maps the corner range -1 to 1 onto 0 to 1. Example: corner (-1, -1) gets uv (0, 0).
            const float uv[2] = {corners[v][0] * 0.5f + 0.5f, corners[v][1] * 0.5f + 0.5f};
            std::memcpy(at + layout.texture, uv, sizeof uv);
        }
    }
    // The two triangles share the diagonal from vertex 0 to vertex 2, with one attribute per
    // triangle.
    mesh.indices = {0, 1, 2, 0, 2, 3};
    mesh.attributes = {0, 1};
    return mesh;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    gfx::MeshData mesh;
    std::string error;
    if (!gfx::ReadXFile(bytes, mesh, error))
        return 0;
    const uint32_t vertices = mesh.VertexCount();
    // Every index the reader accepts must name an existing vertex.
    for (uint32_t index : mesh.indices)
        FUZZ_CHECK(index < vertices);
    gfx::VertexLayout layout;
    FUZZ_CHECK(gfx::VertexLayout::FromFvf(mesh.fvf, layout));
    // The position is the first 12 bytes of each vertex; a trailing partial stride is not read.
    for (size_t at = 0; at + layout.stride <= mesh.vertices.size(); at += layout.stride) {
        float position[3];
        std::memcpy(position, &mesh.vertices[at], sizeof position);
        for (float p : position)
            FUZZ_CHECK(std::isfinite(p));
    }
    // Writing the mesh back in both text and compressed form must read again with the same vertex
    // count and indices.
    for (const bool compressed : {false, true}) {
        gfx::MeshData again;
        FUZZ_CHECK(gfx::ReadXFile(gfx::WriteXFile(mesh, compressed), again, error));
        FUZZ_CHECK(again.VertexCount() == vertices && again.indices == mesh.indices);
    }
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    using namespace gfx;
    const uint32_t formats[] = {D3DFVF_XYZ, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
                                D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1};
    // 3 formats × 2 encodings give 6 seeds.
    for (size_t f = 0; f < std::size(formats); ++f)
        for (const bool compressed : {false, true})
            seeds.emplace_back("quad" + std::to_string(f) + (compressed ? "_tzip" : "_txt"),
                               WriteXFile(Quad(formats[f]), compressed));
}
