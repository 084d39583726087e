/*
 * Builds the table's cushion and rail meshes from the shared TableGeometry, and the flat outlines
 * of rail and cushion. BuildCushion makes a seven-point cross-section at each of two jaws and
 * joins the two with triangle strips and end caps. BuildRail makes an eight-corner box whose
 * corners repeat in three blocks, so each face can take its own colour and texture coordinates.
 * The Build* entry points choose jaw points from the pockets and hand the mesh to StoreBuiltMesh.
 * The outline functions build one corner quarter and a middle-pocket piece, then mirror them about
 * the playing area's centre lines into a loop.
 */
#include "engine3d/resources/CushionRailMeshes.h"

#include "engine3d/resources/BuiltMesh.h"
#include "engine3d/scene/OutlineHelpers.h"
#include "engine3d/scene/TableGeometry.h"
#include "engine3d/resources/VertexFormats.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr uint32_t kCushionColor = 0xFAFAFA;
// The foot colour goes only to profile point 5, the bottom of the back edge; every other profile
// point takes the lighter cushion colour.
constexpr uint32_t kCushionFootColor = 0xAAAAAA;

Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Scale(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

// Points 5 and 6 share a position but carry different normals: point 5 faces along the back edge,
// and point 6 faces outward from the back middle for the end caps.
struct CushionProfile {
    std::array<Vec3, 7> points;
    std::array<Vec3, 7> normals;
};

// One cross-section at a jaw. The rounding points step a fixed distance in x from the nose; the
// distance is measured on the absolute x difference, else a jaw whose nose lies at smaller x than
// its back puts them beyond the nose, a spike into the playing area.
CushionProfile MakeProfile(const Point2D& nose, const Point2D& back, const Point2D& backMiddle) {
    const TableGeometry& g = TableGeometry::Instance();
    const auto H = static_cast<float>(g.RailHeight);
    const auto N = static_cast<float>(g.CushionNoseHeight);
    // p0 is the top of the back edge at rail height, p1 the nose at nose height, and p2 the bottom
    // of the back edge at y 0.
    const Vec3 p0{static_cast<float>(back.X), H, static_cast<float>(back.Y)};
    const Vec3 p1{static_cast<float>(nose.X), N, static_cast<float>(nose.Y)};
    const Vec3 p2{static_cast<float>(back.X), 0.0f, static_cast<float>(back.Y)};
    const float dx01 = std::fabs(p1.x - p0.x);
    const float dx12 = std::fabs(p2.x - p1.x);
    // The fraction 1 − 2/dx01 puts q0 two x-units short of the nose on the p0→p1 line, raised by
    // 1; with dx01 = 40 it lies 0.95 of the way from p0 to p1. The nose and back x values must
    // differ, or the division fails.
    const Vec3 q0 = Add(Add(p0, Scale(Sub(p1, p0), 1.0f - 2.0f / dx01)), {0.0f, 1.0f, 0.0f});
    // q1 and q2 lie 0.05 and 0.5 x-units from the nose toward the foot, dropped by 1 and 1.5,
    // which rounds the underside of the nose.
    const Vec3 q1 = Add(Add(p1, Scale(Sub(p2, p1), 0.05f / dx12)), {0.0f, -1.0f, 0.0f});
    const Vec3 q2 = Add(Add(p1, Scale(Sub(p2, p1), 0.5f / dx12)), {0.0f, -1.5f, 0.0f});

    CushionProfile profile;
    profile.points = {p0, q0, p1, q1, q2, p2, p2};
    const Vec3 backCentre = Scale(Add(p0, p2), 0.5f);
    const auto mx = static_cast<float>(backMiddle.X);
    const auto my = static_cast<float>(backMiddle.Y);
    // Since p2 is at y 0, the sum is (2(p2.x − mx), −H/2, 2(p2.z − my)): horizontal away from the
    // back middle, tilted downward.
    const Vec3 seam = Add(Sub(p2, {mx, H / 2.0f, my}), Sub(p2, {mx, 0.0f, my}));
    profile.normals = {Normalize(Sub(p0, p2)),
                       Normalize(Sub(q0, p2)),
                       Normalize(Sub(p1, backCentre)),
                       Normalize(Sub(q1, backCentre)),
                       Normalize(Sub(q2, p0)),
                       Normalize(Sub(p2, p0)),
                       Normalize(seam)};
    return profile;
}

// The cloth texture unfolded onto the table plane: each millimetre below the cushion top moves the
// texture point one millimetre further from the middle of the back edge.
void CushionTexture(MeshVertex& vertex, const Point2D& backMiddle, double railHeight) {
    const double dx = vertex.x - backMiddle.X;
    const double dz = vertex.z - backMiddle.Y;
    const double r = std::sqrt(dx * dx + dz * dz);
    // k is 1 at the cushion top and grows with depth; with railHeight 40, a vertex at y 0 and r 20
    // gives k = 1 + 40/20 = 3, three times as far out. Dividing by 120 below repeats the texture
    // every 120 units.
    const double k = 1.0 + (railHeight - vertex.y) / r;
    vertex.u = static_cast<float>(backMiddle.X + k * dx) / 120.0f;
    vertex.v = static_cast<float>(backMiddle.Y + k * dz) / 120.0f;
}

struct RailTexCoord {
    float u, v;
};

// Texture coordinates for the first two of the rail's three eight-corner blocks, read at block × 8
// + corner. The long table serves rails spanning more in z than in x.
constexpr std::array<RailTexCoord, 16> kLongRailTexCoords{{{0.5f, 0},
                                                           {1, 0},
                                                           {0.5f, 3},
                                                           {1, 3},
                                                           {0, 0},
                                                           {0, 0},
                                                           {0, 3},
                                                           {0, 0},
                                                           {0.52f, 0},
                                                           {1, 0},
                                                           {0.52f, 1},
                                                           {1, 1},
                                                           {0.52f, 0.1f},
                                                           {1, 0.1f},
                                                           {0.52f, 0.1f},
                                                           {1, 0.1f}}};
constexpr std::array<RailTexCoord, 16> kShortRailTexCoords{{{0, 0},
                                                            {3, 0},
                                                            {0, 0.5f},
                                                            {3, 0.5f},
                                                            {0, 0},
                                                            {0, 0},
                                                            {0, 1},
                                                            {3, 1},
                                                            {0.1f, 0},
                                                            {0.1f, 0},
                                                            {0.1f, 0.48f},
                                                            {0.1f, 0.48f},
                                                            {0, 0},
                                                            {1, 0},
                                                            {0, 0.48f},
                                                            {1, 0.48f}}};

// Two triangles over a block's corners 0 to 7. longBlock and shortBlock pick which block supplies
// them, so a face's colour and texture depend on the rail's orientation.
struct RailFace {
    std::array<uint16_t, 6> corners;
    uint16_t longBlock;
    uint16_t shortBlock;
};

constexpr std::array<RailFace, 6> kRailFaces{{
    {{0, 1, 3, 0, 3, 2}, 0, 0},  // top
    {{4, 6, 7, 4, 7, 5}, 1, 1},  // bottom
    {{2, 3, 7, 2, 7, 6}, 1, 0},  // side at the second point's y
    {{1, 0, 4, 1, 4, 5}, 1, 2},  // side at the first point's y
    {{1, 5, 7, 1, 7, 3}, 2, 1},  // side at the second point's x
    {{0, 2, 6, 0, 6, 4}, 0, 1},  // side at the first point's x
}};

Point2D Mid(const Point2D& a, const Point2D& b) { return {(a.X + b.X) / 2.0, (a.Y + b.Y) / 2.0}; }

}  // namespace

