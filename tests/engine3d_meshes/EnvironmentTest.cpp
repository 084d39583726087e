// The hall around the table: its measures, outline, podium outline, inset outline and sector
// transforms on both tables, and the two floor meshes built on a real device.
#include "MeshDevice.h"

#include "engine3d/resources/Environment.h"
#include "platform/gfx/XFile.h"

#include <cmath>
#include <numbers>
#include <fstream>
#include <set>

namespace {

// Straight-line distance in the plane; Point2D's X and Y stand for the room's x and z, as the mesh
// checks below compare an outline's Y with a position's [2].
double Distance(const Point2D& a, const Point2D& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

// Rebuilds the shared singletons for one table: 2 initialises the table geometry as snooker, any
// other value with game type 0. The table is built before the room, and every test calls this
// first because a test leaves the singletons as its last table set them.
void BuildRoom(uint32_t table) {
    TableGeometry::Instance().Init(table == 2 ? TableGeometry::GameTypeSnooker : 0);
    TableGeometry::Instance().Build();
    Environment::Instance().Init();
    Environment::Instance().Build();
}

TEST(EnvironmentTest, OutlineFollowsTheTableCentre) {
    struct Case {
        uint32_t table;
        Point2D centre;
    };
    // Table 1 centres at (787.4, 1422.4), table 2 at (838.2, 1549.4); the point checks below
    // subtract the centre, so both tables must give the same shape, only moved.
    for (const Case& c : {Case{1, {787.4, 1422.4}}, Case{2, {838.2, 1549.4}}}) {
        BuildRoom(c.table);
        const Environment& e = Environment::Instance();
        // The radius is the same on both tables, and Outline[0] and Outline[20] lie on it:
        // hypot(8373.86, 1370.55) and hypot(3000, 7937.25) both come to about 8485.28.
        EXPECT_FLOAT_EQ(e.Radius, 8485.28125f);
        EXPECT_FLOAT_EQ(e.GetRadius(), 8485.28125f);
        EXPECT_NEAR(e.TableCentre.X, c.centre.X, 1e-9);
        EXPECT_NEAR(e.TableCentre.Y, c.centre.Y, 1e-9);
        EXPECT_FLOAT_EQ(e.FloorLevel, -950.0f);
        // 63 points make three arcs of 21 (0 to 20, 21 to 41, 42 to 62), joined by the three
        // 6000-long gaps checked next.
        ASSERT_EQ(e.Outline.size(), 63u);
        ASSERT_EQ(e.OutlineNormals.size(), 63u);
        EXPECT_NEAR(e.Outline[0].X - c.centre.X, 8373.86, 0.02);
        EXPECT_NEAR(e.Outline[0].Y - c.centre.Y, -1370.55, 0.02);
        EXPECT_NEAR(e.Outline[20].X - c.centre.X, 3000.0, 0.02);
        EXPECT_NEAR(e.Outline[20].Y - c.centre.Y, 7937.25, 0.02);
        for (auto [a, b] : {std::pair{20, 21}, std::pair{41, 42}, std::pair{62, 0}}) EXPECT_NEAR(Distance(e.Outline[a], e.Outline[b]), 6000.0, 0.5);
        // Each arc's middle point (10, 31, 52) sits at 30, 150 and 270 degrees and 5874.75 from
        // the centre, nearer than its ends at 8485.28.
        for (auto [point, degrees] : {std::pair{10, 30.0}, std::pair{31, 150.0}, std::pair{52, 270.0}}) {
            const Point2D& p = e.Outline[point];
            EXPECT_NEAR(Distance(p, c.centre), 5874.75, 0.05) << point;
            // atan2 gives -180 to 180 degrees, so 270 is compared as -90.
            EXPECT_NEAR(std::atan2(p.Y - c.centre.Y, p.X - c.centre.X) * 180.0 / std::numbers::pi, degrees > 180 ? degrees - 360 : degrees, 0.01);
        }
        // The normal at point 10, at 30 degrees, is (-cos 30, -sin 30): it points from the outline
        // back toward the table centre.
        EXPECT_NEAR(e.OutlineNormals[10].X, -0.8660, 1e-4);
        EXPECT_NEAR(e.OutlineNormals[10].Y, -0.5, 1e-4);
        // The podium outline has the same 63-point layout: its arc ends lie 4000 from the centre
        // and its point 10 at 2769.38.
        EXPECT_NEAR(Distance(e.PodiumOutline[10], c.centre), 2769.38, 0.05);
        for (int end : {0, 20, 21, 41, 42, 62}) EXPECT_NEAR(Distance(e.PodiumOutline[end], c.centre), 4000.0, 0.05) << end;
    }
}

TEST(EnvironmentTest, SecondBuildLeavesTheSameRoom) {
    BuildRoom(1);
    const std::vector<Point2D> first = Environment::Instance().Outline;
    // Build runs again without Init; the outline must still hold 63 points, so Build replaces
    // rather than appends, and its last point comes out equal.
    Environment::Instance().Build();
    ASSERT_EQ(Environment::Instance().Outline.size(), 63u);
    EXPECT_EQ(Environment::Instance().PodiumOutline.size(), 63u);
    EXPECT_EQ(Environment::Instance().Outline[62].X, first[62].X);
}

TEST(EnvironmentTest, InsetOutlineReplacesWhatTheListHeld) {
    BuildRoom(1);
    const Environment& e = Environment::Instance();
    std::vector<Point2D> out(5);
    // The five starting entries are dropped: the call leaves exactly 63.
    e.GetInsetOutline(out, 500.0f);
    ASSERT_EQ(out.size(), 63u);
    // An inset of 500 brings point 0 from 8485.28 to 7985.28 from the centre, 500 nearer, while
    // point 10 goes from 5874.75 to 5528.57, only 346.18 nearer; an inset of 0 gives the outline
    // back within 1e-3.
    EXPECT_NEAR(Distance(out[0], e.TableCentre), 7985.28, 0.05);
    EXPECT_NEAR(Distance(out[10], e.TableCentre), 5528.57, 0.05);
    e.GetInsetOutline(out, 0.0f);
    for (size_t i = 0; i < 63; ++i) EXPECT_NEAR(Distance(out[i], e.Outline[i]), 0.0, 1e-3) << i;
}

TEST(EnvironmentTest, SectorsTurnTheRoomOntoItself) {
    BuildRoom(1);
    const Environment& e = Environment::Instance();
    // Applies a sector's matrix to a floor point taken as (x, 0, z) and returns the result's x and
    // z.
    const auto turn = [&](int sector, const Point2D& p) {
        gfx::D3DXMATRIX m;
        e.GetSectorTransform(m, sector);
        const gfx::D3DXVECTOR3 v{float(p.X), 0.0f, float(p.Y)};
        gfx::D3DXVECTOR3 out;
        gfx::D3DXVec3TransformCoord(&out, &v, &m);
        return Point2D{out.x, out.z};
    };
    // Only sectors 1 and 2 turn the room; 0, 3 and -1 give the identity.
    for (int sector : {0, 3, -1}) {
        gfx::D3DXMATRIX m;
        e.GetSectorTransform(m, sector);
        EXPECT_TRUE(gfx::D3DXMatrixIsIdentity(&m)) << sector;
    }
    // Sector 1 keeps the table centre in place and carries the 30-degree point 10 onto the
    // 270-degree point 52, sector 2 onto the 150-degree point 31: turns a third of a circle apart.
    EXPECT_NEAR(Distance(turn(1, e.TableCentre), e.TableCentre), 0.0, 0.01);
    EXPECT_NEAR(Distance(turn(1, e.Outline[10]), e.Outline[52]), 0.0, 0.5);
    EXPECT_NEAR(Distance(turn(2, e.Outline[10]), e.Outline[31]), 0.0, 0.5);
    // The flat wall's gap at 330 degrees (points 62 to 0) goes to the gap at 210 (41 to 42) and at 90 (20 to 21).
    EXPECT_NEAR(Distance(turn(1, e.Outline[62]), e.Outline[41]), 0.0, 0.5);
    EXPECT_NEAR(Distance(turn(2, e.Outline[62]), e.Outline[20]), 0.0, 0.5);
}

using RoomFloorTest = MeshDevice;

TEST_F(RoomFloorTest, FloorsAreRingsFacingUp) {
    for (uint32_t table : {1u, 2u}) {
        BuildRoom(table);
        const Environment& e = Environment::Instance();
        const std::string suffix = table == 1 ? "_9ft" : "_10ft";
        for (const char* stem : {"RoomFloor1", "RoomFloor2", "RoomFloor3"}) {
            SCOPED_TRACE(stem + suffix);
            const MeshContents floor = BuildContents(stem + suffix);
            // 252 vertices (4 × 63) and 378 triangles (6 × 63), all at -945, 5 above the -950
            // floor level.
            ASSERT_EQ(floor.positions.size(), 252u);
            ASSERT_EQ(floor.Faces(), 378u);
            for (const auto& p : floor.positions) ASSERT_FLOAT_EQ(p[1], -945.0f);
            // Vertex 189 lies 16970.56 from the centre, twice the 8485.28 radius, and vertex 199
            // 18667.62, 2.2 times it.
            EXPECT_NEAR(std::hypot(floor.positions[189][0] - e.TableCentre.X, floor.positions[189][2] - e.TableCentre.Y), 16970.56, 0.1);
            EXPECT_NEAR(std::hypot(floor.positions[199][0] - e.TableCentre.X, floor.positions[199][2] - e.TableCentre.Y), 18667.62, 0.1);
            for (size_t f = 0; f < floor.Faces(); ++f) {
                const auto& a = floor.positions[floor.indices[3 * f]];
                const auto& b = floor.positions[floor.indices[3 * f + 1]];
                const auto& c = floor.positions[floor.indices[3 * f + 2]];
                // The y of the edges' cross product: positive when the face turns up (clockwise from above).
                const float up = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
                ASSERT_GT(up, 0.0f) << "face " << f;
            }
            for (const auto& n : floor.normals) EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 1.0f, 1e-4f);
            const bool second = std::string(stem) != "RoomFloor1";
            // Only the low byte of vertex 130's colour is compared: 220 on RoomFloor1, 255 on the
            // other two.
            EXPECT_EQ(floor.colors[130] & 0xFF, second ? 255u : 220u) << "the foot of the walls";
        }
    }
}

}  // namespace

