// The hall around the table: its measures, outline, podium outline, inset outline and sector
// transforms on both tables, and the two floor meshes built on a real device.
#include "MeshDevice.h"

#include "engine3d/resources/Environment.h"
#include "engine3d/resources/RoomMeshBuilders.h"

#include <cmath>
#include <numbers>

namespace {

double Distance(const Point2D& a, const Point2D& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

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
    for (const Case& c : {Case{1, {787.4, 1422.4}}, Case{2, {838.2, 1549.4}}}) {
        BuildRoom(c.table);
        const Environment& e = Environment::Instance();
        EXPECT_FLOAT_EQ(e.Radius, 8485.28125f);
        EXPECT_FLOAT_EQ(e.GetRadius(), 8485.28125f);
        EXPECT_NEAR(e.TableCentre.X, c.centre.X, 1e-9);
        EXPECT_NEAR(e.TableCentre.Y, c.centre.Y, 1e-9);
        EXPECT_FLOAT_EQ(e.FloorLevel, -950.0f);
        ASSERT_EQ(e.Outline.size(), 63u);
        ASSERT_EQ(e.OutlineNormals.size(), 63u);
        EXPECT_NEAR(e.Outline[0].X - c.centre.X, 8373.86, 0.02);
        EXPECT_NEAR(e.Outline[0].Y - c.centre.Y, -1370.55, 0.02);
        EXPECT_NEAR(e.Outline[20].X - c.centre.X, 3000.0, 0.02);
        EXPECT_NEAR(e.Outline[20].Y - c.centre.Y, 7937.25, 0.02);
        for (auto [a, b] : {std::pair{20, 21}, std::pair{41, 42}, std::pair{62, 0}}) EXPECT_NEAR(Distance(e.Outline[a], e.Outline[b]), 6000.0, 0.5);
        for (auto [point, degrees] : {std::pair{10, 30.0}, std::pair{31, 150.0}, std::pair{52, 270.0}}) {
            const Point2D& p = e.Outline[point];
            EXPECT_NEAR(Distance(p, c.centre), 5874.75, 0.05) << point;
            EXPECT_NEAR(std::atan2(p.Y - c.centre.Y, p.X - c.centre.X) * 180.0 / std::numbers::pi, degrees > 180 ? degrees - 360 : degrees, 0.01);
        }
        EXPECT_NEAR(e.OutlineNormals[10].X, -0.8660, 1e-4);
        EXPECT_NEAR(e.OutlineNormals[10].Y, -0.5, 1e-4);
        EXPECT_NEAR(Distance(e.PodiumOutline[10], c.centre), 2769.38, 0.05);
        for (int end : {0, 20, 21, 41, 42, 62}) EXPECT_NEAR(Distance(e.PodiumOutline[end], c.centre), 4000.0, 0.05) << end;
    }
}

TEST(EnvironmentTest, SecondBuildLeavesTheSameRoom) {
    BuildRoom(1);
    const std::vector<Point2D> first = Environment::Instance().Outline;
    Environment::Instance().Build();
    ASSERT_EQ(Environment::Instance().Outline.size(), 63u);
    EXPECT_EQ(Environment::Instance().PodiumOutline.size(), 63u);
    EXPECT_EQ(Environment::Instance().Outline[62].X, first[62].X);
}

TEST(EnvironmentTest, InsetOutlineReplacesWhatTheListHeld) {
    BuildRoom(1);
    const Environment& e = Environment::Instance();
    std::vector<Point2D> out(5);
    e.GetInsetOutline(out, 500.0f);
    ASSERT_EQ(out.size(), 63u);
    EXPECT_NEAR(Distance(out[0], e.TableCentre), 7985.28, 0.05);
    EXPECT_NEAR(Distance(out[10], e.TableCentre), 5528.57, 0.05);
    e.GetInsetOutline(out, 0.0f);
    for (size_t i = 0; i < 63; ++i) EXPECT_NEAR(Distance(out[i], e.Outline[i]), 0.0, 1e-3) << i;
}

TEST(EnvironmentTest, SectorsTurnTheRoomOntoItself) {
    BuildRoom(1);
    const Environment& e = Environment::Instance();
    const auto turn = [&](int sector, const Point2D& p) {
        gfx::D3DXMATRIX m;
        e.GetSectorTransform(m, sector);
        const gfx::D3DXVECTOR3 v{float(p.X), 0.0f, float(p.Y)};
        gfx::D3DXVECTOR3 out;
        gfx::D3DXVec3TransformCoord(&out, &v, &m);
        return Point2D{out.x, out.z};
    };
    for (int sector : {0, 3, -1}) {
        gfx::D3DXMATRIX m;
        e.GetSectorTransform(m, sector);
        EXPECT_TRUE(gfx::D3DXMatrixIsIdentity(&m)) << sector;
    }
    EXPECT_NEAR(Distance(turn(1, e.TableCentre), e.TableCentre), 0.0, 0.01);
    EXPECT_NEAR(Distance(turn(1, e.Outline[10]), e.Outline[52]), 0.0, 0.5);
    EXPECT_NEAR(Distance(turn(2, e.Outline[10]), e.Outline[31]), 0.0, 0.5);
    // The flat wall's gap at 330 degrees (points 62 to 0) goes to the gap at 210 (41 to 42) and at 90 (20 to 21).
    EXPECT_NEAR(Distance(turn(1, e.Outline[62]), e.Outline[41]), 0.0, 0.5);
    EXPECT_NEAR(Distance(turn(2, e.Outline[62]), e.Outline[20]), 0.0, 0.5);
}

class RoomFloorTest : public MeshDevice {
protected:
    void SetUp() override {
        MeshDevice::SetUp();
        BindRoomMeshBuilders(MeshBuilder::Instance());
    }
};

TEST_F(RoomFloorTest, FloorsAreRingsFacingUp) {
    for (uint32_t table : {1u, 2u}) {
        BuildRoom(table);
        const Environment& e = Environment::Instance();
        const std::string suffix = table == 1 ? "_9ft" : "_10ft";
        for (const char* stem : {"RoomFloor1", "RoomFloor2", "RoomFloor3"}) {
            SCOPED_TRACE(stem + suffix);
            const MeshContents floor = BuildContents(stem + suffix);
            ASSERT_EQ(floor.positions.size(), 252u);
            ASSERT_EQ(floor.Faces(), 378u);
            for (const auto& p : floor.positions) ASSERT_FLOAT_EQ(p[1], -945.0f);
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
            EXPECT_EQ(floor.colors[130] & 0xFF, second ? 255u : 220u) << "the foot of the walls";
        }
    }
}

}  // namespace
