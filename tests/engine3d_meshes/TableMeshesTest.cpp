// The table's, the balls', the cue's and the markings' meshes built on a real device: counts and
// bounds per name on both tables, the reference values of their measures, the invariants every
// mesh keeps (indices, areas, normals, faces turned outwards) and the round trip through .x files.
#include "MeshDevice.h"

#include "engine3d/resources/BallCueMeshes.h"
#include "engine3d/resources/CushionRailMeshes.h"
#include "engine3d/resources/TableBodyMeshes.h"
#include "engine3d/resources/VertexFormats.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace {

using Vec = std::array<float, 3>;

Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float Length(const Vec& a) { return std::sqrt(Dot(a, a)); }

// How a mesh's outside is told, face by face; a vertex normal is no guide (some are tilted on purpose).
enum class Outside {
    Convex,  // away from the mesh's vertex centroid
    VerticalAxis,  // away from the vertical axis through the centre of the mesh's plan
    Up,  // a flat decal seen from above
    Slate,  // the cloth faces up, the hole walls face their pocket's centre
    Coat,  // top and pocket floor up, underside down, inner wall to the pocket, outer wall away from it
};

// NaN works as a wildcard because it compares unequal to everything, so the bounds check tests it
// with std::isnan rather than ==.
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();

struct MeshCase {
    uint32_t table;  // 1 pool, 2 snooker
    const char* name;
    // Compared exactly against the built mesh's format, so one extra vertex component fails the
    // case.
    uint32_t fvf;
    int vertices;  // -1: as the sphere file or the triangulation gives
    int faces;
    std::array<float, 3> min;  // NaN: not checked on that axis
    std::array<float, 3> max;
    // Picks the rule that OutwardOf applies to every face of this mesh.
    Outside outside;
};

// The three vertex formats these meshes are built in; each case names one.
constexpr uint32_t kMesh = MeshVertex::FVF, kBall = BallVertex::FVF, kDecal = DecalVertex::FVF;
// Works out to 2 + 1911 = 1913 vertices.
constexpr int kSphereVertices = 2 + 49 * 39;
// Works out to 3840 - 96 = 3744 faces; the draft and far balls must come in below this.
constexpr int kSphereFaces = 48 * 40 * 2 - 2 * 48;

