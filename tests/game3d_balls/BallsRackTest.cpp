// Racks: two ball sets fed the same start-up values place the same ball on every rack position, for
// each game; the shared shuffle; the settled rack's spacing; and the fixed balls of each rack.
#include "BallsFixture.h"

#include <map>

namespace {

// The number of rack places: 15 in the triangle, 9 in the nine-ball diamond.
struct RackCase {
    uint32_t kind;
    size_t positions;
};

class RackCases : public BallsFixture, public ::testing::WithParamInterface<RackCase> {
protected:
    // The ball nearest to each rack position.
    std::vector<uint32_t> BallsOnPositions() {
        std::vector<Point2D> positions;
        // Nine-ball asks for the diamond, and the other games for the triangle.
        if (GetParam().kind == 3)
            balls.RackDiamond(positions);
        else
            balls.MakeRackPositions(positions);
        EXPECT_EQ(positions.size(), GetParam().positions);
        std::vector<uint32_t> onPosition;
        const std::vector<BallState>& states = balls.BallStates();
        for (const Point2D& p : positions) {
            // A linear scan for the nearest ball, starting from ball 0. A ball must lie within
            // 0.05 of each place.
            uint32_t nearest = 0;
            for (uint32_t b = 1; b < states.size(); ++b)
                if (Distance(states[b].Position, p) < Distance(states[nearest].Position, p))
                    nearest = b;
            EXPECT_LT(Distance(states[nearest].Position, p), 0.05) << "a ball sits on every rack position";
            onPosition.push_back(nearest);
        }
        return onPosition;
    }
};

TEST_P(RackCases, SameStartUpValuesGiveTheSameRackOnBothComputers) {
    StartGame(GetParam().kind);
    for (uint32_t seed : {1u, 77u, 4242u}) {
        Rack(seed);
        const std::vector<uint32_t> first = BallsOnPositions();
        const std::vector<BallState> firstStates = balls.BallStates();
        // The other computer's own generator is somewhere else entirely: only the jitter may differ.
        sys::SeedRand15(seed * 7919u + 13u);
        for (int i = 0; i < 1000; ++i)
            sys::Rand15();
        uint32_t values[Balls::kRackValues];
        // The values are rebuilt from the seed exactly as Rack builds them, so both racks share
        // them.
        sys::SeedRand15(seed);
        for (uint32_t& v : values)
            v = static_cast<uint32_t>(sys::Rand15()) << 15 | static_cast<uint32_t>(sys::Rand15());
        // The local generator is then reseeded elsewhere, so whatever SetRackSequence draws for
        // itself differs from the first rack.
        sys::SeedRand15(seed + 99991u);
        balls.SetRackSequence(values, Balls::kRackValues);
        EXPECT_EQ(BallsOnPositions(), first) << "seed " << seed;
        const std::vector<BallState>& second = balls.BallStates();
        for (size_t b = 0; b < second.size(); ++b) {
            EXPECT_FALSE(second[b].Pocketed) << b;
            // Positions agree within 3.1, the room the jitter is given.
            EXPECT_LT(Distance(second[b].Position, firstStates[b].Position), 3.1)
                << "ball " << b << " agrees to the jitter";
            EXPECT_EQ(second[b].DisplayPosition.X, second[b].Position.X);
        }
    }
}

TEST_P(RackCases, RackedBallsNeverOverlapAndFixedBallsKeepTheirPlaces) {
    StartGame(GetParam().kind);
    const TableGeometry& g = TableGeometry::Instance();
    std::map<std::vector<uint32_t>, int> racks;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Rack(seed);
        const std::vector<BallState>& states = balls.BallStates();
        // Every pair, including the cue ball, must be at least 2R apart, with 1e-9 allowed for
        // rounding.
        for (size_t a = 0; a < states.size(); ++a)
            for (size_t b = a + 1; b < states.size(); ++b)
                EXPECT_GE(Distance(states[a].Position, states[b].Position), 2 * g.BallRadius - 1e-9)
                    << a << " and " << b;
        const std::vector<uint32_t> order = BallsOnPositions();
        // Counts the distinct orders seen over the 12 seeds.
        ++racks[order];
        if (GetParam().kind == 0) {
            // Eight-ball: ball 1 sits at the apex, place 0, and the eight at place 4, the middle
            // of the third row.
            EXPECT_EQ(order[0], 1u);
            EXPECT_EQ(order[4], 8u);
            // The two corners of the back row hold one ball of each group.
            EXPECT_NE(order[10] < 8, order[14] < 8);
        }
        if (GetParam().kind == 3) {
            // Nine-ball: ball 1 sits at the front and the 9 at place 4, the diamond's middle.
            EXPECT_EQ(order[0], 1u);
            EXPECT_EQ(order[4], 9u);
        }
        if (GetParam().kind == 2) {
            // Snooker colours 16 to 21 sit on spots 2 to 7 whatever the seed.
            for (uint32_t colour = 16; colour <= 21; ++colour) {
                Point2D spot;
                EXPECT_LT(Distance(states[colour].Position, g.GetSpot(spot, colour - 14)), 1.6)
                    << "colour " << colour << " on its spot";
            }
        }
    }
    // Twelve racks must show more than six different orders.
    EXPECT_GT(racks.size(), 6u) << "the racks differ from game to game";
}

INSTANTIATE_TEST_SUITE_P(Games, RackCases, ::testing::Values(RackCase{0, 15}, RackCase{2, 15}, RackCase{3, 9}));

TEST_F(BallsFixture, SharedShuffleWithZeroValuesMovesTheLastBallToTheFront) {
    StartGame(0);
    const uint32_t zeros[Balls::kRackValues] = {};
    balls.SetRackSequence(zeros, Balls::kRackValues);
    std::vector<uint32_t> list = {2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};
    // With all-zero values, the 13 shuffled balls (every ball but 1 and 8, which have fixed
    // places) come out with the last one first and the rest in their order.
    balls.RackShuffle(list);
    EXPECT_EQ(list, (std::vector<uint32_t>{15, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14}));
}

TEST_F(BallsFixture, TriangleAndDiamondGeometry) {
    StartGame(0);
    const TableGeometry& g = TableGeometry::Instance();
    const double R = g.BallRadius;
    std::vector<Point2D> triangle, diamond;
    EXPECT_EQ(balls.MakeRackPositions(triangle), 15u);
    EXPECT_EQ(triangle[0].X, g.FootSpot.X);
    EXPECT_EQ(triangle[0].Y, g.FootSpot.Y);
    // Rows are R√3 apart, so the fifth row, which starts at place 10, lies 4R√3 lower in Y than
    // the apex. The centres of its two outer balls are 8R apart.
    EXPECT_NEAR(triangle[10].Y, g.FootSpot.Y - 4 * R * std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(triangle[14].X - triangle[10].X, 8 * R, 1e-9);
    balls.RackDiamond(diamond);
    ASSERT_EQ(diamond.size(), 9u);
    EXPECT_NEAR(diamond[4].X, g.FootSpot.X, 1e-9) << "position 4 is the diamond's middle";
    // The diamond's last place is as deep as the triangle's back row.
    EXPECT_NEAR(diamond[8].Y, g.FootSpot.Y - 4 * R * std::sqrt(3.0), 1e-9);
    std::vector<Point2D> settled = triangle;
    // SettleRack moves each place by less than 0.1.
    balls.SettleRack(settled);
    for (size_t i = 0; i < settled.size(); ++i)
        EXPECT_LT(Distance(settled[i], triangle[i]), 0.1) << i;
}

}  // namespace