gfx::ID3DXMesh* BuildCushion(const Point2D& noseStart, const Point2D& backStart, const Point2D& noseEnd,
                             const Point2D& backEnd) {
    const TableGeometry& g = TableGeometry::Instance();
    const Point2D backMiddle = Mid(backStart, backEnd);
    // The middle is rounded to float precision for the seam normals in MakeProfile; CushionTexture
    // below gets the unrounded middle.
    const Point2D backMiddleF{static_cast<float>(backMiddle.X), static_cast<float>(backMiddle.Y)};
    const CushionProfile profiles[2] = {MakeProfile(noseStart, backStart, backMiddleF),
                                        MakeProfile(noseEnd, backEnd, backMiddleF)};

    std::vector<MeshVertex> vertices;
    // Vertices 0 to 6 come from the start section and 7 to 13 from the end section, in profile
    // point order.
    for (const CushionProfile& profile : profiles)
        for (size_t i = 0; i < 7; ++i) {
            const Vec3& p = profile.points[i];
            const Vec3& n = profile.normals[i];
            MeshVertex vertex{p.x, p.y, p.z, n.x, n.y, n.z, i == 5 ? kCushionFootColor : kCushionColor, 0.0f, 0.0f};
            CushionTexture(vertex, backMiddle, g.RailHeight);
            vertices.push_back(vertex);
        }
    // End caps fan from points 0 and 7 over points 1 to 4 and 6, skipping 5. The second fan winds
    // the opposite way, so the caps face away from each other.
    std::vector<uint16_t> indices{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 6, 7, 9, 8, 7, 10, 9, 7, 11, 10, 7, 13, 11};
    // For c = 0 to 4, two triangles join points c and c + 1 to c + 7 and c + 8, covering the
    // profile from point 0 to point 5. This gives 18 faces over 14 vertices.
    for (uint16_t c = 0; c <= 4; ++c)
        indices.insert(indices.end(),
                       {c, uint16_t(c + 7), uint16_t(c + 1), uint16_t(c + 7), uint16_t(c + 8), uint16_t(c + 1)});
    return CreateBuiltMesh(gfx::D3DXMESH_MANAGED, vertices, indices);
}

