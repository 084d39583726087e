/*
 * Builds the table's meshes: the ball from sphere.x scaled to the table's ball radius, draft and
 * far copies of it simplified by D3DXSimplifyMesh, the cue as rings turned around the z axis, and
 * flat decals for the ball shadow, baulk line, D and spots. Each builder fills a MeshResource and
 * returns false when its mesh cannot be made. The reduced builders keep the full ball whenever
 * simplification fails. All sizes are read from TableGeometry, so it must be filled before any
 * builder runs.
 */
#include "engine3d/resources/BallCueMeshes.h"

#include "engine3d/resources/BuiltMesh.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/scene/OutlineHelpers.h"
#include "engine3d/scene/TableGeometry.h"
#include "engine3d/resources/VertexFormats.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Vertex targets for D3DXSimplifyMesh. The result only comes near the target; the far copy is the
// coarser one.
constexpr gfx::DWORD kDraftVertices = 600;
// Small enough that a ball some twenty pixels across gets facets of several pixels, not one or two,
// which is what the rasteriser pays for; its outline stays within a fraction of a pixel at that size.
constexpr gfx::DWORD kFarVertices = 240;
// Sides around each cue ring. Vertices are stored ring by ring, kCueSides per ring.
constexpr int kCueSides = 30;

// One cross-section of the cue: its distance back from the tip (along -z), its radius, and the
// texture v at that ring.
struct CueRing {
    float distance;
    float radius;
    float v;
};

// From the tip back; ring 6's radius of -1 is interpolated between rings 5 and 7.
constexpr CueRing kCueProfile[] = {{0.07f, 3.5f, 0.0f},     {0.7f, 5.4f, 0.005f},    {1.5f, 6.3f, 0.01f},
                                   {2.3f, 6.8f, 0.015f},    {3.1f, 7.0f, 0.02f},     {8.0f, 7.0f, 0.06f},
                                   {700.0f, -1.0f, 0.305f}, {1450.0f, 14.0f, 0.99f}, {1455.0f, 10.0f, 1.0f}};
// Must equal the entry count of kCueProfile. Nine rings of 30 sides give 270 vertices plus the two
// cap centres, well inside 16-bit indices.
constexpr int kCueRings = 9;

// Two triangles, b, b+1, b+2 and b, b+2, b+3, over four consecutive vertices with the same
// winding.
void AppendQuad(std::vector<uint16_t>& indices, uint16_t b) {
    indices.insert(indices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)});
}

// A square decal of half side s about (x, z) on the cloth, its two triangles facing up.
void AppendDecalSquare(std::vector<DecalVertex>& vertices, std::vector<uint16_t>& indices, float x, float z, float s) {
    // The base index is taken before the four vertices are pushed, so the quad points at them.
    AppendQuad(indices, static_cast<uint16_t>(vertices.size()));
    vertices.push_back({x - s, 0.0f, z + s, 0.0f, 0.0f});
    vertices.push_back({x + s, 0.0f, z + s, 1.0f, 0.0f});
    vertices.push_back({x + s, 0.0f, z - s, 1.0f, 1.0f});
    vertices.push_back({x - s, 0.0f, z - s, 0.0f, 1.0f});
}

// Converted to float for the vertex data.
float BallRadius() { return static_cast<float>(TableGeometry::Instance().BallRadius); }

}  // namespace

bool BuildBall(MeshBuilder&, MeshResource& resource) {
    // Any earlier object is released before the clone refills the slot.
    resource.ReleaseObject();
    const uint32_t options = resource.GetPoolOrOptions();
    gfx::Device* device = BuilderDevice();
    gfx::ID3DXMesh* sphere = nullptr;
    if (gfx::D3DXLoadMeshFromXA(ResourceController::GetSourceFolder() + "sphere.x", options, device, &sphere) !=
            gfx::S_OK ||
        !sphere)
        return false;
    // The clone converts the loaded sphere to BallVertex's layout and goes straight into the
    // resource's slot. The loaded copy is released whether the clone succeeds or not.
    const gfx::HRESULT cloned = sphere->CloneMeshFVF(options, BallVertex::FVF, device, &resource.ObjectSlot());
    sphere->Release();
    gfx::ID3DXMesh* ball = resource.GetObject();
    if (cloned != gfx::S_OK || !ball)
        return false;
    BallVertex* vertices = nullptr;
    if (ball->LockVertexBuffer(0, reinterpret_cast<void**>(&vertices)) != gfx::S_OK)
        return false;
    const float radius = BallRadius();
    // Each position is normalised and scaled, whatever size sphere.x has: (0, 0, 2) becomes (0, 0,
    // radius). Doubling u covers the texture's u range twice around the ball.
    for (gfx::DWORD i = 0; i < ball->GetNumVertices(); ++i) {
        BallVertex& v = vertices[i];
        const Vec3 p = Normalize({v.x, v.y, v.z});
        v.x = p.x * radius, v.y = p.y * radius, v.z = p.z * radius;
        v.u *= 2.0f;
    }
    ball->UnlockVertexBuffer();
    return true;
}

