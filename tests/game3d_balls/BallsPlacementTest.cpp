// Putting balls back and the cue ball in hand: snooker colours and pool balls on covered spots, the
// bounded walk off a covered spot, and the areas the cue ball in hand is held in.
#include "BallsFixture.h"

#include "engine3d/scene/Rect2D.h"

namespace {

class PlacementTest : public BallsFixture {
protected:
    // Every ball off the table, then the listed ones at the given places.
    void Clear() {
        // Each state is reset to its default and marked pocketed, so only balls placed with Put
        // are on the table.
        for (BallState& ball : balls.BallStates())
            ball = BallState{}, ball.Pocketed = 1;
    }
    void Put(uint32_t ball, const Point2D& at) {
        BallState& state = balls.BallStates()[ball];
        state.Pocketed = 0;
        state.Position = state.DisplayPosition = at;
    }
    Point2D Spot(uint32_t index) const {
        Point2D spot;
        return TableGeometry::Instance().GetSpot(spot, index);
    }
    // Clear of every other ball on the table and inside the playing area shrunk by R + gap.
    void ExpectFreeAndInside(uint32_t ball) {
        const TableGeometry& g = TableGeometry::Instance();
        const std::vector<BallState>& states = balls.BallStates();
        ASSERT_FALSE(states[ball].Pocketed);
        Rect2D area;
        g.GetPlayingRect(area);
        // m, which is R plus the gap, is the least distance from the area's edge to a ball's
        // centre.
        const double m = g.BallRadius + g.BallGap;
        const Point2D& p = states[ball].Position;
        // Tolerances: 1.6 across X, 0.6 in Y and 3.2 between balls.
        EXPECT_GE(p.X, area.X + m - 1.6);
        EXPECT_LE(p.X, area.X + area.Width - m + 1.6);
        EXPECT_GE(p.Y, area.Y + m - 0.6);
        EXPECT_LE(p.Y, area.Y + area.Height - m + 0.6);
        for (uint32_t other = 0; other < states.size(); ++other) {
            if (other != ball && !states[other].Pocketed) {
                EXPECT_GE(Distance(states[other].Position, p), 2 * g.BallRadius + g.BallGap - 3.2)
                    << ball << " touches " << other;
            }
        }
    }
};

// Each colour c owns spot c - 14, so the pink (20) owns spot 6 and the black (21) owns spot 7. An
// expectedSpot of 0 only requires the pink to be free and inside.
struct SnookerCase {
    std::vector<uint32_t> coveredSpots;
    uint32_t expectedSpot;
};

class SnookerRespotCases : public PlacementTest, public ::testing::WithParamInterface<SnookerCase> {};

TEST_P(SnookerRespotCases, PinkGoesToTheHighestFreeSpot) {
    StartGame(2);
    Clear();
    uint32_t red = 1;
    // Reds 1, 2 and so on cover the listed spots in order.
    for (uint32_t spot : GetParam().coveredSpots)
        Put(red++, Spot(spot));
    balls.Respot({20});
    const BallState& pink = balls.BallStates()[20];
    EXPECT_FALSE(pink.Pocketed);
    if (GetParam().expectedSpot != 0) {
        EXPECT_LT(Distance(pink.Position, Spot(GetParam().expectedSpot)), 1.6);
    }
    ExpectFreeAndInside(20);
}

// With spot 6 covered the pink takes 7, the black's spot; with 6 and 7 covered it drops to 5, then
// to 3 and 2 as the higher spots fill.
INSTANTIATE_TEST_SUITE_P(CoveredSpots, SnookerRespotCases,
                         ::testing::Values(SnookerCase{{}, 6}, SnookerCase{{6}, 7}, SnookerCase{{6, 7}, 5},
                                           SnookerCase{{6, 7, 5, 4}, 3}, SnookerCase{{6, 7, 5, 4, 3}, 2},
                                           // Every spot covered: its own spot, then off the ball covering it.
                                           SnookerCase{{2, 3, 4, 5, 6, 7}, 0}));

TEST_F(PlacementTest, ColoursComeBackFromTheBlackDownSoTheBlackKeepsItsSpot) {
    StartGame(2);
    Clear();
    // The yellow's spot is covered: it takes the highest spot left once the black has its own.
    Put(1, Spot(2));
    // The black takes its own spot 7 first. The yellow's spot 2 is covered by ball 1, so the
    // yellow takes spot 6, the highest left.
    balls.Respot({0, 16, 21});
    EXPECT_LT(Distance(balls.BallStates()[21].Position, Spot(7)), 1.6);
    EXPECT_LT(Distance(balls.BallStates()[16].Position, Spot(6)), 1.6);
    ExpectFreeAndInside(0);
}

TEST_F(PlacementTest, RedsAndOtherGamesOnlyRespotTheirOwnBalls) {
    StartGame(2);
    Clear();
    // Balls 22 and 99 lie past the snooker ball states and must be ignored.
    balls.Respot({3, 22, 99});
    EXPECT_TRUE(balls.BallStates()[3].Pocketed) << "a red stays down";
    StartGame(0);
    Clear();
    // In eight-ball only the 8 comes back, and in nine-ball only the 9.
    balls.Respot({5, 8});
    EXPECT_TRUE(balls.BallStates()[5].Pocketed);
    EXPECT_FALSE(balls.BallStates()[8].Pocketed);
    StartGame(3);
    Clear();
    balls.Respot({8, 9});
    EXPECT_TRUE(balls.BallStates()[8].Pocketed);
    EXPECT_FALSE(balls.BallStates()[9].Pocketed);
}

TEST_F(PlacementTest, PoolBallOnACoveredFootSpotMovesTowardTheFootCushion) {
    StartGame(0);
    Clear();
    const TableGeometry& g = TableGeometry::Instance();
    Put(1, g.FootSpot);
    balls.Respot({8});
    const Point2D& eight = balls.BallStates()[8].Position;
    EXPECT_NEAR(eight.X, g.FootSpot.X, 1.3);
    // With the foot spot covered, the eight ends one ball step (2R plus the gap) further down Y,
    // on the same X.
    EXPECT_NEAR(eight.Y, g.FootSpot.Y - (2 * g.BallRadius + g.BallGap), 0.6);
}

// A whole column of balls from the spot to the foot cushion: the walk turns at the cushion and comes
// back through the spot toward the head, ending inside the table.
TEST_F(PlacementTest, WalkOffACoveredColumnEndsFreeInsideTheTable) {
    StartGame(0);
    Clear();
    const TableGeometry& g = TableGeometry::Instance();
    const double step = 2 * g.BallRadius + g.BallGap;
    Rect2D area;
    g.GetPlayingRect(area);
    uint32_t ball = 1;
    // Balls 1 to 7 fill the spot and the places below it, one step apart, down to the area's edge.
    for (double y = g.FootSpot.Y; y > area.Y + g.BallRadius && ball < 8; y -= step)
        Put(ball++, {g.FootSpot.X, y});
    // The remaining balls up to 15 go above the spot. Ball 8 is never placed, because it is the
    // ball being respotted.
    for (double y = g.FootSpot.Y + step; ball < 16; y += step)
        if (ball != 8)
            Put(ball++, {g.FootSpot.X, y});
        else
            ++ball;
    balls.Respot({8});
    ExpectFreeAndInside(8);
}

TEST_F(PlacementTest, CueBallInHandStaysBehindTheHeadLineAndOffCushionsAndBalls) {
    StartGame(0);
    ASSERT_EQ(game.Placement(), PlacementHeadArea);
    Clear();
    const TableGeometry& g = TableGeometry::Instance();
    const double m = g.BallRadius + g.BallGap;
    Point2D low, high;
    g.GetInnerCorners(low, high);
    Put(0, {g.HeadSpot.X, g.HeadSpot.Y + 100});
    Point2D toward{g.HeadSpot.X, g.FootSpot.Y};
    // Moved toward the foot spot, the ball stops exactly at HeadSpot.Y.
    EXPECT_TRUE(balls.ConstrainBallPosition(0, toward));
    EXPECT_NEAR(toward.Y, g.HeadSpot.Y, 1e-6) << "up to the head line, not beyond";
    Point2D corner{high.X + 50, high.Y + 50};
    // Past the top corner, the ball is held m in from both inner cushions.
    EXPECT_TRUE(balls.ConstrainBallPosition(0, corner));
    EXPECT_LE(corner.X, high.X - m + 1e-6);
    EXPECT_LE(corner.Y, high.Y - m + 1e-6);
    Put(5, {g.HeadSpot.X + 200, g.HeadSpot.Y + 200});
    Point2D onBall{g.HeadSpot.X + 201, g.HeadSpot.Y + 200};
    // A point one unit from ball 5's centre is pushed out to a full ball-plus-gap distance.
    balls.ConstrainBallPosition(0, onBall);
    EXPECT_GE(Distance(onBall, balls.BallStates()[5].Position), 2 * g.BallRadius + g.BallGap);
}

TEST_F(PlacementTest, SnookerCueBallInHandIsPulledOntoTheD) {
    StartGame(2);
    ASSERT_EQ(game.Placement(), PlacementInD);
    Clear();
    const TableGeometry& g = TableGeometry::Instance();
    // The D is centred on spot 4 and lies on its greater-Y side.
    const Point2D baulk = Spot(4);
    for (const Point2D& start : {Point2D{baulk.X + 600, baulk.Y + 100}, Point2D{baulk.X - 400, baulk.Y + 30},
                                 Point2D{baulk.X, baulk.Y + 500}}) {
        Point2D p = start;
        balls.ConstrainBallPosition(0, p);
        EXPECT_LE(Distance(p, baulk), g.DRadius + 1e-9);
        EXPECT_GE(p.Y, baulk.Y - 1e-9) << "behind the baulk line";
    }
}

// dx is the requested drag, and moved is the expected change in X.
struct DragCase {
    double dx;
    double moved;
};

class DragCases : public PlacementTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragCases, MovementIsMadeInHalfMillimetreSubSteps) {
    StartGame(0);
    Clear();
    const TableGeometry& g = TableGeometry::Instance();
    Put(0, {g.HeadSpot.X, g.HeadSpot.Y + 100});
    balls.DragCueBall(GetParam().dx, 0.0, 0.0f);
    EXPECT_NEAR(balls.BallStates()[0].Position.X - g.HeadSpot.X, GetParam().moved, 1e-9);
    // The drag moves the displayed position together with the real one.
    EXPECT_EQ(balls.BallStates()[0].DisplayPosition.X, balls.BallStates()[0].Position.X);
}

// The expectations fit 0.5 sub-steps: 1.7 ends after four steps at 2.0, 0.3 moves exactly 0.3, and
// 1e-8 moves nothing.
INSTANTIATE_TEST_SUITE_P(Movements, DragCases,
                         ::testing::Values(DragCase{1.7, 2.0}, DragCase{0.3, 0.3}, DragCase{1e-8, 0.0}));

TEST_F(PlacementTest, CueBallRespottedOffACoveredSpot) {
    for (uint32_t kind : {0u, 2u}) {
        // StartGame resets the table and the balls, so the second game kind starts clean within
        // the same test.
        StartGame(kind);
        Clear();
        const TableGeometry& g = TableGeometry::Instance();
        // The cue ball's own spot (snooker spot 0, or the pool head spot) is covered by ball 3.
        const Point2D spot = kind == 2 ? Spot(0) : g.HeadSpot;
        Put(3, spot);
        balls.Respot({0});
        ExpectFreeAndInside(0);
    }
}

}  // namespace