// Bounds in millimetres from the tables' measures: pool rail 101.6, cushion 50.8, bed underside -82.2,
// apron bottom -232.2; snooker rail 81.28, cushion 45.72, bed underside -77.5, apron bottom -177.5.
const MeshCase kCases[] = {
    {1, "Cue", kMesh, 272, 540, {-14, -13.93f, -1455}, {14, 13.93f, 0}, Outside::Convex},
    {1,
     "Ball_572mm",
     kBall,
     kSphereVertices,
     kSphereFaces,
     {-28.6f, -28.6f, -28.6f},
     {28.6f, 28.6f, 28.6f},
     Outside::Convex},
    {2,
     "Ball_525mm",
     kBall,
     kSphereVertices,
     kSphereFaces,
     {-26.25f, -26.25f, -26.25f},
     {26.25f, 26.25f, 26.25f},
     Outside::Convex},
    {1, "BallShadow_572mm", kDecal, 4, 2, {-35.178f, 0, -35.178f}, {35.178f, 0, 35.178f}, Outside::Up},
    {2, "BallShadow_525mm", kDecal, 4, 2, {-32.2875f, 0, -32.2875f}, {32.2875f, 0, 32.2875f}, Outside::Up},
    {1, "TableSlate_9ft", kMesh, 372, -1, {kAny, -20, kAny}, {kAny, 0, kAny}, Outside::Slate},
    {2, "TableSlate_10ft", kMesh, 372, -1, {kAny, -20, kAny}, {kAny, 0, kAny}, Outside::Slate},
    {1, "CushionLongA_9ft", kMesh, 14, 18, {101.6f, 0, 177.94f}, {152.4f, 42, kAny}, Outside::Convex},
    {2, "CushionLongA_10ft", kMesh, 14, 18, {81.28f, 0, kAny}, {127.0f, 42, kAny}, Outside::Convex},
    {1, "CushionLongB_9ft", kMesh, 14, 18, {101.6f, 0, kAny}, {152.4f, 42, 2666.86f}, Outside::Convex},
    {2, "CushionLongB_10ft", kMesh, 14, 18, {81.28f, 0, kAny}, {127.0f, 42, kAny}, Outside::Convex},
    {1, "CushionShort_9ft", kMesh, 14, 18, {177.94f, 0, 101.6f}, {1396.86f, 42, 152.4f}, Outside::Convex},
    {2, "CushionShort_10ft", kMesh, 14, 18, {kAny, 0, 81.28f}, {kAny, 42, 127.0f}, Outside::Convex},
    {1, "CoatCorner_9ft", kMesh, 94, -1, {0, -82.2f, 0}, {kAny, 42, kAny}, Outside::Coat},
    {2, "CoatCorner_10ft", kMesh, 94, -1, {0, -77.5f, 0}, {kAny, 42, kAny}, Outside::Coat},
    {1, "CoatMiddle_9ft", kMesh, 90, -1, {0, -82.2f, kAny}, {kAny, 42, kAny}, Outside::Coat},
    {2, "CoatMiddle_10ft", kMesh, 90, -1, {0, -77.5f, kAny}, {kAny, 42, kAny}, Outside::Coat},
    {1, "RailShort_9ft", kMesh, 24, 12, {177.94f, -82.2f, 0}, {1396.86f, 42, 101.6f}, Outside::Convex},
    {2, "RailShort_10ft", kMesh, 24, 12, {kAny, -77.5f, 0}, {kAny, 42, 81.28f}, Outside::Convex},
    {1, "RailLong_9ft", kMesh, 24, 12, {0, -82.2f, 177.94f}, {101.6f, 42, 1349.04f}, Outside::Convex},
    {2, "RailLong_10ft", kMesh, 24, 12, {0, -77.5f, kAny}, {81.28f, 42, kAny}, Outside::Convex},
    {1, "Apron_9ft", kMesh, 24, 12, {96.6f, -232.2f, 96.6f}, {1478.2f, -82.2f, 2748.2f}, Outside::Convex},
    {2, "Apron_10ft", kMesh, 24, 12, {76.28f, -177.5f, 76.28f}, {kAny, -77.5f, kAny}, Outside::Convex},
    {1, "Leg_9ft", kMesh, 52, 96, {151.6f, -750, 151.6f}, {351.6f, -232.2f, 351.6f}, Outside::VerticalAxis},
    {2, "Leg_10ft", kMesh, 378, 728, {110.85f, -750, kAny}, {301.71f, -177.5f, kAny}, Outside::VerticalAxis},
    {2, "BaulkMarker", kDecal, 4, 2, {81.28f, 0, kAny}, {1681.48f, 0, kAny}, Outside::Up},
    {2, "DZoneMarker", kDecal, 60, 58, {kAny, 0, kAny}, {kAny, 0, kAny}, Outside::Up},
    {2, "SpotMarks", kDecal, 24, 12, {kAny, 0, kAny}, {kAny, 0, kAny}, Outside::Up},
    {1, "BallDraft_572mm", kBall, -1, -1, {kAny, -28.6f, kAny}, {kAny, 28.6f, kAny}, Outside::Convex},
    {2, "BallDraft_525mm", kBall, -1, -1, {kAny, -26.25f, kAny}, {kAny, 26.25f, kAny}, Outside::Convex},
    {1, "BallFar_572mm", kBall, -1, -1, {kAny, -28.6f, kAny}, {kAny, 28.6f, kAny}, Outside::Convex},
    {2, "BallFar_525mm", kBall, -1, -1, {kAny, -26.25f, kAny}, {kAny, 26.25f, kAny}, Outside::Convex},
};

// Label for SCOPED_TRACE; any table value other than 1 is reported as snooker.
std::string CaseName(const MeshCase& c) {
    return std::string(c.name) + (c.table == 1 ? " on the pool table" : " on the snooker table");
}

// Plain mean of the vertex positions; an empty mesh would divide by zero, which is why callers
// assert that positions is non-empty first.
Vec Centroid(const MeshContents& mesh) {
    Vec sum{0, 0, 0};
    for (const Vec& p : mesh.positions)
        for (int k = 0; k < 3; ++k)
            sum[k] += p[k];
    for (float& s : sum)
        s /= float(mesh.positions.size());
    return sum;
}

// Drops y, so a direction lies in the table's plan (x, z).
Vec Horizontal(const Vec& v) { return {v[0], 0.0f, v[2]}; }

