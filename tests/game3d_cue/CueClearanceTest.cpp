/*
 * Checks CueClearance, built from the table singleton: the cushion and rail outlines and the inner
 * and outer bounding boxes it reads. It checks the surface heights it reports (slate 0, cushion
 * 39, rail 42, off the table −750) and how far it lifts a cue to clear rails, the table edge and
 * balls. Every lift is an in/out value that is only ever raised, and the bool result says whether
 * anything needed lift. The expected values model the cue's underside as lying 7 below the axis at
 * the tip and a further 7 for each 1450 along the cue.
 */
#include "game3d/cue/CueClearance.h"

#include "engine3d/scene/TableGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rebuilds the table with Init(1) before every test, then the clearance from it; centre is the
// middle of the inner (slate) box.
class CueClearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.Init(1);
        table.Build();
        clearance.Build();
        table.GetOuterSize(size);
        centre = {(clearance.InnerMin.X + clearance.InnerMax.X) / 2, (clearance.InnerMin.Y + clearance.InnerMax.Y) / 2};
    }

    // Halfway between the back of the foot cushion and the table's end: on the rail.
    double RailZ() const { return (clearance.OuterMax.Y + size.Y) / 2; }
    // Halfway between the slate's edge and the back of the foot cushion: over a cushion.
    double CushionZ() const { return (clearance.InnerMax.Y + clearance.OuterMax.Y) / 2; }

    TableGeometry& table = TableGeometry::Instance();
    CueClearance clearance;
    Point2D size;
    Point2D centre;
};

TEST_F(CueClearanceTest, OutlinesAreReadFromTheTable) {
    // Each outline must form at least a triangle, and exactly six cushion lines are read.
    EXPECT_GE(clearance.CushionOutline.size(), 3u);
    EXPECT_GE(clearance.RailOutline.size(), 3u);
    EXPECT_EQ(clearance.CushionLines.size(), 6u);
    EXPECT_LT(clearance.OuterMin.X, clearance.InnerMin.X);
    EXPECT_GT(clearance.OuterMax.Y, clearance.InnerMax.Y);
}

TEST_F(CueClearanceTest, SurfaceHeightUnderTablePoints) {
    struct Case {
        const char* name;
        Point2D point;
        double height;
    };
    // Each point must give the same height whether the outlines are used or only the boxes.
    const Case cases[] = {
        {"slate", centre, 0.0},
        {"rail", {centre.X, RailZ()}, 42.0},
        {"beyond the table", {centre.X, size.Y + 50.0}, -750.0},
        {"before the table", {-1.0, centre.Y}, -750.0},
        {"halfway over a cushion", {centre.X, CushionZ()}, 39.0},
    };
    for (const Case& c : cases) {
        for (bool outlines : {false, true})
            EXPECT_NEAR(clearance.GetSurfaceHeight(c.point, outlines), c.height, 1e-9)
                << c.name << " outlines " << outlines;
    }
}

// Only the boxes are copied. With outlines requested, the empty outline puts the rail point off
// the table (−750), while the boxes alone still give 42. ClearTable then finds nothing to lift
// over.
TEST_F(CueClearanceTest, WithoutOutlinesTheRailCountsAsOutside) {
    CueClearance empty;
    empty.InnerMin = clearance.InnerMin;
    empty.InnerMax = clearance.InnerMax;
    empty.OuterMin = clearance.OuterMin;
    empty.OuterMax = clearance.OuterMax;
    EXPECT_EQ(empty.GetSurfaceHeight({centre.X, RailZ()}, true), -750.0);
    EXPECT_EQ(empty.GetSurfaceHeight({centre.X, RailZ()}, false), 42.0);
    double lift = 0.0;
    EXPECT_FALSE(empty.ClearTable({0, 0, 1}, {float(centre.X), 30.0f, float(centre.Y)}, lift));
    EXPECT_EQ(lift, 0.0);
}