namespace {

// The reduced ball without the faces that the simplification folded over (a sliver turned inward on
// the ball centred at the origin): the faces around a fold cover its place twice, so dropping the
// turned one leaves no hole. Null when the mesh cannot be read or made.
gfx::ID3DXMesh* WithoutFoldedFaces(gfx::ID3DXMesh* reduced) {
    void* vertexData = nullptr;
    void* indexData = nullptr;
    // Only the BallVertex layout with 16-bit indices can be read as these types; any other mesh
    // gives null.
    if (reduced->GetNumBytesPerVertex() != sizeof(BallVertex) || (reduced->GetOptions() & gfx::D3DXMESH_32BIT) ||
        reduced->LockVertexBuffer(0, &vertexData) != gfx::S_OK)
        return nullptr;
    // The vertex buffer locked above must also be unlocked on this path.
    if (reduced->LockIndexBuffer(0, &indexData) != gfx::S_OK) {
        reduced->UnlockVertexBuffer();
        return nullptr;
    }
    const auto* vertices = static_cast<const BallVertex*>(vertexData);
    const auto* indices = static_cast<const uint16_t*>(indexData);
    std::vector<uint16_t> kept;
    for (gfx::DWORD f = 0; f < reduced->GetNumFaces(); ++f) {
        const BallVertex& a = vertices[indices[f * 3]];
        const BallVertex& b = vertices[indices[f * 3 + 1]];
        const BallVertex& c = vertices[indices[f * 3 + 2]];
        const Vec3 ab{b.x - a.x, b.y - a.y, b.z - a.z}, ac{c.x - a.x, c.y - a.y, c.z - a.z};
        const Vec3 n{ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x};
        // Clockwise in front: the edges' cross product points out of the ball.
        if (n.x * (a.x + b.x + c.x) + n.y * (a.y + b.y + c.y) + n.z * (a.z + b.z + c.z) > 0.0f)
            kept.insert(kept.end(), indices + f * 3, indices + f * 3 + 3);
    }
    // Every vertex is copied before the unlock, even those no kept face uses, so the kept indices
    // stay valid unchanged.
    const std::vector<BallVertex> copied(vertices, vertices + reduced->GetNumVertices());
    reduced->UnlockIndexBuffer();
    reduced->UnlockVertexBuffer();
    // When every face is dropped the result is null, which the caller treats the same as an
    // unreadable mesh.
    return kept.empty() ? nullptr : CreateBuiltMesh(reduced->GetOptions(), copied, kept);
}

// The ball simplified down to about the given number of vertices.
bool BuildReducedBall(MeshBuilder& builder, MeshResource& resource, gfx::DWORD vertices) {
    if (!BuildBall(builder, resource))
        return false;
    gfx::ID3DXMesh* ball = resource.GetObject();
    // A ball with no faces has nothing to simplify and stays as built.
    if (ball->GetNumFaces() == 0)
        return true;
    // Whenever the reduction fails the full ball stays: a missing far copy would leave no ball drawn.
    std::vector<gfx::DWORD> adjacency(size_t(ball->GetNumFaces()) * 3);
    if (ball->GenerateAdjacency(0.0f, adjacency.data()) != gfx::S_OK)
        return true;
    gfx::ID3DXMesh* reduced = nullptr;
    // D3DXMESHSIMP_VERTEX makes the target a vertex count, not a face count.
    if (gfx::D3DXSimplifyMesh(ball, adjacency.data(), vertices, gfx::D3DXMESHSIMP_VERTEX, &reduced) != gfx::S_OK ||
        !reduced)
        return true;
    // The unfolded copy is stored when it can be made; otherwise the simplified mesh is stored as
    // it is.
    gfx::ID3DXMesh* unfolded = WithoutFoldedFaces(reduced);
    if (!unfolded)
        return StoreBuiltMesh(resource, reduced);
    // Released only here, because the unfolded copy, built from copied data, takes its place.
    reduced->Release();
    return StoreBuiltMesh(resource, unfolded);
}

}  // namespace