// Linear scan over the current table's four corner and two middle pockets. A pocket centre's Y
// becomes z. Because the comparison is a strict <, a tie keeps the earlier pocket.
Vec NearestPocketCentre(const Vec& p) {
    const TableGeometry& g = TableGeometry::Instance();
    Vec best{0, 0, 0};
    float bestDistance = std::numeric_limits<float>::max();
    for (const PocketShape* pocket : {&g.CornerPockets[0], &g.CornerPockets[1], &g.CornerPockets[2],
                                      &g.CornerPockets[3], &g.MiddlePockets[0], &g.MiddlePockets[1]}) {
        const Vec centre{float(pocket->Centre.X), 0.0f, float(pocket->Centre.Y)};
        const float d = Length(Horizontal(Sub(p, centre)));
        if (d < bestDistance)
            bestDistance = d, best = centre;
    }
    return best;
}

// The direction that face f's outside must point to, as the mesh's kind tells it.
Vec OutwardOf(const MeshContents& mesh, Outside outside, size_t f, const Vec& centroid) {
    // t points at face f's three indices; faceCentre is the average of their positions.
    const uint32_t* t = &mesh.indices[f * 3];
    Vec faceCentre{0, 0, 0};
    for (int k = 0; k < 3; ++k)
        for (int a = 0; a < 3; ++a)
            faceCentre[a] += mesh.positions[t[k]][a] / 3.0f;
    // True only when all three corners lie within 1e-3 of height y.
    const auto allAt = [&](float y) {
        return std::all_of(t, t + 3, [&](uint32_t i) { return std::fabs(mesh.positions[i][1] - y) < 1e-3f; });
    };
    switch (outside) {
        // From the vertex centroid to the face centre.
        case Outside::Convex:
            return Sub(faceCentre, centroid);
        // Only the horizontal part, so faces are judged against the vertical line through the
        // vertex centroid.
        case Outside::VerticalAxis:
            return Horizontal(Sub(faceCentre, centroid));
        case Outside::Up:
            return {0, 1, 0};
        // Faces lying flat at y = 0 must face up; every other face must point horizontally towards
        // the nearest pocket's centre.
        case Outside::Slate:
            if (allAt(0.0f))
                return {0, 1, 0};
            return Horizontal(Sub(NearestPocketCentre(faceCentre), faceCentre));
        // The rail-height test runs first, so a top face is settled before the index tests below.
        case Outside::Coat: {
            const TableGeometry& g = TableGeometry::Instance();
            // The coat has 2N + 2 vertices. For CoatCorner's 94 vertices N = 46, so any face
            // touching vertex 92 must face up and any touching 93 must face down. For CoatMiddle's
            // 90 vertices N = 44, giving vertices 88 and 89.
            const auto N = uint32_t(mesh.positions.size() / 2 - 1);
            const uint32_t mouthCount = 22;
            if (allAt(float(g.RailHeight)))
                return {0, 1, 0};
            if (std::find(t, t + 3, 2 * N) != t + 3)
                return {0, 1, 0};
            if (std::find(t, t + 3, 2 * N + 1) != t + 3)
                return {0, -1, 0};
            const Vec pocket = NearestPocketCentre(faceCentre);
            // A wall face counts as inner only when all three indices satisfy i % N < 22. Inner
            // faces point towards the pocket; all others point away from it.
            const bool inner = std::all_of(t, t + 3, [&](uint32_t i) { return i % N < mouthCount; });
            return inner ? Horizontal(Sub(pocket, faceCentre)) : Horizontal(Sub(faceCentre, pocket));
        }
    }
    // Reached only for a value outside the enum; a zero direction makes the dot product 0, so
    // every face would count as inverted.
    return {0, 0, 0};
}

using TableMeshesTest = MeshDevice;

TEST_F(TableMeshesTest, EveryNameBuildsItsCountsAndBounds) {
    for (const MeshCase& c : kCases) {
        SCOPED_TRACE(CaseName(c));
        UseTable(c.table);
        const MeshContents mesh = BuildContents(c.name);
        // ASSERT returns from the whole test body, so a failure here skips every later case.
        ASSERT_FALSE(mesh.positions.empty());
        EXPECT_EQ(mesh.fvf, c.fvf);
        if (c.vertices >= 0) {
            EXPECT_EQ(int(mesh.positions.size()), c.vertices);
        }
        if (c.faces >= 0) {
            EXPECT_EQ(int(mesh.Faces()), c.faces);
        }
        // lo starts at the largest float and hi at its negation, so the first point sets both.
        Vec lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vec hi{-lo[0], -lo[1], -lo[2]};
        for (const Vec& p : mesh.positions)
            for (int a = 0; a < 3; ++a)
                lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
        // Axes given as NaN are skipped; the others must match within 0.02 mm.
        for (int a = 0; a < 3; ++a) {
            if (!std::isnan(c.min[a])) {
                EXPECT_NEAR(lo[a], c.min[a], 0.02f) << "axis " << a;
            }
            if (!std::isnan(c.max[a])) {
                EXPECT_NEAR(hi[a], c.max[a], 0.02f) << "axis " << a;
            }
        }
    }
}