// Inside the back of the cushions the edge is the cushion nose at 36; at and just inside the outer
// bound it is the rail's 42.
TEST_F(CueClearanceTest, EdgeHeightIsTheNoseInsideTheBackOfTheCushions) {
    EXPECT_EQ(clearance.GetEdgeHeight(centre), 36.0);
    EXPECT_EQ(clearance.GetEdgeHeight(clearance.OuterMax), 42.0);
    EXPECT_EQ(clearance.GetEdgeHeight({centre.X, clearance.OuterMax.Y - 0.05}), 42.0);
}

// The tip's own footprint: flat cues (D along +z) with the tip at various places and heights.
TEST_F(CueClearanceTest, RailsAtTipLiftByCueTipCase) {
    struct Case {
        const char* name;
        double z;
        float tipY;
        double lift;
    };
    // Lift is the surface height minus the underside at the tip, tipY − 7. At tip 30 the underside
    // is 23, so a rail needs 42 − 23 = 19. At 49.5 the underside of 42.5 already clears the rail,
    // and off the table −750 needs none.
    const Case cases[] = {
        {"on the slate", 0.0, 28.6f, 0.0},
        {"over a rail", RailZ(), 30.0f, 42.0 - 23.0},
        {"beyond the table", size.Y + 100.0, 30.0f, 0.0},
        {"halfway over a cushion", CushionZ(), 30.0f, 39.0 - 23.0},
        {"above 49 mm over a rail", RailZ(), 49.5f, 0.0},
    };
    for (const Case& c : cases) {
        // A z of 0 stands for the slate case and is replaced by the centre.
        const double z = c.z == 0.0 ? centre.Y : c.z;
        double lift = 0.0;
        const bool lifted = clearance.ClearRailsAtTip({0, 0, 1}, {float(centre.X), c.tipY, float(z)}, lift);
        EXPECT_NEAR(lift, c.lift, 1e-4) << c.name;
        EXPECT_EQ(lifted, c.lift > 0.0) << c.name;
    }
}

// The rail needs only 19, so the existing 100 is kept, yet the call still reports that the rail
// needed lift.
TEST_F(CueClearanceTest, RailsAtTipNeverLowersTheLift) {
    double lift = 100.0;
    EXPECT_TRUE(clearance.ClearRailsAtTip({0, 0, 1}, {float(centre.X), 30.0f, float(RailZ())}, lift));
    EXPECT_EQ(lift, 100.0);
}

TEST_F(CueClearanceTest, CueWithinTheSlateIsNotLifted) {
    // The tip lies 100 inside the slate with the cue along the slate, so nothing under it rises
    // above the cue.
    const gfx::D3DXVECTOR3 tip{float(centre.X), 28.6f, float(clearance.InnerMax.Y - 100.0)};
    double lift = 0.0;
    EXPECT_FALSE(clearance.ClearTable({0, 0, 1}, tip, lift));
    EXPECT_EQ(lift, 0.0);
}

// A flat cue whose butt reaches over the head cushion and rail and beyond the table.
TEST_F(CueClearanceTest, CueOverTheRailIsLiftedClearOfIt) {
    const gfx::D3DXVECTOR3 d{0, 0, 1};
    const gfx::D3DXVECTOR3 tip{float(centre.X), 28.6f, float(clearance.InnerMin.Y + 200.0)};
    double lift = 0.0;
    EXPECT_TRUE(clearance.ClearTable(d, tip, lift));
    // The underside where the axis meets the rail's outer edge at z = 0 clears 42 mm.
    const double s = (tip.z - 0.0) / 1450.0;
    EXPECT_GE(tip.y + lift - (7.0 + 7.0 * s), 42.0 - 1e-3);
    // Once lifted, nothing along the cue needs more.
    double again = 0.0;
    // Repeating the call just above the lifted height needs nothing more, so one call already
    // finds the full lift.
    EXPECT_FALSE(clearance.ClearTable(d, {tip.x, float(tip.y + lift + 1e-3), tip.z}, again));
}