bool BuildBallDraft(MeshBuilder& builder, MeshResource& resource) {
    return BuildReducedBall(builder, resource, kDraftVertices);
}

bool BuildBallFar(MeshBuilder& builder, MeshResource& resource) {
    return BuildReducedBall(builder, resource, kFarVertices);
}

bool BuildBallShadow(MeshBuilder&, MeshResource& resource) {
    // A square of half side 1.23 ball radii centred on the origin, so the decal reaches past the
    // ball's edge on every side.
    const float s = BallRadius() * 1.23f;
    std::vector<DecalVertex> vertices;
    std::vector<uint16_t> indices;
    AppendDecalSquare(vertices, indices, 0.0f, 0.0f, s);
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}

bool BuildCue(MeshBuilder&, MeshResource& resource) {
    float radii[kCueRings];
    for (int k = 0; k < kCueRings; ++k)
        radii[k] = kCueProfile[k].radius;
    // Ring 6 gets the radius on the straight line from ring 5 to ring 7 at its distance. Here t =
    // (700 - 8) / (1450 - 8) ≈ 0.48, so radius ≈ 0.52·7 + 0.48·14 ≈ 10.4.
    const float t =
        (kCueProfile[6].distance - kCueProfile[5].distance) / (kCueProfile[7].distance - kCueProfile[5].distance);
    radii[6] = (1.0f - t) * radii[5] + t * radii[7];

    std::vector<MeshVertex> vertices;
    for (int k = 0; k < kCueRings; ++k)
        for (int j = 0; j < kCueSides; ++j) {
            const float a = static_cast<float>(j) * (2.0f * kPi) / static_cast<float>(kCueSides);
            const float c = std::cos(a);
            const float s = std::sin(a);
            // along runs from 0 to 2 around the ring and u folds it back. So u rises from 0 to 1
            // over half the ring and falls back over the other half, leaving no seam jump. For
            // example, j = 15 gives 1 and j = 22 gives 2 - 44/30 ≈ 0.53.
            const float along = 2.0f * static_cast<float>(j) / static_cast<float>(kCueSides);
            MeshVertex v{c * radii[k],
                         s * radii[k],
                         -kCueProfile[k].distance,
                         c,
                         s,
                         0.0f,
                         0xFFFFFF,
                         along <= 1.0f ? along : 2.0f - along,
                         kCueProfile[k].v};
            // Rings 4 to 8 keep the radial normal and get a baked grey. Rings 0 to 3 keep white
            // and tilt their normals toward +z, by 0.8 at ring 0 down to 0.2 at ring 3.
            if (k >= 4) {
                // The light from above is baked into the shaft: the upper side full, the lower side at 0.7.
                const float level = std::min(0.7f + 0.3f * std::pow((1.0f + s) / 2.0f, 1.2f), 1.0f);
                v.color = GreyColor(level);
            } else {
                const Vec3 n = Normalize({c, s, 0.8f - 0.2f * static_cast<float>(k)});
                v.nx = n.x, v.ny = n.y, v.nz = n.z;
            }
            vertices.push_back(v);
        }
    // The cap centres follow the ring vertices. The tip's centre sits at the origin with normal
    // +z; the butt's sits at the last ring's depth with normal -z.
    vertices.push_back({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFF, 0.5f, 0.0f});
    vertices.push_back({0.0f, 0.0f, -kCueProfile[kCueRings - 1].distance, 0.0f, 0.0f, -1.0f, 0xFFFFFF, 0.5f, 1.0f});

    std::vector<uint16_t> indices;
    for (int k = 0; k + 1 < kCueRings; ++k)
        for (int j = 0; j < kCueSides; ++j) {
            // Each side between rings k and k+1 is a quad of two triangles. m wraps j + 1 back to
            // 0, so the last side closes the ring.
            const auto b = static_cast<uint16_t>(kCueSides * k);
            const auto m = static_cast<uint16_t>((j + 1) % kCueSides);
            const auto jj = static_cast<uint16_t>(j);
            indices.insert(indices.end(), {uint16_t(b + jj), uint16_t(b + jj + kCueSides), uint16_t(b + m),
                                           uint16_t(b + m), uint16_t(b + jj + kCueSides), uint16_t(b + m + kCueSides)});
        }
    // With 9 rings of 30 sides: tip = 270, butt = 271, and the last ring starts at 240.
    const uint16_t tip = kCueSides * kCueRings;
    const uint16_t butt = tip + 1;
    const uint16_t last = kCueSides * (kCueRings - 1);
    for (uint16_t j = 0; j < kCueSides; ++j)
        indices.insert(indices.end(), {tip, j, uint16_t((j + 1) % kCueSides)});
    for (uint16_t j = 0; j < kCueSides; ++j)
        indices.insert(indices.end(), {butt, uint16_t(last + (j + 1) % kCueSides), uint16_t(last + j)});
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}