namespace {

using Vec = std::array<float, 3>;

// The unnormalised cross product (b − a) × (c − a) of face f: its direction follows the winding
// and its length is twice the triangle's area, which the podium test sums.
Vec FaceNormal(const MeshContents& mesh, size_t f) {
    const auto& a = mesh.positions[mesh.indices[3 * f]];
    const auto& b = mesh.positions[mesh.indices[3 * f + 1]];
    const auto& c = mesh.positions[mesh.indices[3 * f + 2]];
    const Vec e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
}

// The mean of the face's three corners.
Vec FaceCentre(const MeshContents& mesh, size_t f) {
    Vec sum{0, 0, 0};
    for (int k = 0; k < 3; ++k)
        for (int a = 0; a < 3; ++a) sum[a] += mesh.positions[mesh.indices[3 * f + k]][a] / 3.0f;
    return sum;
}

float Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

using RoomWallTest = RoomFloorTest;

TEST_F(RoomWallTest, RoundWallsFaceTheRoomWithTheirOpenings) {
    struct WallCase {
        const char* stem;
        size_t vertices;
    };
    for (uint32_t table : {1u, 2u}) {
        BuildRoom(table);
        const Environment& e = Environment::Instance();
        for (const WallCase& c : {WallCase{"RoomRoundWall1", 182}, WallCase{"RoomRoundWall2", 122}, WallCase{"RoomRoundWall3", 102}}) {
            const std::string name = c.stem + std::string(table == 1 ? "_9ft" : "_10ft");
            SCOPED_TRACE(name);
            const MeshContents wall = BuildContents(name);
            // Vertex counts are 182, 122 and 102, and each wall spans -950 to 3050, 4000 high.
            ASSERT_EQ(wall.positions.size(), c.vertices);
            float low = 1e9f, high = -1e9f;
            for (const auto& p : wall.positions) low = std::min(low, p[1]), high = std::max(high, p[1]);
            EXPECT_FLOAT_EQ(low, -950.0f);
            EXPECT_FLOAT_EQ(high, 3050.0f);
            // Vertices 1 and 41 sit on Outline[0] and Outline[20], the ends of the first arc, so
            // each round wall follows that arc.
            EXPECT_NEAR(wall.positions[1][0], e.Outline[0].X, 0.01);
            EXPECT_NEAR(wall.positions[1][2], e.Outline[0].Y, 0.01);
            EXPECT_NEAR(wall.positions[41][0], e.Outline[20].X, 0.01) << "the far end lies on the arc's last point";
            size_t inverted = 0, used = 0;
            for (size_t f = 0; f < wall.Faces(); ++f) {
                const Vec centre = FaceCentre(wall, f);
                size_t nearest = 0;
                // Each face is judged against the nearest of the first arc's points 0 to 20; its
                // into-room normal must give a positive dot product with the face normal, or the
                // face counts as inverted.
                for (size_t i = 1; i < 21; ++i)
                    if (std::hypot(e.Outline[i].X - centre[0], e.Outline[i].Y - centre[2]) <
                        std::hypot(e.Outline[nearest].X - centre[0], e.Outline[nearest].Y - centre[2]))
                        nearest = i;
                const Vec intoRoom{float(e.OutlineNormals[nearest].X), 0.0f, float(e.OutlineNormals[nearest].Y)};
                if (Dot(FaceNormal(wall, f), intoRoom) <= 0.0f) ++inverted;
            }
            // Only the highest index is taken: plus one it must equal the vertex count.
            for (uint32_t index : wall.indices) used = std::max<size_t>(used, index);
            EXPECT_EQ(inverted, 0u) << "of " << wall.Faces();
            EXPECT_EQ(used + 1, c.vertices) << "every vertex is used";
        }
    }
    // Round wall 1's niches: 650 wide and 2350 high on the face from 1155 above the floor, 590 by 2290 at the
    // back in the wall's plane; bent onto the arc, the back 400 mm nearer the arc's own centre is narrower by that ratio.
    BuildRoom(1);
    const MeshContents wall = BuildContents("RoomRoundWall1_9ft");
    // Vertex 42 begins the niche: its bottom stands 1155 above the floor and vertex 61 2350
    // higher.
    EXPECT_FLOAT_EQ(wall.positions[42][1], -950.0f + 1155.0f);
    EXPECT_FLOAT_EQ(wall.positions[42 + 19][1], -950.0f + 1155.0f + 2350.0f);
    EXPECT_NEAR(std::hypot(wall.positions[42 + 4][0] - wall.positions[42][0], wall.positions[42 + 4][2] - wall.positions[42][2]), 650.0, 1.0);
    // Worked: 590 × (1 − 400 / (2.5 × 8485.28)) = 590 × 0.98114, about 578.9, which the back's
    // width must match within 1.
    EXPECT_NEAR(std::hypot(wall.positions[42 + 8][0] - wall.positions[42 + 6][0], wall.positions[42 + 8][2] - wall.positions[42 + 6][2]),
                590.0 * (1.0 - 400.0 / (2.5 * 8485.28125)), 1.0);
    EXPECT_FLOAT_EQ(wall.positions[42 + 13][1] - wall.positions[42 + 6][1], 2290.0f);
}

TEST_F(RoomWallTest, FlatWallsOpenADoorwayWithItsSurround) {
    struct FlatCase {
        const char* name;
        float surroundWidth, surroundTop, front;
    };
    BuildRoom(1);
    const Environment& e = Environment::Instance();
    // The flat wall spans the gap from the outline's last point back to its first; along measures
    // from p0 toward pl, and intoRoom is that direction turned a quarter, (dy, −dx) / length.
    const Point2D& p0 = e.Outline.front();
    const Point2D& pl = e.Outline.back();
    const double length = std::hypot(pl.X - p0.X, pl.Y - p0.Y);
    const Vec intoRoom{float((pl.Y - p0.Y) / length), 0.0f, float(-(pl.X - p0.X) / length)};
    for (const FlatCase& c : {FlatCase{"RoomFlatWall1_9ft", 1500, 2700, 200}, FlatCase{"RoomFlatWall2_9ft", 1500, 2700, 200},
                              FlatCase{"RoomFlatWall3_9ft", 2100, 3000, 400}}) {
        SCOPED_TRACE(c.name);
        const MeshContents wall = BuildContents(c.name);
        // 96 vertices: three rings of nA = 23 from index 27 (27 to 49, 50 to 72, 73 to 95); a
        // ring's index 11 is the one compared with the top heights.
        ASSERT_EQ(wall.positions.size(), 96u);
        const size_t nA = 23;
        const auto along = [&](size_t k) { return ((wall.positions[k][0] - p0.X) * (pl.X - p0.X) + (wall.positions[k][2] - p0.Y) * (pl.Y - p0.Y)) / length; };
        const auto out = [&](size_t k) { return (wall.positions[k][0] - p0.X) * intoRoom[0] + (wall.positions[k][2] - p0.Y) * intoRoom[2]; };
        // Ring 1 is the doorway's edge (900 wide, top 2400), ring 0 the surround's, both standing out by front.
        EXPECT_NEAR(along(27 + nA) - along(27 + 2 * nA - 1), 900.0, 0.5);
        EXPECT_NEAR(wall.positions[27 + nA + 11][1], -950.0f + 2400.0f, 0.5f);
        EXPECT_NEAR(along(27) - along(27 + nA - 1), c.surroundWidth, 0.5);
        EXPECT_NEAR(wall.positions[27 + 11][1], -950.0f + c.surroundTop, 0.5f);
        // Ring 0's top stands out into the room by front (200 or 400), ring 2's lies 200 behind
        // the wall line.
        EXPECT_NEAR(out(27 + 11), c.front, 0.5);
        EXPECT_NEAR(out(27 + 2 * nA + 11), -200.0, 0.5) << "the reveal runs back behind the wall";

        // The last 6 × 22 = 132 faces are three bands of 44 joining the rings; every face before
        // them counts as band 3 and must face into the room, like the front band 1.
        const size_t bands = 6 * (nA - 1);
        const size_t kept = wall.Faces() - bands;
        size_t inverted = 0;
        const float doorway = float(length / 2);
        for (size_t f = 0; f < wall.Faces(); ++f) {
            const Vec n = FaceNormal(wall, f);
            const Vec centre = FaceCentre(wall, f);
            const float s = float(((centre[0] - p0.X) * (pl.X - p0.X) + (centre[2] - p0.Y) * (pl.Y - p0.Y)) / length);
            // t is the height above 1950 over the floor, the 2400 doorway top less half its 900
            // width; at or below it the away vector stays horizontal along the wall.
            const float t = centre[1] + 950.0f - 1950.0f;
            // In the wall plane: the surround's outer side faces away from the arch, the reveal toward it.
            const Vec awayFromArch{float((s - doorway) * (pl.X - p0.X) / length), t > 0 ? t : 0.0f, float((s - doorway) * (pl.Y - p0.Y) / length)};
            const size_t band = f < kept ? 3 : (f - kept) / (2 * (nA - 1));
            float facing = 0;
            if (band == 0) facing = Dot(n, awayFromArch);
            else if (band == 2) facing = -Dot(n, awayFromArch);
            else facing = Dot(n, intoRoom);
            if (facing <= 0.0f) ++inverted;
        }
        EXPECT_EQ(inverted, 0u) << "of " << wall.Faces();
    }
}

}  // namespace