TEST_F(TableMeshesTest, EveryMeshKeepsItsIndicesAreasNormalsAndOutsideFaces) {
    for (const MeshCase& c : kCases) {
        SCOPED_TRACE(CaseName(c));
        UseTable(c.table);
        const MeshContents mesh = BuildContents(c.name);
        ASSERT_FALSE(mesh.positions.empty());
        const Vec centroid = Centroid(mesh);
        int inverted = 0, degenerate = 0;
        for (size_t f = 0; f < mesh.Faces(); ++f) {
            const uint32_t* t = &mesh.indices[f * 3];
            ASSERT_TRUE(t[0] < mesh.positions.size() && t[1] < mesh.positions.size() && t[2] < mesh.positions.size())
                << "face " << f;
            // n = (p1 - p0) × (p2 - p0); its length is twice the triangle's area.
            const Vec n =
                Cross(Sub(mesh.positions[t[1]], mesh.positions[t[0]]), Sub(mesh.positions[t[2]], mesh.positions[t[0]]));
            // Direct3D's clockwise front face: the cross product of the edges points to the viewer.
            if (Length(n) < 1e-4f) {
                // Faces whose cross product is shorter than 1e-4 are counted as degenerate and
                // left out of the orientation test.
                ++degenerate;
                continue;
            }
            // A face turned exactly edge-on to its outward direction (dot = 0) also counts as
            // inverted.
            if (Dot(n, OutwardOf(mesh, c.outside, f, centroid)) <= 0.0f)
                ++inverted;
        }
        EXPECT_EQ(degenerate, 0);
        EXPECT_EQ(inverted, 0) << "of " << mesh.Faces() << " faces";
        // Every stored normal must be unit length within 1e-3.
        for (const Vec& n : mesh.normals)
            EXPECT_NEAR(Length(n), 1.0f, 1e-3f);
    }
}

TEST_F(TableMeshesTest, PoolCushionProfileHasItsReferencePoints) {
    // No UseTable precedes this build. The expected points are pool measures: the first point's x
    // 101.6, y 42 and z 177.94 match CushionLongA_9ft's bounds in kCases.
    const MeshContents mesh = BuildContents("CushionLongA_9ft");
    const Vec expected[6] = {{101.6f, 42, 177.94f},      {150.4f, 37.24f, 245.11f}, {152.4f, 36, 247.86f},
                             {152.35f, 34.97f, 247.79f}, {151.9f, 34.15f, 247.17f}, {101.6f, 0, 177.94f}};
    for (int i = 0; i < 6; ++i)
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(mesh.positions[i][a], expected[i][a], 0.015f) << "profile point " << i << " axis " << a;
    // A profile is 7 vertices, and vertex 6 repeats point 5's position.
    EXPECT_EQ(mesh.positions[6], mesh.positions[5]);
    // The mask drops the top byte, so only the RGB part is compared. Vertex 12 is point 5 of the
    // second profile (7 + 5).
    EXPECT_EQ(mesh.colors[5] & 0xFFFFFF, 0xAAAAAAu);
    EXPECT_EQ(mesh.colors[12] & 0xFFFFFF, 0xAAAAAAu);
    EXPECT_EQ(mesh.colors[0] & 0xFFFFFF, 0xFAFAFAu);
}