// A cue pointing straight down has no horizontal run; both calls must leave lift at 0 rather than
// produce a non-finite value.
TEST_F(CueClearanceTest, CueStandingOnEndStaysFinite) {
    double lift = 0.0;
    EXPECT_FALSE(clearance.ClearTable({0, -1, 0}, {float(centre.X), 30.0f, float(centre.Y)}, lift));
    EXPECT_EQ(lift, 0.0);
    lift = 0.0;
    EXPECT_FALSE(clearance.ClearRailsAtTip({0, -1, 0}, {float(centre.X), 30.0f, float(centre.Y)}, lift));
    EXPECT_EQ(lift, 0.0);
}

TEST_F(CueClearanceTest, BallsLiftTheCueByCase) {
    const double R = table.BallRadius;
    const gfx::D3DXVECTOR3 d{0, 0, 1};
    const gfx::D3DXVECTOR3 tip{float(centre.X), float(R), float(centre.Y)};
    // Underside offset 300 along the cue: 7 + 300 × 7 / 1450 ≈ 8.45. A ball there needs the axis
    // raised from R to 2R + 8.45, a lift of R + 8.45.
    const double coneAt300 = 300.0 * 7.0 / 1450.0 + 7.0;
    struct Case {
        const char* name;
        double dx, dz;  // the ball relative to the tip
        bool pocketed;
        double lift;
    };
    // Pocketed balls, balls more than R ahead of the tip, and balls 4R to the side add nothing.
    // The first entry, placed right under the cue, adds no lift in any case either.
    const Case cases[] = {
        {"under the cue", 0.0, -300.0, false, R + coneAt300},
        {"pocketed under the cue", 0.0, -300.0, true, 0.0},
        {"more than R in front of the tip", 0.0, R + 5.0, false, 0.0},
        {"well beside the cue", 4 * R, -300.0, false, 0.0},
    };
    for (const Case& c : cases) {
        const std::vector<ClearanceBall> balls{{tip.x, tip.z - 2 * R, false}, {tip.x + c.dx, tip.z + c.dz, c.pocketed}};
        double lift = 0.0;
        const bool lifted = clearance.ClearBalls(d, tip, lift, balls);
        EXPECT_NEAR(lift, c.lift, 1e-3) << c.name;
        EXPECT_EQ(lifted, c.lift > 0.0) << c.name;
    }
}

TEST_F(CueClearanceTest, LiftedCueClearsTheTopOfTheBall) {
    const double R = table.BallRadius;
    const gfx::D3DXVECTOR3 d{0, 0, 1};
    const gfx::D3DXVECTOR3 tip{float(centre.X), float(R), float(centre.Y)};
    // The second ball sits 10 off the axis. Its highest point under the axis is R + √(R² − 100),
    // and the underside 500 along must clear that.
    const std::vector<ClearanceBall> balls{{0, 0, true}, {tip.x + 10.0, tip.z - 500.0, false}};
    double lift = 0.0;
    ASSERT_TRUE(clearance.ClearBalls(d, tip, lift, balls));
    const double along = 500.0;
    const double underside = tip.y + lift - (along * 7.0 / 1450.0 + 7.0);
    EXPECT_GE(underside, R + std::sqrt(R * R - 100.0) - 1e-3);
}

// Fifteen balls every 60 behind the tip, staggered by ±8. Calling again from the lifted height
// must ask for no more, so one call settles the whole row.
TEST_F(CueClearanceTest, BallRowEndsWithinAPassPerBall) {
    const double R = table.BallRadius;
    const gfx::D3DXVECTOR3 d{0, 0, 1};
    const gfx::D3DXVECTOR3 tip{float(centre.X), float(R), float(centre.Y)};
    std::vector<ClearanceBall> balls{{0, 0, true}};
    for (int i = 1; i < 16; ++i)
        balls.push_back({tip.x + (i % 3 - 1) * 8.0, tip.z - 60.0 * i, false});
    double lift = 0.0;
    EXPECT_TRUE(clearance.ClearBalls(d, tip, lift, balls));
    double again = 0.0;
    clearance.ClearBalls(d, {tip.x, float(tip.y + lift), tip.z}, again, balls);
    EXPECT_LE(again, lift + 1e-3);
}

}  // namespace