namespace {

using RoomDecorTest = RoomFloorTest;

struct DecorCase {
    const char* name;
    size_t vertices;
    int faces;  // -1: as the triangulation keeps
    uint32_t roomStyle;
};

TEST_F(RoomDecorTest, PodiumCeilingsLampPostersAndBackdrop) {
    // A face count of -1 skips that check for the podiums; the room style is set before each
    // build, so posters 2 and 3 are built with styles 1 and 2.
    const DecorCase cases[] = {
        {"RoomPodium1", 293, -1, 0}, {"RoomPodium2", 293, -1, 0}, {"RoomPodium3", 293, -1, 0}, {"RoomCeil1", 190, 315, 0},
        {"RoomCeil2", 190, 315, 0},  {"RoomCeil3", 190, 315, 0},  {"RoomPosters1", 12, 6, 0},  {"RoomPosters2", 24, 12, 1},
        {"RoomPosters3", 24, 12, 2}, {"RoomFarDecor", 4, 2, 0},
    };
    for (uint32_t table : {1u, 2u}) {
        BuildRoom(table);
        Environment& e = Environment::Instance();
        for (const DecorCase& c : cases) {
            const std::string name = c.name + std::string(table == 1 ? "_9ft" : "_10ft");
            SCOPED_TRACE(name);
            // SetRoomStyle changes the shared environment, so later cases and tests see the style
            // last set here.
            e.SetRoomStyle(c.roomStyle);
            const MeshContents mesh = BuildContents(name);
            ASSERT_EQ(mesh.positions.size(), c.vertices);
            if (c.faces >= 0) {
                EXPECT_EQ(int(mesh.Faces()), c.faces);
            }
            // Every face must have an area: its cross product longer than 1e-3.
            for (size_t f = 0; f < mesh.Faces(); ++f) {
                const Vec n = FaceNormal(mesh, f);
                EXPECT_GT(std::hypot(n[0], n[1], n[2]), 1e-3f) << "face " << f << " has an area";
            }
        }
        // The flat lamp: 64 vertices and 63 faces, each normal pointing down; vertex 0 hangs 4200
        // above the floor, vertex 63 125 lower; the arc ends (0, 20, 21, 41, 42, 62) carry one
        // colour and their inner neighbours another.
        const MeshContents lamp = BuildContents(table == 1 ? "RoomCeilLamp1_9ft" : "RoomCeilLamp1_10ft");
        ASSERT_EQ(lamp.positions.size(), 64u);
        ASSERT_EQ(lamp.Faces(), 63u);
        for (size_t f = 0; f < lamp.Faces(); ++f) EXPECT_LT(FaceNormal(lamp, f)[1], 0.0f) << "the lamp faces down, face " << f;
        for (size_t i : {0, 20, 21, 41, 42, 62}) EXPECT_EQ(lamp.colors[i], 0x7878FFu) << i;
        for (size_t i : {1, 19, 22, 40, 43, 61}) EXPECT_EQ(lamp.colors[i], 0x6E6EC8u) << i;
        EXPECT_FLOAT_EQ(lamp.positions[0][1], -950.0f + 4200.0f);
        EXPECT_FLOAT_EQ(lamp.positions[63][1], -950.0f + 4200.0f - 125.0f);
    }
}

TEST_F(RoomDecorTest, CeilingsShadeTheCornersAndFaceTheRoom) {
    BuildRoom(1);
    struct Shade {
        const char* name;
        uint32_t end[3], next[3], other[3];
    };
    // Ring r starts at r × 63: 21 is the second arc's first point, 40 its second-to-last, 10 the
    // first arc's middle; RoomCeil1 shades them alike on every ring (188, 194, 200), RoomCeil3
    // differently per ring.
    for (const Shade& s : {Shade{"RoomCeil1_9ft", {188, 188, 188}, {194, 194, 194}, {200, 200, 200}},
                           Shade{"RoomCeil3_9ft", {170, 95, 133}, {194, 97, 136}, {200, 100, 140}}}) {
        const MeshContents ceiling = BuildContents(s.name);
        for (int ring = 0; ring < 3; ++ring) {
            EXPECT_EQ(ceiling.colors[ring * 63 + 21] & 0xFF, s.end[ring]) << s.name << " ring " << ring;
            EXPECT_EQ(ceiling.colors[ring * 63 + 40] & 0xFF, s.next[ring]) << s.name << " ring " << ring;
            EXPECT_EQ(ceiling.colors[ring * 63 + 10] & 0xFF, s.other[ring]) << s.name << " ring " << ring;
        }
        // The wall band and the panel face down; the step between them is vertical.
        size_t up = 0;
        // Counts faces whose unnormalised normal rises above 1e-3 in y; none may.
        for (size_t f = 0; f < ceiling.Faces(); ++f) up += FaceNormal(ceiling, f)[1] > 1e-3f;
        EXPECT_EQ(up, 0u) << s.name;
    }
}

TEST_F(RoomDecorTest, PodiumTopFacesUpWithItsLipAndSkirt) {
    for (uint32_t table : {1u, 2u}) {
        BuildRoom(table);
        const MeshContents podium = BuildContents(table == 1 ? "RoomPodium1_9ft" : "RoomPodium1_10ft");
        // Vertices 230 to 292 sit on the floor and 167 to 229 170 above it, two sets of 63.
        for (size_t i = 230; i < 293; ++i) ASSERT_FLOAT_EQ(podium.positions[i][1], -950.0f);
        for (size_t i = 167; i < 230; ++i) ASSERT_FLOAT_EQ(podium.positions[i][1], -950.0f + 170.0f);
        size_t down = 0;
        for (size_t f = 0; f < podium.Faces(); ++f) {
            const Vec n = FaceNormal(podium, f);
            // A face counts as turned down only when its normal's y falls below -1% of its length,
            // so vertical faces with rounding error pass.
            if (n[1] < -0.01f * std::hypot(n[0], n[1], n[2])) ++down;
        }
        EXPECT_EQ(down, 0u) << "no face of the podium turns down";
        const Environment& e = Environment::Instance();
        const double expectedOffset = table == 1 ? 145.2 : 228.7;
        // Vertex 0's x is -145.2 on table 1 and -228.7 on table 2.
        EXPECT_NEAR(-podium.positions[0][0], expectedOffset, 0.1) << "the table ring's first point lies r outside the corner";
        EXPECT_NEAR(std::hypot(podium.positions[104][0] - e.TableCentre.X, podium.positions[104][2] - e.TableCentre.Y), 4000.0, 0.1);
        // The top covers the whole podium outline without a hole: the areas of its faces add up to the outline's.
        double topArea = 0.0, outlineArea = 0.0;
        // Faces whose normal lies within 0.999 of vertical add their signed area n[1] / 2; the sum
        // must come out positive and equal to the outline's absolute shoelace area in x and z,
        // within 1e-4 of it.
        for (size_t f = 0; f < podium.Faces(); ++f) {
            const Vec n = FaceNormal(podium, f);
            if (std::fabs(n[1]) > 0.999f * std::hypot(n[0], n[1], n[2])) topArea += n[1] / 2.0;
        }
        for (size_t j = 0; j < 63; ++j) {
            const Point2D& a = e.PodiumOutline[j];
            const Point2D& b = e.PodiumOutline[(j + 1) % 63];
            outlineArea += (a.X * b.Y - b.X * a.Y) / 2.0;
        }
        EXPECT_NEAR(topArea, std::fabs(outlineArea), 1e-4 * std::fabs(outlineArea));
        // The lip and the skirt stand straight under the edge and face the room.
        for (size_t f = podium.Faces() - 252; f < podium.Faces(); ++f) {
            const Vec n = FaceNormal(podium, f);
            const Vec centre = FaceCentre(podium, f);
            EXPECT_GT(n[0] * (centre[0] - e.TableCentre.X) + n[2] * (centre[2] - e.TableCentre.Y), 0.0) << "face " << f;
        }
    }
}

TEST_F(RoomDecorTest, PostersAndBackdropFaceTheRoomFromTheFlatWalls) {
    BuildRoom(1);
    Environment& e = Environment::Instance();
    const Point2D& p0 = e.Outline.front();
    const Point2D& pl = e.Outline.back();
    const double length = std::hypot(pl.X - p0.X, pl.Y - p0.Y);
    const Vec intoRoom{float((pl.Y - p0.Y) / length), 0.0f, float(-(pl.X - p0.X) / length)};
    // The backdrop's two faces face into the room; its first two vertices lie 9000 either side of
    // the flat wall's middle and 7900 behind the wall line.
    const MeshContents backdrop = BuildContents("RoomFarDecor_9ft");
    for (size_t f = 0; f < 2; ++f) EXPECT_GT(Dot(FaceNormal(backdrop, f), intoRoom), 0.0f);
    const Point2D middle{(p0.X + pl.X) / 2, (p0.Y + pl.Y) / 2};
    for (size_t k = 0; k < 2; ++k) {
        const double along = ((backdrop.positions[k][0] - middle.X) * (pl.X - p0.X) + (backdrop.positions[k][2] - middle.Y) * (pl.Y - p0.Y)) / length;
        const double out = (backdrop.positions[k][0] - middle.X) * intoRoom[0] + (backdrop.positions[k][2] - middle.Y) * intoRoom[2];
        EXPECT_NEAR(std::fabs(along), 9000.0, 0.5);
        EXPECT_NEAR(out, -7900.0, 0.5);
    }
    struct PosterCase {
        uint32_t style;
        float centreHeight, distance;
    };
    // Per style, the first poster's centre height above the floor and its distance along the wall
    // from p0: style 0 at the wall's middle, styles 1 and 2 at 1470 and 968.
    for (const PosterCase& c : {PosterCase{0, 3284, float(length / 2)}, PosterCase{1, 1760, 1470}, PosterCase{2, 2300, 968}}) {
        e.SetRoomStyle(c.style);
        const MeshContents posters = BuildContents("RoomPosters1_9ft");
        // The centre is taken from vertices 0 and 3 for its height and from 0 and 1 for its place
        // along the wall.
        EXPECT_FLOAT_EQ((posters.positions[0][1] + posters.positions[3][1]) / 2, -950.0f + c.centreHeight);
        const double centreAlong =
            ((posters.positions[0][0] + posters.positions[1][0]) / 2 - p0.X) * (pl.X - p0.X) / length + ((posters.positions[0][2] + posters.positions[1][2]) / 2 - p0.Y) * (pl.Y - p0.Y) / length;
        EXPECT_NEAR(centreAlong, c.distance, 0.5) << c.style;
        for (size_t f = 0; f < posters.Faces(); ++f) {
            const Vec n = FaceNormal(posters, f);
            // Every poster faces the table centre from its wall.
            const Vec centre = FaceCentre(posters, f);
            EXPECT_GT(n[0] * (e.TableCentre.X - centre[0]) + n[2] * (e.TableCentre.Y - centre[2]), 0.0) << "style " << c.style << " face " << f;
        }
    }
}

}  // namespace