gfx::ID3DXMesh* BuildRail(const Point2D& first, const Point2D& second) {
    const TableGeometry& g = TableGeometry::Instance();
    // Table kind 1 gets a greyer base colour and a straight-down bottom normal; other kinds get a
    // tilted one.
    const bool pool = g.TableKind == 1;
    const uint32_t base = pool ? 0xE6E6E6 : 0xFFFFFF;
    const bool longRail =
        std::fabs(static_cast<float>(second.Y - first.Y)) > std::fabs(static_cast<float>(second.X - first.X));
    const auto& texCoords = longRail ? kLongRailTexCoords : kShortRailTexCoords;
    const auto top = static_cast<float>(g.RailHeight);
    const auto bottom = static_cast<float>(g.RailHeight - g.BedDepth);
    const Vec3 bottomNormal = pool ? Vec3{0.0f, -1.0f, 0.0f} : Normalize({0.5f, 0.24f, 0.5f});

    std::vector<MeshVertex> vertices;
    for (int block = 0; block < 3; ++block)
        for (int c = 0; c < 8; ++c) {
            MeshVertex v{};
            v.x = static_cast<float>((c & 1) ? second.X : first.X);
            v.y = c < 4 ? top : bottom;
            v.z = static_cast<float>((c & 2) ? second.Y : first.Y);
            const Vec3 n = c < 4 ? Vec3{0.0f, 1.0f, 0.0f} : bottomNormal;
            v.nx = n.x, v.ny = n.y, v.nz = n.z;
            if (block == 0)
                v.color = base;
            // Block 1 shades corners 5 and 7 at 0.35 and the rest at 0.85; for base 0xFFFFFF the
            // channels become 89 and 217. Block 2 keeps the zeroed colour and texture coordinates
            // from v{}.
            if (block == 1)
                v.color = ScaleColor(base, (c == 5 || c == 7) ? 0.35f : 0.85f);
            if (block < 2)
                v.u = texCoords[block * 8 + c].u, v.v = texCoords[block * 8 + c].v;
            vertices.push_back(v);
        }
    std::vector<uint16_t> indices;
    for (const RailFace& face : kRailFaces) {
        // On a long rail the top face takes block 0, giving indices 0,1,3,0,3,2. The side at the
        // second point's x takes block 2, offset 16, giving 17,21,23,17,23,19.
        const uint16_t offset = (longRail ? face.longBlock : face.shortBlock) * 8;
        for (uint16_t corner : face.corners)
            indices.push_back(offset + corner);
    }
    return CreateBuiltMesh(gfx::D3DXMESH_MANAGED, vertices, indices);
}