bool BuildBaulkMarker(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    // A strip from x = RailWidth to RailWidth + PocketSpanWidth, 42 units deep and centred on spot
    // 4's Y, which is used as z.
    const auto x0 = static_cast<float>(g.RailWidth);
    const float x1 = x0 + static_cast<float>(g.PocketSpanWidth);
    const float z0 = static_cast<float>(g.Spots[4].Y) - 21.0f;
    const float z1 = z0 + 42.0f;
    // Sampled along the texture's middle column: v runs across the strip and draws the line's section.
    const std::vector<DecalVertex> vertices{
        {x0, 0, z1, 0.5f, 0}, {x1, 0, z1, 0.5f, 0}, {x1, 0, z0, 0.5f, 1}, {x0, 0, z0, 0.5f, 1}};
    return StoreBuiltMesh(
        resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
}

bool BuildDZoneMarker(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    const double r = g.PlayingWidth / 6.0;
    std::vector<Point2D> arcs[2];
    const double radii[2] = {r - 20.25, r + 20.25};
    for (int k = 0; k < 2; ++k) {
        const auto rho = static_cast<float>(radii[k]);
        // Each arc stops short of angles 0 and π by atan(2.2275/ρ), a smaller angle on the outer
        // arc. Both arcs are centred on spot 4 and given the same count, 30.
        const float a = std::atan2(2.2275f, rho);
        AppendArc(a, kPi - a, 30, g.Spots[4].X, g.Spots[4].Y, rho, arcs[k]);
    }
    std::vector<DecalVertex> vertices;
    // Inner and outer points alternate: even vertices sit on the inner arc with v = 0, odd ones on
    // the outer arc with v = 1. arcs[1] must hold at least as many points as arcs[0].
    for (size_t i = 0; i < arcs[0].size(); ++i) {
        vertices.push_back({static_cast<float>(arcs[0][i].X), 0.0f, static_cast<float>(arcs[0][i].Y), 0.5f, 0.0f});
        vertices.push_back({static_cast<float>(arcs[1][i].X), 0.0f, static_cast<float>(arcs[1][i].Y), 0.5f, 1.0f});
    }
    std::vector<uint16_t> indices;
    // A triangle strip written out as a list, alternating the corner order as a strip does: i = 0
    // gives 0, 2, 1 and i = 1 gives 1, 2, 3.
    for (uint16_t i = 0; size_t(i) + 2 < vertices.size(); ++i) {
        if (i % 2 == 0)
            indices.insert(indices.end(), {i, uint16_t(i + 2), uint16_t(i + 1)});
        else
            indices.insert(indices.end(), {i, uint16_t(i + 1), uint16_t(i + 2)});
    }
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}

bool BuildSpotMarks(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    std::vector<DecalVertex> vertices;
    std::vector<uint16_t> indices;
    // Spots 2 to 7: six squares of half side 42.5, giving 24 vertices and 36 indices.
    for (size_t spot = 2; spot <= 7; ++spot)
        AppendDecalSquare(vertices, indices, static_cast<float>(g.Spots[spot].X), static_cast<float>(g.Spots[spot].Y),
                          42.5f);
    return StoreBuiltMesh(resource, CreateBuiltMesh(resource.GetPoolOrOptions(), vertices, indices));
}
