// The cue's shadow over the balls (which balls are shaded, how the chords drape over a ball and the
// strips they make) and its three render strips in the scene: where they hang, how they draw,
// when they show.
#include "game3d/cue/CueShadow.h"

#include "engine3d/render/SceneController.h"
#include "engine3d/resources/CacheStorage.h"
#include "engine3d/resources/IResourceBase.h"
#include "engine3d/scene/TableGeometry.h"
#include "game3d/cue/CueShadowBalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A flat cue on the bed pointing along +z, tip at the table centre; its shadow lines are built
// once in SetUp and shared by the tests.
class CueShadowBallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableGeometry& table = TableGeometry::Instance();
        table.Init(1);
        table.Build();
        R = table.BallRadius;
        // A flat cue on the bed pointing along +z, its tip at the table centre.
        tip = {float(table.Centre.X), 0.0f, float(table.Centre.Y)};
        lines.Build(d, tip, table.Centre);
    }

    // Runs the whole ball shadow against the fixture's lines and returns the draped strips, empty
    // when no ball is shaded.
    std::vector<std::vector<ShadowVertex>> Strips(const std::vector<ClearanceBall>& balls) const {
        std::vector<std::vector<ShadowVertex>> strips;
        CueShadowBalls::Build(lines, d, tip, balls, R, strips);
        return strips;
    }

    // A ball back mm toward the butt, on -z, and aside mm along x, unpocketed.
    ClearanceBall Behind(double back, double aside) const { return {tip.x + aside, tip.z - back, false}; }

    const gfx::D3DXVECTOR3 d{0.0f, 0.0f, 1.0f};
    gfx::D3DXVECTOR3 tip;
    CueShadowLines lines;
    double R = 0.0;
};

// The cue ball goes first in every call; it sits where the "under the cue" ball does yet alone
// gets no shadow, so being first, not its position, keeps it unshaded.
TEST_F(CueShadowBallsTest, OnlyObjectBallsNearTheCueAreShaded) {
    struct Case {
        const char* name;
        ClearanceBall ball;
        bool shaded;
    };
    const ClearanceBall cueBall = Behind(300.0, 0.0);
    const Case cases[] = {
        {"under the cue", Behind(300.0, 0.0), true},
        {"a little beside the axis", Behind(300.0, R * 0.8), true},
        {"more than 2R beside the axis", Behind(300.0, 2.0 * R + 1.0), false},
        {"more than 2R in front of the tip", Behind(-2.0 * R - 1.0, 0.0), false},
        {"pocketed", {cueBall.X, cueBall.Z, true}, false},
    };
    // The cue ball is never shaded, wherever it lies.
    EXPECT_TRUE(Strips({cueBall}).empty());
    for (const Case& c : cases)
        EXPECT_EQ(!Strips({cueBall, c.ball}).empty(), c.shaded) << c.name;
}