// Each profile's rounding points lie between the back and the nose across the cushion, at every
// jaw of both tables: none sticks out past the nose into the playing area.
TEST_F(TableMeshesTest, CushionRoundingStaysBetweenBackAndNose) {
    // Per profile, vertex 0 is the back and vertex 2 is the nose. t projects a point onto
    // back→nose in plan. For the pool LongA reference points, point 1 gives 7175.57 / 7469.45 ≈
    // 0.961 and point 3 gives ≈ 0.999, both strictly inside (0, 1).
    for (uint32_t table : {1u, 2u}) {
        UseTable(table);
        for (const char* stem : {"CushionLongA", "CushionLongB", "CushionShort"}) {
            const std::string name = std::string(stem) + (table == 1 ? "_9ft" : "_10ft");
            const MeshContents mesh = BuildContents(name);
            for (int profile = 0; profile < 2; ++profile) {
                const Vec& back = mesh.positions[profile * 7];
                const Vec& nose = mesh.positions[profile * 7 + 2];
                const Vec across = Horizontal(Sub(nose, back));
                for (int point : {1, 3, 4}) {
                    const float t =
                        Dot(Horizontal(Sub(mesh.positions[profile * 7 + point], back)), across) / Dot(across, across);
                    EXPECT_GT(t, 0.0f) << name << " profile " << profile << " point " << point;
                    EXPECT_LT(t, 1.0f) << name << " profile " << profile << " point " << point;
                }
            }
        }
    }
}

TEST_F(TableMeshesTest, RailColoursFollowTheTable) {
    // Grey levels for the three blocks of eight rail vertices.
    struct RailColours {
        uint32_t table;
        uint32_t block0, block1, block1Dark;
    };
    for (const RailColours& c : {RailColours{1, 230, 196, 81}, RailColours{2, 255, 217, 89}}) {
        UseTable(c.table);
        const MeshContents mesh = BuildContents(c.table == 1 ? "RailLong_9ft" : "RailLong_10ft");
        // Builds a 0x00LLLLLL colour; for example, 230 gives 0xE6E6E6. Colours are compared whole,
        // so the alpha byte must be zero too.
        const auto grey = [](uint32_t level) { return (level << 16) | (level << 8) | level; };
        for (int corner = 0; corner < 8; ++corner) {
            EXPECT_EQ(mesh.colors[corner], grey(c.block0)) << corner;
            // Within the second block, corners 5 and 7 take the darker level; the third block
            // (vertices 16–23) is black.
            EXPECT_EQ(mesh.colors[8 + corner], grey(corner == 5 || corner == 7 ? c.block1Dark : c.block1)) << corner;
            EXPECT_EQ(mesh.colors[16 + corner], 0u) << corner;
        }
    }
}

TEST_F(TableMeshesTest, LegsStandAtTheirPlaces) {
    struct LegCase {
        uint32_t table;
        int leg;
        float x, z;
    };
    // Translation sits in _41 (x) and _43 (z). Legs 4 and 5 appear only for the snooker table.
    const LegCase cases[] = {{1, 0, 0, 0},        {1, 1, 1071.6f, 0},        {1, 2, 1071.6f, 2341.6f},
                             {1, 3, 0, 2341.6f},  {2, 1, 1263.84f, 0},       {2, 2, 1263.84f, 2686.24f},
                             {2, 4, 0, 1248.12f}, {2, 5, 1263.84f, 1248.12f}};
    for (const LegCase& c : cases) {
        UseTable(c.table);
        gfx::D3DXMATRIX m;
        GetLegTransform(m, c.leg);
        EXPECT_NEAR(m._41, c.x, 0.01f) << c.table << " leg " << c.leg;
        EXPECT_NEAR(m._43, c.z, 0.01f) << c.table << " leg " << c.leg;
        EXPECT_EQ(m._42, 0.0f);
    }
    // The snooker table's middle legs put their far faces on the cross centre line.
    const TableGeometry& g = TableGeometry::Instance();
    gfx::D3DXMATRIX m;
    GetLegTransform(m, 4);
    // The last case left table 2 current, so g holds the snooker measures here. 1248.12 plus the
    // rail, inset and leg widths must total 1549.4.
    EXPECT_NEAR(g.RailWidth + g.LegInset + g.LegWidth + m._43, 1549.4, 0.01);

    UseTable(1);
    // 13 rings of 4 vertices give the 52 vertices in kCases. The rings run from the apron bottom
    // at -232.2 down to the floor at -750.
    const MeshContents leg = BuildContents("Leg_9ft");
    const float rings[] = {-232.2f, -282.2f, -302.2f, -322.2f, -342.2f, -362.2f, -382.2f,
                           -670,    -680,    -690,    -700,    -710,    -750};
    for (int ring = 0; ring < 13; ++ring)
        for (int p = 0; p < 4; ++p)
            EXPECT_NEAR(leg.positions[ring * 4 + p][1], rings[ring], 0.01f) << "ring " << ring;
    EXPECT_EQ(leg.colors[0], 0u) << "the top ring is black";
}

