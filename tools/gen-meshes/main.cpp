// Generates the modelled meshes of the 3D module's source folder ("BuilderData/") as text .x files:
// "sphere.x", the unit sphere from which the ball meshes are made.
// Usage: gen_meshes <output folder>
#include "platform/gfx/MeshData.h"
#include "platform/gfx/XFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace {

// Rings from pole to pole and segments round the equator. Each pole is one vertex, so that no
// reduction of the sphere can join two copies of a pole into a triangle without area; the seam's
// vertices are doubled so that every vertex has one texture coordinate. 2 + 49 x 39 = 1913 vertices,
// well above the ball's reduced copy.
constexpr int kSegments = 48;
constexpr int kRings = 40;

struct SphereVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

void AddVertex(gfx::MeshData& mesh, double polar, double azimuth, float u, float v) {
    const auto x = static_cast<float>(std::sin(polar) * std::cos(azimuth));
    const auto y = static_cast<float>(std::cos(polar));
    const auto z = static_cast<float>(std::sin(polar) * std::sin(azimuth));
    const SphereVertex vertex{x, y, z, x, y, z, u, v};
    const auto* bytes = reinterpret_cast<const uint8_t*>(&vertex);
    mesh.vertices.insert(mesh.vertices.end(), bytes, bytes + sizeof vertex);
}

gfx::MeshData MakeSphere() {
    gfx::MeshData mesh;
    mesh.fvf = gfx::D3DFVF_XYZ | gfx::D3DFVF_NORMAL | gfx::D3DFVF_TEX1;
    const double pi = std::numbers::pi;
    AddVertex(mesh, 0.0, 0.0, 0.5f, 0.0f);
    for (int ring = 1; ring < kRings; ++ring)
        for (int segment = 0; segment <= kSegments; ++segment)
            AddVertex(mesh, pi * ring / kRings, 2.0 * pi * segment / kSegments, static_cast<float>(segment) / kSegments,
                      static_cast<float>(ring) / kRings);
    AddVertex(mesh, pi, 0.0, 0.5f, 1.0f);
    const uint32_t north = 0;
    const auto south = static_cast<uint32_t>(1 + (kRings - 1) * (kSegments + 1));
    const auto at = [](int ring, int segment) { return static_cast<uint32_t>(1 + (ring - 1) * (kSegments + 1) + segment); };
    // Clockwise seen from outside (left-handed, y up).
    for (int segment = 0; segment < kSegments; ++segment) {
        mesh.indices.insert(mesh.indices.end(), {north, at(1, segment + 1), at(1, segment)});
        mesh.indices.insert(mesh.indices.end(), {south, at(kRings - 1, segment), at(kRings - 1, segment + 1)});
    }
    for (int ring = 1; ring < kRings - 1; ++ring)
        for (int segment = 0; segment < kSegments; ++segment) {
            const uint32_t a = at(ring, segment), b = at(ring, segment + 1), c = at(ring + 1, segment), d = at(ring + 1, segment + 1);
            mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
        }
    mesh.attributes.assign(mesh.indices.size() / 3, 0);
    return mesh;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_meshes <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!WriteFile(folder / "sphere.x", gfx::WriteXFile(MakeSphere(), false))) {
        std::fprintf(stderr, "gen_meshes: cannot write %s\n", (folder / "sphere.x").c_str());
        return 1;
    }
    return 0;
}