TEST_F(CueShadowBallsTest, ChordsDrapeOverTheBallsTopInStripsOfForty) {
    const ClearanceBall ball = Behind(300.0, 3.0);
    const Point2D centre{ball.X, ball.Z};
    std::vector<BallChord> chords;
    // Starts true so the test sees BuildChords clear it.
    bool touched = true;
    ASSERT_TRUE(CueShadowBalls::BuildChords(lines, centre, 300.0, R, chords, touched));
    EXPECT_FALSE(touched);
    // Every line crosses the ball, so no caps: one chord per line, each crossing the whole outline.
    ASSERT_EQ(chords.size(), 6u);
    for (const BallChord& chord : chords) {
        // Both ends lie on the ball's outline in plan, where Point2D Y is the table's z; the tip
        // side has larger z.
        EXPECT_NEAR(std::hypot(chord.Start.X - centre.X, chord.Start.Y - centre.Y), R, 1e-6);
        EXPECT_NEAR(std::hypot(chord.End.X - centre.X, chord.End.Y - centre.Y), R, 1e-6);
        EXPECT_GT(chord.Start.Y, chord.End.Y) << "from the tip's side to the butt's";
        EXPECT_GE(chord.StartWeight, 0.05);
        EXPECT_GE(chord.EndWeight, 0.05);
    }
    std::vector<std::vector<ShadowPoint>> polylines;
    // Refines the chords in place, adding one between neighbours more than 0.1 R apart, and
    // returns one polyline per chord.
    CueShadowBalls::DrapeChords(chords, centre, R, touched, polylines);
    EXPECT_EQ(polylines.size(), chords.size());
    EXPECT_GT(polylines.size(), 6u) << "neighbouring chords more than 0.1 R apart are refined";
    for (const auto& line : polylines) {
        ASSERT_EQ(line.size(), 20u);
        for (const ShadowPoint& p : line) {
            // Every point lies 0.1 beyond the surface of a ball resting on the bed, centre at
            // height R, and none below that centre.
            const double out = std::sqrt((p.X - centre.X) * (p.X - centre.X) + (p.Y - R) * (p.Y - R) +
                                         (p.Z - centre.Y) * (p.Z - centre.Y));
            EXPECT_NEAR(out, R + 0.1, 1e-3);
            EXPECT_GE(p.Y, R - 1e-4);
        }
    }
    // A far ball 400 aside at tip level goes first as the cue ball, so the ball under test is
    // shaded.
    const auto strips = Strips({Behind(0.0, 400.0), ball});
    // Each strip zips two neighbouring 20-point polylines into 40 vertices, so n polylines give n
    // - 1 strips.
    ASSERT_EQ(strips.size(), polylines.size() - 1);
    for (const auto& strip : strips) {
        ASSERT_EQ(strip.size(), 40u);
        for (const ShadowVertex& v : strip) {
            const uint32_t alpha = v.Colour >> 24;
            EXPECT_GE(alpha, 2u);
            EXPECT_LE(alpha, 62u);
            EXPECT_EQ(v.Colour & 0xFFFFFF, 0u);
        }
    }
}

TEST_F(CueShadowBallsTest, BallCrossedByPartOfTheShadowIsCappedAtItsEdge) {
    // Only the two outer lines on one side reach the ball: a thin cap fades the shadow out on the open side.
    const ClearanceBall ball = Behind(300.0, -(R + 3.0));
    std::vector<BallChord> chords;
    bool touched = false;
    ASSERT_TRUE(CueShadowBalls::BuildChords(lines, {ball.X, ball.Z}, 300.0, R, chords, touched));
    // Three chords: the first keeps a weight above 0.01, the last, the cap, has 0.01 at both ends.
    ASSERT_EQ(chords.size(), 3u);
    EXPECT_GT(chords.front().StartWeight, 0.01);
    EXPECT_DOUBLE_EQ(chords.back().StartWeight, 0.01);
    EXPECT_DOUBLE_EQ(chords.back().EndWeight, 0.01);
}

// TearDown releases the scene and empties the resource cache, so strips and textures do not carry
// into the next test.
class CueShadowTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableGeometry& table = TableGeometry::Instance();
        table.Init(1);
        table.Build();
        clearance.Build();
        slate = SceneController::Instance().CreateGroup(nullptr, "");
        board = SceneController::Instance().CreateGroup(nullptr, "");
    }
    void TearDown() override {
        SceneController::Instance().Release();
        CacheStorage<IResourceBase>::Instance().DeleteAll();
    }

    CueShadow shadow;
    CueClearance clearance;
    RenderGroup* slate = nullptr;
    RenderGroup* board = nullptr;
};

TEST_F(CueShadowTest, StripsHangWhereTheSceneDrawsThem) {
    // The ball group must exist under this name before Create, which hangs the ball strip there;
    // slate and board each take exactly one strip.
    RenderGroup* balls = SceneController::Instance().CreateGroup(nullptr, "GroupBallsCueShadow");
    shadow.Create(slate, board);
    ASSERT_NE(shadow.SlateStrip(), nullptr);
    ASSERT_NE(shadow.BoardStrip(), nullptr);
    ASSERT_NE(shadow.BallStrip(), nullptr);
    EXPECT_EQ(slate->Children(), std::vector<IRenderObject*>{shadow.SlateStrip()});
    EXPECT_EQ(board->Children(), std::vector<IRenderObject*>{shadow.BoardStrip()});
    EXPECT_EQ(balls->Children(), std::vector<IRenderObject*>{shadow.BallStrip()});
    EXPECT_EQ(shadow.SlateStrip()->GetTechnique(), "RenderCueShadow");
    EXPECT_EQ(shadow.BoardStrip()->GetTechnique(), "RenderCueShadow");
    EXPECT_EQ(shadow.BallStrip()->GetTechnique(), "RenderCueAtBallShadow");
    EXPECT_EQ(shadow.SlateStrip()->Textures().size(), 1u);
    EXPECT_NE(shadow.SlateStrip()->Textures()[0], shadow.BoardStrip()->Textures()[0]);
    EXPECT_TRUE(shadow.BallStrip()->Textures().empty());
}