namespace {

TEST_F(RoomDecorTest, ModelledLampHangsOverEachTableInItsBands) {
    for (uint32_t table : {1u, 2u}) {
        BuildRoom(table);
        const Environment& e = Environment::Instance();
        for (const char* stem : {"RoomCeilLamp2", "RoomCeilLamp3"}) {
            const std::string name = stem + std::string(table == 1 ? "_9ft" : "_10ft");
            SCOPED_TRACE(name);
            const MeshContents lamp = BuildContents(name);
            ASSERT_FALSE(lamp.positions.empty());
            float lowY = 1e9f, highY = -1e9f, lowX = 1e9f, highX = -1e9f;
            for (const auto& p : lamp.positions) {
                lowY = std::min(lowY, p[1]), highY = std::max(highY, p[1]);
                lowX = std::min(lowX, p[0]), highX = std::max(highX, p[0]);
            }
            EXPECT_GT(highY - lowY, 0.0f);
            EXPECT_GT(highX - lowX, 0.0f);
            // The bounding box must centre over the current table's x within 1, stay at or under
            // FloorLevel + WallHeight and keep above 0.
            EXPECT_NEAR((lowX + highX) / 2, e.TableCentre.X, 1.0) << "over the current table";
            EXPECT_LE(highY, e.FloorLevel + e.WallHeight) << "under the ceiling";
            EXPECT_GT(lowY, 0.0f) << "above the cloth";
            // Collected into a set, each of the four band colours counts 1 when any vertex carries
            // it.
            std::set<uint32_t> bands(lamp.colors.begin(), lamp.colors.end());
            for (uint32_t band : {0x363600u, 0x4D804Du, 0x333300u, 0x666600u}) EXPECT_EQ(bands.count(band), 1u) << std::hex << band;
            for (size_t f = 0; f < lamp.Faces(); ++f) {
                const Vec n = FaceNormal(lamp, f);
                EXPECT_GT(std::hypot(n[0], n[1], n[2]), 1e-3f) << "face " << f;
            }
        }
    }
}

}  // namespace