TEST_F(TableMeshesTest, OutlinesHaveTheirCountsCornersAndEnds) {
    struct OutlineCase {
        uint32_t table;
        float cornerRadius, notchRadius;
    };
    for (const OutlineCase& c : {OutlineCase{1, 120.96f, 44.35f}, OutlineCase{2, 114.32f, 41.93f}}) {
        UseTable(c.table);
        const TableGeometry& g = TableGeometry::Instance();
        // Seeded with an unrelated point, so the size check proves the outline replaces the list
        // rather than appending to it.
        std::vector<Point2D> points{{1, 2}};
        GetRailOutline(points, true);
        ASSERT_EQ(points.size(), 80u) << "the list is replaced";
        EXPECT_NEAR(points[0].X, 0.0, 1e-9);
        EXPECT_NEAR(points[0].Y, c.cornerRadius, 0.01);
        EXPECT_NEAR(points[19].X, c.cornerRadius, 0.01);
        // false asks for the middle-pocket outline, which has 124 points against the corner's 80.
        GetRailOutline(points, false);
        ASSERT_EQ(points.size(), 124u);
        // The head-side notch: from the straight edge MiddleGap beyond the jaw back into the rail by r.
        const PocketShape& middle = g.MiddlePockets[0];
        EXPECT_NEAR(points[0].Y, middle.Jaw2Back.Y + g.MiddleGap, 0.01);
        EXPECT_NEAR(points[1].X, c.notchRadius, 0.01);
        EXPECT_NEAR(points[1].Y, middle.Jaw2Back.Y + g.MiddleGap, 0.01);
        EXPECT_NEAR(points[10].X, 0.0, 0.01);
        EXPECT_NEAR(points[10].Y, middle.Jaw2Back.Y + g.MiddleGap - c.notchRadius, 0.01);

        // The cushion outline runs from the middle pocket's Jaw2Mouth to corner pocket 0's
        // Jaw1Mouth mirrored across y = cy.
        GetCushionOutline(points);
        ASSERT_EQ(points.size(), 144u);
        EXPECT_DOUBLE_EQ(points.front().X, middle.Jaw2Mouth.X);
        EXPECT_DOUBLE_EQ(points.front().Y, middle.Jaw2Mouth.Y);
        // The rail and cushion widths are rounded to float before half the playing length is
        // added, so the mirrored end can be checked to 1e-9.
        const double cy = float(g.RailWidth + g.CushionWidth) + g.PlayingLength / 2.0;
        EXPECT_NEAR(points.back().X, g.CornerPockets[0].Jaw1Mouth.X, 1e-9);
        EXPECT_NEAR(points.back().Y, 2 * cy - g.CornerPockets[0].Jaw1Mouth.Y, 1e-9);
    }
}

TEST_F(TableMeshesTest, CueShaftTipAndTexture) {
    const MeshContents cue = BuildContents("Cue");
    // 7 + 7 × 692 / 1442 ≈ 10.359. With 30 vertices per ring, index 180 starts ring 6.
    EXPECT_NEAR(cue.positions[180][0], 7.0f + 7.0f * 692.0f / 1442.0f, 0.001f) << "ring 6 is interpolated";
    // Vertices 270 and 271 are the points at z = 0 and z = -1455, the cue's full z range in
    // kCases.
    EXPECT_EQ(cue.positions[270], (Vec{0, 0, 0}));
    EXPECT_EQ(cue.positions[271], (Vec{0, 0, -1455}));
    EXPECT_FLOAT_EQ(cue.texCoords[0][0], 0.0f);
    EXPECT_FLOAT_EQ(cue.texCoords[15][0], 1.0f);
    // 28 / 30 ≈ 0.9333.
    EXPECT_FLOAT_EQ(cue.texCoords[16][0], 28.0f / 30.0f);
    // The shaft's light is baked: full on top (+y), 0.7 underneath; the tip stays white.
    EXPECT_EQ(cue.colors[4 * 30 + 7] & 0xFF, 255u);
    // Index 4 × 30 + 22 = 142; the low byte is 0.7 × 255 = 178.5, stored as 179.
    EXPECT_EQ(cue.colors[4 * 30 + 22] & 0xFF, 179u);
    // Compared whole, so vertex 0 is white with a zero top byte.
    EXPECT_EQ(cue.colors[0], 0xFFFFFFu);
}