// The two long cushions cover either side of middle pocket 0, and the short one runs between
// corner pockets 1 and 0. The MeshBuilder argument is not used by any of these builders.
bool BuildCushionLongA(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    const PocketShape& corner = g.CornerPockets[0];
    const PocketShape& middle = g.MiddlePockets[0];
    return StoreBuiltMesh(resource, BuildCushion(corner.Jaw1Mouth, corner.Jaw1Back, middle.Jaw1Mouth, middle.Jaw1Back));
}

bool BuildCushionLongB(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    const PocketShape& middle = g.MiddlePockets[0];
    const PocketShape& corner = g.CornerPockets[2];
    return StoreBuiltMesh(resource, BuildCushion(middle.Jaw2Mouth, middle.Jaw2Back, corner.Jaw1Mouth, corner.Jaw1Back));
}

bool BuildCushionShort(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    const PocketShape& start = g.CornerPockets[1];
    const PocketShape& end = g.CornerPockets[0];
    return StoreBuiltMesh(resource, BuildCushion(start.Jaw2Mouth, start.Jaw2Back, end.Jaw2Mouth, end.Jaw2Back));
}

bool BuildRailShort(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    // The short rail spans from corner pocket 0's second back jaw to z 0 at corner pocket 1's
    // second back-jaw x.
    return StoreBuiltMesh(resource, BuildRail(g.CornerPockets[0].Jaw2Back, {g.CornerPockets[1].Jaw2Back.X, 0.0}));
}

bool BuildRailLong(MeshBuilder&, MeshResource& resource) {
    const TableGeometry& g = TableGeometry::Instance();
    // The long rail spans from x 0, at middle pocket 0's first back jaw less MiddleGap, to corner
    // pocket 0's first back jaw.
    return StoreBuiltMesh(resource,
                          BuildRail({0.0, g.MiddlePockets[0].Jaw1Back.Y - g.MiddleGap}, g.CornerPockets[0].Jaw1Back));
}

void GetRailOutline(std::vector<Point2D>& points, bool skipMiddleNotches) {
    const TableGeometry& g = TableGeometry::Instance();
    std::vector<Point2D> middle;
    if (!skipMiddleNotches) {
        const PocketShape& pocket = g.MiddlePockets[0];
        const auto d = static_cast<float>(pocket.Jaw2Back.Y - pocket.Centre.Y);
        // The notch radius is 0.7 of the pocket's back-to-centre distance. Each arc end is moved
        // MiddleGap toward the notch's middle, and the points added at x 0 close it to the edge.
        // With skipMiddleNotches, middle stays empty and the side runs straight.
        const float r = d * 0.7f;
        const double y1 = pocket.Jaw2Back.Y - r + g.MiddleGap;
        const double y2 = pocket.Jaw1Back.Y + r - g.MiddleGap;
        AppendArc(kPi / 2.0f, kPi, 10, r, y1, r, middle);
        AppendArc(kPi, 3.0f * kPi / 2.0f, 10, r, y2, r, middle);
        middle.insert(middle.begin(), Point2D{0.0, middle.front().Y});
        middle.push_back({0.0, middle.back().Y});
    }
    std::vector<Point2D> quarter;
    // The corner is one arc of radius 2.5 × CornerArcRadius centred at (R, R), so it touches x 0
    // and z 0.
    const float R = static_cast<float>(g.CornerArcRadius) * 2.5f;
    AppendArc(kPi, 3.0f * kPi / 2.0f, 20, R, R, R, quarter);
    MirrorOutline(points, quarter, middle);
}