namespace {

// A lamp model without height (or without width) has no bands to tell apart: every vertex is
// shaded as the middle band, with no division by its zero size.
TEST_F(RoomDecorTest, FlatLampModelIsShadedWithoutDividingByItsSize) {
    BuildRoom(1);
    struct LampVertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    // One triangle in the XYZ, normal and one-texture layout, eight floats per vertex to match the
    // fvf, all three at y 2000 and spanning 0 to 300 in x and z.
    const LampVertex flat[3] = {{0, 2000, 0, 0, -1, 0, 0, 0}, {0, 2000, 300, 0, -1, 0, 1, 0}, {300, 2000, 0, 0, -1, 0, 0, 1}};
    for (float height : {0.0f, 50.0f}) {
        gfx::MeshData model;
        model.fvf = gfx::D3DFVF_XYZ | gfx::D3DFVF_NORMAL | gfx::D3DFVF_TEX1;
        const auto* bytes = reinterpret_cast<const uint8_t*>(flat);
        model.vertices.assign(bytes, bytes + sizeof flat);
        // With 50, vertex 2 is raised so the model has a height; with 0 it has none.
        reinterpret_cast<LampVertex*>(model.vertices.data())[2].y += height;
        model.indices = {0, 1, 2};
        model.attributes = {0};
        const std::vector<uint8_t> file = gfx::WriteXFile(model, false);
        std::ofstream("BuilderData/LampModel2.x", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        // Built after the file is written, the lamp must come out with this triangle's 3 vertices.
        const MeshContents lamp = BuildContents("RoomCeilLamp2_9ft");
        ASSERT_EQ(lamp.positions.size(), 3u);
        // Only the model without height has every colour checked against the middle band; both
        // must keep finite x and z.
        if (height == 0.0f) {
            for (uint32_t colour : lamp.colors) EXPECT_EQ(colour, 0x666600u);
        }
        for (const auto& p : lamp.positions) EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[2]));
    }
}

}  // namespace