TEST_F(TableMeshesTest, BallsAndShadowsTakeTheCurrentTablesRadius) {
    // Both ball names are built on the pool table and must both have radius 28.6.
    UseTable(1);
    for (const char* name : {"Ball_572mm", "Ball_525mm"}) {
        const MeshContents ball = BuildContents(name);
        for (const Vec& p : ball.positions)
            ASSERT_NEAR(Length(p), 28.6f, 1e-4f) << name << ": the suffix does not choose the measures";
        // max_element on the two-float arrays compares lexicographically, so it finds the largest
        // u.
        const auto widest = std::max_element(ball.texCoords.begin(), ball.texCoords.end());
        EXPECT_FLOAT_EQ((*widest)[0], 2.0f) << "u runs twice round the ball";
    }
    const MeshContents draft = BuildContents("BallDraft_572mm");
    // The draft ball has between 301 and 600 vertices and fewer faces than the full sphere; the
    // far ball is smaller again.
    EXPECT_LE(draft.positions.size(), 600u);
    EXPECT_GT(draft.positions.size(), 300u);
    EXPECT_LT(draft.Faces(), uint32_t(kSphereFaces));
    const MeshContents far = BuildContents("BallFar_572mm");
    EXPECT_LE(far.positions.size(), 240u);
    EXPECT_GT(far.positions.size(), 120u);
    EXPECT_LT(far.Faces(), draft.Faces());
    // The shadow's half-width is 1.23 times the ball radius on both tables: 28.6 × 1.23 = 35.178
    // and 26.25 × 1.23 = 32.2875.
    const MeshContents shadow = BuildContents("BallShadow_572mm");
    EXPECT_NEAR(shadow.positions[0][0], -35.178f, 1e-3f);
    EXPECT_NEAR(shadow.positions[0][2], 35.178f, 1e-3f);
}

TEST_F(TableMeshesTest, SnookerMarkingsLieOnTheirLines) {
    UseTable(2);
    const TableGeometry& g = TableGeometry::Instance();
    // Spots[4] gives the D's centre and the baulk line's z.
    const Point2D& baulk = g.Spots[4];
    const MeshContents d = BuildContents("DZoneMarker");
    for (size_t i = 0; i < d.positions.size(); ++i) {
        const float r = std::hypot(d.positions[i][0] - float(baulk.X), d.positions[i][2] - float(baulk.Y));
        // Even vertices lie on the inner arc and odd ones on the outer arc, 40.5 apart. Every
        // vertex must lie at a z greater than the baulk spot's.
        EXPECT_NEAR(r, i % 2 == 0 ? 216.817f : 257.317f, 0.01f) << i;
        EXPECT_GT(d.positions[i][2], float(baulk.Y)) << "the D lies on the head side of the baulk line";
    }
    const MeshContents line = BuildContents("BaulkMarker");
    // Vertices 0 and 2 sit 21 either side of the baulk line, 42 across.
    EXPECT_NEAR(line.positions[0][2], baulk.Y + 21.0, 0.01);
    EXPECT_NEAR(line.positions[2][2], baulk.Y - 21.0, 0.01);
    const MeshContents spots = BuildContents("SpotMarks");
    // Spots[2..7], four vertices each. The centre x comes from vertices 0 and 1, the centre z from
    // vertices 0 and 2, and the width along x is 85.
    for (int k = 0; k < 6; ++k) {
        const Point2D& spot = g.Spots[k + 2];
        EXPECT_NEAR((spots.positions[4 * k][0] + spots.positions[4 * k + 1][0]) / 2, spot.X, 0.01) << k;
        EXPECT_NEAR((spots.positions[4 * k][2] + spots.positions[4 * k + 2][2]) / 2, spot.Y, 0.01) << k;
        EXPECT_NEAR(spots.positions[4 * k + 1][0] - spots.positions[4 * k][0], 85.0f, 0.01f) << k;
    }
}