void GetCushionOutline(std::vector<Point2D>& points) {
    const TableGeometry& g = TableGeometry::Instance();
    const PocketShape& corner = g.CornerPockets[0];
    float a = 0.0f;
    DegreesToRadians(a, 45.0 + g.CornerJawAngle);
    std::vector<Point2D> quarter{corner.Jaw1Mouth, corner.Jaw1Back};
    // The corner quarter runs jaw 1 mouth, jaw 1 back, an arc about the pocket's arc centre from
    // π/2 + a to 2π − a, then jaw 2 back and mouth. The middle pocket is built the same way, from
    // π/2 + b to 3π/2 − b.
    AppendArc(kPi / 2.0f + a, 2.0f * kPi - a, 20, corner.ArcCentre.X, corner.ArcCentre.Y,
              static_cast<float>(g.CornerArcRadius), quarter);
    quarter.push_back(corner.Jaw2Back);
    quarter.push_back(corner.Jaw2Mouth);

    const PocketShape& pocket = g.MiddlePockets[0];
    float b = 0.0f;
    DegreesToRadians(b, g.MiddleJawAngle);
    std::vector<Point2D> middle{pocket.Jaw2Mouth, pocket.Jaw2Back};
    AppendArc(kPi / 2.0f + b, 3.0f * kPi / 2.0f - b, 20, pocket.ArcCentre.X, pocket.ArcCentre.Y,
              static_cast<float>(g.MiddleArcRadius), middle);
    middle.push_back(pocket.Jaw1Back);
    middle.push_back(pocket.Jaw1Mouth);
    MirrorOutline(points, quarter, middle);
}

void MirrorOutline(std::vector<Point2D>& points, const std::vector<Point2D>& quarter,
                   const std::vector<Point2D>& middle) {
    const TableGeometry& g = TableGeometry::Instance();
    // The rail plus cushion width is rounded to float before it offsets the playing area's centre.
    const double o = static_cast<float>(g.RailWidth + g.CushionWidth);
    const double cx = o + g.PlayingWidth / 2.0;
    const double cy = o + g.PlayingLength / 2.0;
    const auto mirrorX = [&](const Point2D& p) { return Point2D{2.0 * cx - p.X, p.Y}; };
    const auto mirrorY = [&](const Point2D& p) { return Point2D{p.X, 2.0 * cy - p.Y}; };
    points.clear();
    points.reserve(4 * quarter.size() + 2 * middle.size());
    // Loop order: middle, quarter, the x-mirrored quarter reversed, the x-mirrored middle
    // reversed, the doubly mirrored quarter, then the y-mirrored quarter reversed. The middle
    // piece appears only on the two long sides. A 22-point quarter and a 24-point middle give 4 ×
    // 22 + 2 × 24 = 136 points.
    points.insert(points.end(), middle.begin(), middle.end());
    points.insert(points.end(), quarter.begin(), quarter.end());
    for (auto p = quarter.rbegin(); p != quarter.rend(); ++p)
        points.push_back(mirrorX(*p));
    for (auto p = middle.rbegin(); p != middle.rend(); ++p)
        points.push_back(mirrorX(*p));
    for (const Point2D& p : quarter)
        points.push_back(mirrorY(mirrorX(p)));
    for (auto p = quarter.rbegin(); p != quarter.rend(); ++p)
        points.push_back(mirrorY(*p));
}