TEST_F(CueShadowTest, BallStripWithoutTheNamedGroupHangsUnderTheRoot) {
    shadow.Create(slate, board);
    const auto& root = SceneController::Instance().Children();
    ASSERT_NE(shadow.BallStrip(), nullptr);
    // Without the named group the ball strip lands among the root's children.
    EXPECT_NE(std::find(root.begin(), root.end(), shadow.BallStrip()), root.end());
}

TEST_F(CueShadowTest, ShownWithTheCueAndBallStripOffWithoutShadedBalls) {
    shadow.Create(slate, board);
    const TableGeometry& table = TableGeometry::Instance();
    const gfx::D3DXVECTOR3 tip(float(table.Centre.X), 30.0f, float(table.Centre.Y));
    // The one ball, 40 in front of the tip, is listed first and so is the cue ball: the slate gets
    // one strip, the board five, one per pair of neighbouring lines, and the ball strip none.
    shadow.UpdateFromPose({0, 0, 1}, tip, clearance, {{tip.x, tip.z + 40.0, false}});
    EXPECT_EQ(shadow.SlateStrip()->Strips().size(), 1u);
    EXPECT_EQ(shadow.BoardStrip()->Strips().size(), 5u);
    EXPECT_TRUE(shadow.BallStrip()->Strips().empty());
    // The empty ball strip stays off until SetVisible(true), which enables it even while empty.
    EXPECT_FALSE(shadow.BallStrip()->IsEnabled());
    shadow.SetVisible(true);
    EXPECT_TRUE(shadow.BallStrip()->IsEnabled());
    // The second ball, 300 behind the tip on the axis, is shaded and fills the strip.
    shadow.UpdateFromPose({0, 0, 1}, tip, clearance, {{tip.x, tip.z + 40.0, false}, {tip.x, tip.z - 300.0, false}});
    EXPECT_FALSE(shadow.BallStrip()->Strips().empty());
    EXPECT_TRUE(shadow.BallStrip()->IsEnabled());
    shadow.SetVisible(false);
    for (const CueShadow::RenderStrip* strip : {shadow.SlateStrip(), shadow.BoardStrip(), shadow.BallStrip()})
        EXPECT_FALSE(strip->IsEnabled());
    // From a world matrix: its translation is the tip, its local +z the direction.
    gfx::D3DXMATRIX world;
    // A pure translation keeps local +z on world +z; the butt end should lie 1450 behind the tip,
    // within 2 plus the 1% outward push, 14.5 there.
    gfx::D3DXMatrixTranslation(&world, tip.x, tip.y, tip.z);
    shadow.Update(world, clearance, {});
    EXPECT_NEAR(shadow.Lines().Lines[0].ButtEnd.Y, tip.z - 1450.0, 2.0 + 0.01 * 1450.0);
}

TEST_F(CueShadowTest, NamedStripIsForgottenWithTheScene) {
    // A named strip is registered in the strip cache and appended to its group; releasing the
    // scene drops it from the cache.
    auto* strip = SceneController::Instance().CreateRenderStrip<CueShadow::RenderStrip>(board, "ShadowProbe");
    EXPECT_EQ(CacheStorage<CueShadow::RenderStrip>::Instance().Find("ShadowProbe"), strip);
    EXPECT_EQ(board->Children().back(), strip);
    SceneController::Instance().Release();
    EXPECT_EQ(CacheStorage<CueShadow::RenderStrip>::Instance().Find("ShadowProbe"), nullptr);
}

TEST_F(CueShadowTest, StripDrawsNothingWithoutADevice) {
    // No device is started here, so Render on a filled strip must return without drawing; SUCCEED
    // marks reaching the end.
    shadow.Create(slate, board);
    shadow.SlateStrip()->Strips().assign(1, std::vector<ShadowVertex>(4));
    shadow.SlateStrip()->Render();
    SUCCEED();
}

}  // namespace
