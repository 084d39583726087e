// Generates the modelled meshes of the 3D module's source folder ("BuilderData/") as text .x files:
// "sphere.x", the unit sphere from which the ball meshes are made, and "LampModel2.x", the ceiling
// lamp over the table.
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
#include <utility>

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

// The lamp's profile from the bottom of its diffuser up to the ceiling canopy: (radius, height above
// the cloth) in millimetres, turned about the vertical axis through the table centre (the origin here;
// the lamp builder moves it over the table). A wide enamel shade with a rolled rim, a frosted diffuser
// under the bulbs, a thin stem with a collar and a ceiling canopy.
constexpr float kLampProfile[][2] = {{0, 1050},  {560, 1050}, {600, 1040}, {600, 1110}, {520, 1250}, {300, 1400}, {90, 1470}, {14, 1480},
                                     {14, 1690}, {24, 1700},  {24, 1760},  {14, 1770},  {14, 2980},  {90, 2990},  {90, 3040}, {0, 3040}};
constexpr int kLampSides = 32;

gfx::MeshData MakeLamp() {
    gfx::MeshData mesh;
    mesh.fvf = gfx::D3DFVF_XYZ | gfx::D3DFVF_NORMAL | gfx::D3DFVF_TEX1;
    const double pi = std::numbers::pi;
    const size_t rows = std::size(kLampProfile);
    uint32_t next = 0;
    // Each profile segment is a band of its own, with the segment's normal: crisp edges between the parts.
    for (size_t i = 0; i + 1 < rows; ++i) {
        const float r0 = kLampProfile[i][0], y0 = kLampProfile[i][1], r1 = kLampProfile[i + 1][0], y1 = kLampProfile[i + 1][1];
        const double dr = r1 - r0, dy = y1 - y0, length = std::hypot(dr, dy);
        const double nr = dy / length, ny = -dr / length;
        for (int end = 0; end < 2; ++end)
            for (int side = 0; side <= kLampSides; ++side) {
                const double a = 2.0 * pi * side / kLampSides;
                const float r = end == 0 ? r0 : r1, y = end == 0 ? y0 : y1;
                const SphereVertex vertex{static_cast<float>(r * std::cos(a)), y, static_cast<float>(r * std::sin(a)),
                                          static_cast<float>(nr * std::cos(a)), static_cast<float>(ny), static_cast<float>(nr * std::sin(a)),
                                          static_cast<float>(side) / kLampSides, static_cast<float>(i + end) / static_cast<float>(rows - 1)};
                const auto* bytes = reinterpret_cast<const uint8_t*>(&vertex);
                mesh.vertices.insert(mesh.vertices.end(), bytes, bytes + sizeof vertex);
            }
        const uint32_t lower = next, upper = next + kLampSides + 1;
        for (uint32_t side = 0; side < kLampSides; ++side) {
            // A band that meets the axis is a fan: its quads there would have no area.
            if (r0 > 0.0f) mesh.indices.insert(mesh.indices.end(), {lower + side, upper + side, lower + side + 1});
            if (r1 > 0.0f) mesh.indices.insert(mesh.indices.end(), {lower + side + 1, upper + side, upper + side + 1});
        }
        next += 2 * (kLampSides + 1);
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
    bool ok = true;
    for (const auto& [name, mesh] : {std::pair{"sphere.x", MakeSphere()}, std::pair{"LampModel2.x", MakeLamp()}}) {
        if (WriteFile(folder / name, gfx::WriteXFile(mesh, false))) continue;
        std::fprintf(stderr, "gen_meshes: cannot write %s\n", (folder / name).c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