// On the coat's top u follows x and v follows the table's length; the middle coat, whose mouth
// chord runs along the table, runs v at twice the rate of u, the corner coat at the same rate.
TEST_F(TableMeshesTest, MiddleCoatRunsItsTextureTwice) {
    UseTable(1);
    const auto rateRatio = [](const MeshContents& mesh) {
        // top is N from the coat layout; the scan covers vertices 1 to top - 1 against vertex 0.
        const size_t top = mesh.positions.size() / 2 - 1;
        size_t alongX = 0, alongZ = 0;
        for (size_t i = 1; i < top; ++i) {
            if (std::fabs(mesh.positions[i][0] - mesh.positions[0][0]) >
                std::fabs(mesh.positions[alongX][0] - mesh.positions[0][0]))
                alongX = i;
            if (std::fabs(mesh.positions[i][2] - mesh.positions[0][2]) >
                std::fabs(mesh.positions[alongZ][2] - mesh.positions[0][2]))
                alongZ = i;
        }
        // u per unit of x is measured to the vertex farthest from vertex 0 in x; v per unit of z
        // to the one farthest in z.
        const float uRate =
            (mesh.texCoords[alongX][0] - mesh.texCoords[0][0]) / (mesh.positions[alongX][0] - mesh.positions[0][0]);
        const float vRate =
            (mesh.texCoords[alongZ][1] - mesh.texCoords[0][1]) / (mesh.positions[alongZ][2] - mesh.positions[0][2]);
        return vRate / uRate;
    };
    EXPECT_NEAR(rateRatio(BuildContents("CoatCorner_9ft")), 1.0f, 1e-3f);
    EXPECT_NEAR(rateRatio(BuildContents("CoatMiddle_9ft")), 2.0f, 1e-3f);
}

// A triangle by its corners' positions (to 0.01 mm), turned to start at its smallest corner.
using Triangle = std::array<std::array<long, 3>, 3>;

// Corners are rounded to hundredths (101.6 becomes 10160). std::rotate keeps the winding, so a
// flipped triangle does not match. The multiset keeps duplicate faces, so they are counted.
std::multiset<Triangle> TriangleSet(const MeshContents& mesh) {
    std::multiset<Triangle> set;
    for (size_t f = 0; f < mesh.Faces(); ++f) {
        Triangle t;
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a)
                t[k][a] = std::lround(mesh.positions[mesh.indices[f * 3 + k]][a] * 100.0f);
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        set.insert(t);
    }
    return set;
}

TEST_F(TableMeshesTest, SavedMeshLoadsBackWithTheSameTriangles) {
    for (const MeshCase& c : kCases) {
        SCOPED_TRACE(CaseName(c));
        UseTable(c.table);
        const MeshContents built = BuildContents(c.name);
        MeshResource loaded(c.name);
        // The pool option is set before loading, and the mesh is loaded from MeshFolder/<name>.x
        // or built.
        loaded.SetPoolOrOptions(gfx::D3DXMESH_MANAGED);
        ASSERT_TRUE(
            MeshBuilder::Instance().LoadOrBuild(loaded, c.name, ResourceController::GetMeshFolder() + c.name + ".x"));
        // Vertex and index order may differ after the round trip; positions and winding may not.
        EXPECT_EQ(TriangleSet(ReadMesh(loaded.GetObject())), TriangleSet(built));
    }
}

// Counts how many times the Cue builder runs.
int s_cueBuilds = 0;

bool CountedCue(MeshBuilder& builder, MeshResource& resource) {
    ++s_cueBuilds;
    return BuildCue(builder, resource);
}

// Through the resource and the pack, as the module starts: built and packed once, then read from the pack.
TEST_F(TableMeshesTest, SecondStartTakesTheMeshFromThePack) {
    s_cueBuilds = 0;
    // Swaps in the counting builder before the context starts, so the first device creation goes
    // through it.
    MeshBuilder::Instance().AddBuilder("Cue", &CountedCue);
    m_context.Close();
    MeshResource* cue = ResourceController::RegisterMesh("Cue");
    ASSERT_TRUE(m_context.CreateDirect3D());
    ASSERT_TRUE(m_context.CreateMainWindow("meshes", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 320, 240));
    ASSERT_TRUE(m_context.CreateDevice(true));
    ASSERT_NE(cue->GetObject(), nullptr);
    EXPECT_EQ(s_cueBuilds, 1);
    m_context.Close();
    // The loose .x file is deleted, so the second start can only find the mesh in the pack.
    std::filesystem::remove("BuilderData/Meshes/Cue.x");
    ASSERT_TRUE(m_context.CreateDirect3D());
    ASSERT_TRUE(m_context.CreateMainWindow("meshes", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 320, 240));
    ASSERT_TRUE(m_context.CreateDevice(true));
    ASSERT_NE(cue->GetObject(), nullptr);
    EXPECT_EQ(cue->GetObject()->GetNumVertices(), 272u);
    EXPECT_EQ(s_cueBuilds, 1) << "the builder is not called again";
    // Puts the ordinary cue builder back for later tests.
    MeshBuilder::Instance().AddBuilder("Cue", &BuildCue);
}

}  // namespace
