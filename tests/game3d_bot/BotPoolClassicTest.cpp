/*
 * Checks the pool bot's planning on positions placed by hand. It covers aim points by level and
 * break, pocket lists from the table, target balls by game and group, the choice of shot around
 * blocked paths, and planned speeds. It also covers the timing of the strike in GetShot, the cue
 * lift, and many random positions that must all give a finite strike. Each test starts a fresh
 * game through BotFixture, places balls, then calls PlanShot or GetShot and reads Chosen,
 * Candidates and PlannedSpeed. Tests that draw random values seed Rand15 first.
 */
#include "tests/game3d_bot/BotFixture.h"

#include "game3d/bot/BotRandom.h"
#include "game3d/play/Angles.h"
#include "platform/sys/Random15.h"

#include <cmath>

namespace {

constexpr double kDegree = M_PI / 180.0;

// The point at the given distance from `from` along the line to `to`. Equal points give a zero
// length and non-finite results, so callers pass distinct points.
Point2D Towards(const Point2D& from, const Point2D& to, double distance) {
    const double dx = to.X - from.X, dy = to.Y - from.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    return {from.X + dx / length * distance, from.Y + dy / length * distance};
}

class BotTest : public BotFixture {};

}  // namespace

TEST_F(BotTest, AimPointsByLevelAndBreak) {
    // Before the break every level aims at the pocket centre itself.
    for (const char* name : {"Bot Beginner", "Bot Master", "Bot Expert"}) {
        StartGame(0, name, false);
        for (int32_t pocket = 0; pocket < 6; ++pocket) {
            const Point2D aim = bot->AimPoint(pocket);
            EXPECT_EQ(aim.X, bot->PocketCentres()[pocket].X) << name;
            EXPECT_EQ(aim.Y, bot->PocketCentres()[pocket].Y) << name;
        }
    }
    // After it the expert aims 70 % of the way from the centre to the mouth, every time.
    StartGame(0, "Bot Expert", true);
    for (int32_t pocket = 0; pocket < 6; ++pocket) {
        const Point2D aim = bot->AimPoint(pocket);
        const Point2D c = bot->PocketCentres()[pocket], m = bot->PocketMouths()[pocket];
        // After the break the expert's aim is fixed at 0.3 of the centre plus 0.7 of the mouth.
        EXPECT_DOUBLE_EQ(aim.X, 0.3 * c.X + 0.7 * m.X);
        EXPECT_DOUBLE_EQ(aim.Y, 0.3 * c.Y + 0.7 * m.Y);
    }
    // The beginner misses the centre by 70 to 115 mm on each axis while the other player has potted nothing.
    StartGame(0, "Bot Beginner", true);
    // Seeded, so the 200 drawn aim points repeat from run to run.
    sys::SeedRand15(7);
    for (int i = 0; i < 200; ++i) {
        const Point2D aim = bot->AimPoint(1);  // fills the pocket lists before they are read below
        const double ox = std::fabs(aim.X - bot->PocketCentres()[1].X);
        const double oz = std::fabs(aim.Y - bot->PocketCentres()[1].Y);
        EXPECT_GE(ox, 70.0 - 1e-9);
        EXPECT_LE(ox, 115.0 + 1e-9);
        EXPECT_GE(oz, 70.0 - 1e-9);
        EXPECT_LE(oz, 115.0 + 1e-9);
    }
}

TEST_F(BotTest, PocketListsFollowTheTable) {
    StartGame(0, "Bot Expert", true);
    bot->PlanShot();
    ASSERT_EQ(bot->PocketCentres().size(), 6u);
    // The bot's pocket order differs from the table's: index 2 is middle pocket 0 and index 4 is
    // corner pocket 2. Each mouth is the midpoint of its two jaw mouths.
    EXPECT_EQ(bot->PocketCentres()[2].X, table.MiddlePockets[0].Centre.X);
    EXPECT_EQ(bot->PocketCentres()[4].Y, table.CornerPockets[2].Centre.Y);
    const PocketShape& corner = table.CornerPockets[0];
    EXPECT_DOUBLE_EQ(bot->PocketMouths()[0].X, (corner.Jaw1Mouth.X + corner.Jaw2Mouth.X) / 2.0);
}

TEST_F(BotTest, TargetsFollowTheGameAndTheGroup) {
    StartGame(0, "Bot Expert", true);
    // All fifteen object balls stacked on the centre is enough, since only the target lists are
    // checked. Balls 3 and 12 are then pocketed again.
    for (uint32_t ball = 1; ball < 16; ++ball)
        Place(ball, table.Centre.X, table.Centre.Y);
    services.states[3].Pocketed = services.states[12].Pocketed = 1;
    services.botPlayer->Target = 2;
    EXPECT_EQ(bot->CollectTargetBalls(), (std::vector<int32_t>{1, 2, 4, 5, 6, 7}));
    services.botPlayer->Target = 3;
    EXPECT_EQ(bot->CollectTargetBalls(), (std::vector<int32_t>{9, 10, 11, 13, 14, 15}));
    // Once the player's pocketed list holds all of 9 to 15, only ball 8 is a target.
    services.botPlayer->Pocketed = {9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(bot->CollectTargetBalls(), (std::vector<int32_t>{8}));

    StartGame(3, "Bot Expert", true);
    for (uint32_t ball = 3; ball < 10; ++ball)
        Place(ball, table.Centre.X, table.Centre.Y);
    EXPECT_EQ(bot->CollectTargetBalls(), (std::vector<int32_t>{3}));  // the lowest ball only

    StartGame(2, "Bot Expert", true);
    for (uint32_t ball : {4u, 9u, 16u, 19u, 21u})
        Place(ball, table.Centre.X, table.Centre.Y);
    // Among the placed snooker balls, target 4 gives balls 4 and 9. Target 5 with BallOn 8 gives
    // the colours 16, 19 and 21, and BallOn 19 narrows that to ball 19.
    services.botPlayer->Target = 4;
    EXPECT_EQ(bot->CollectTargetBalls(), (std::vector<int32_t>{4, 9}));
    services.botPlayer->Target = 5;
    services.botPlayer->BallOn = 8;
    EXPECT_EQ(bot->CollectTargetBalls(), (std::vector<int32_t>{16, 19, 21}));
    services.botPlayer->BallOn = 19;
    EXPECT_EQ(bot->CollectTargetBalls(), (std::vector<int32_t>{19}));
}

struct ChoiceCase {
    const char* name;
    uint32_t gameKind;
    bool blocker;  // a ball between the cue ball and the straight pot
};

class BotChoiceTest : public BotFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(BotChoiceTest, TakesTheStraightPotUnlessItsPathIsBlocked) {
    const ChoiceCase& c = GetParam();
    StartGame(c.gameKind, "Bot Expert", true);
    const uint32_t target = c.gameKind == 2 ? 19 : 1;
    if (c.gameKind == 2) {
        services.botPlayer->Target = 5;
        services.botPlayer->BallOn = 8;
    }
    const Point2D aim = bot->AimPoint(0);
    // The object ball 500 mm and the cue ball 900 mm from the aim point of pocket 0, on one line,
    // make a straight pot with a cut cosine of 1. The blocker at 700 mm sits between the cue ball
    // and the object ball.
    const Point2D ball = Towards(aim, table.Centre, 500.0);
    const Point2D cue = Towards(aim, table.Centre, 900.0);
    Place(target, ball.X, ball.Y);
    PlaceCueBall(cue.X, cue.Y);
    // A second object ball elsewhere, with a poorer but open pot.
    const uint32_t other = c.gameKind == 2 ? 1 : 2;
    Place(other, table.Centre.X + 150.0, table.Centre.Y + 700.0);
    const uint32_t blocker = c.gameKind == 2 ? 2 : 3;
    if (c.blocker) {
        const Point2D between = Towards(aim, table.Centre, 700.0);
        Place(blocker, between.X, between.Y);
    }
    bot->PlanShot();
    const ShotCandidate& chosen = bot->Chosen();
    for (const ShotCandidate& candidate : bot->Candidates()) {
        if (c.blocker) {
            EXPECT_FALSE(candidate.Ball == static_cast<int32_t>(target) && candidate.Pocket == 0);
        }
    }
    if (c.blocker) {
        EXPECT_FALSE(chosen.Ball == static_cast<int32_t>(target) && chosen.Pocket == 0);
    } else {
        EXPECT_EQ(chosen.Ball, static_cast<int32_t>(target));
        EXPECT_EQ(chosen.Pocket, 0);
        EXPECT_NEAR(chosen.CutCosine, 1.0, 1e-9);
    }
    if (c.gameKind == 2) {
        EXPECT_GE(chosen.Ball, 16);  // a colour after a red, never a red
    }
}

INSTANTIATE_TEST_SUITE_P(Games, BotChoiceTest,
                         ::testing::Values(ChoiceCase{"EightBallOpen", 0, false},
                                           ChoiceCase{"EightBallBlocked", 0, true},
                                           ChoiceCase{"NineBallOpen", 3, false},
                                           ChoiceCase{"SnookerColourOpen", 2, false},
                                           ChoiceCase{"SnookerColourBlocked", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotTest, ObstructedObjectPathLosesToAnOpenOne) {
    StartGame(0, "Bot Expert", true);
    const Point2D aim = bot->AimPoint(0);
    const Point2D ball = Towards(aim, table.Centre, 500.0);
    const Point2D cue = Towards(aim, table.Centre, 900.0);
    Place(1, ball.X, ball.Y);
    PlaceCueBall(cue.X, cue.Y);
    // Ball 2 at 200 mm sits between the object ball and the pocket, blocking the object ball's
    // path but not the cue ball's.
    const Point2D nearPocket = Towards(aim, table.Centre, 200.0);
    Place(2, nearPocket.X, nearPocket.Y);
    Place(3, table.Centre.X + 150.0, table.Centre.Y + 700.0);
    bot->PlanShot();
    bool anyOpen = false;
    for (const ShotCandidate& candidate : bot->Candidates())
        anyOpen = anyOpen || !candidate.ObjectBlocked;
    ASSERT_TRUE(anyOpen);
    EXPECT_FALSE(bot->Chosen().ObjectBlocked);
}

TEST_F(BotTest, SpeedsOfTheBreakTheFallbackAndTheContact) {
    sys::SeedRand15(11);
    for (int i = 0; i < 50; ++i) {
        // First player 1 makes this the bot's opening, with a break speed of 5000 to 6000 mm/s.
        // With first player 0 the same layout plans 7000 to 8000 mm/s.
        StartGame(0, "Bot Master", false, 1);
        Place(1, table.FootSpot.X, table.FootSpot.Y);
        ASSERT_TRUE(bot->Opening());
        bot->PlanShot();
        EXPECT_GE(bot->PlannedSpeed(), 5000.0f);
        EXPECT_LE(bot->PlannedSpeed(), 6000.0f);

        StartGame(0, "Bot Master", false, 0);
        Place(1, table.FootSpot.X, table.FootSpot.Y);
        bot->PlanShot();
        EXPECT_GE(bot->PlannedSpeed(), 7000.0f);
        EXPECT_LE(bot->PlannedSpeed(), 8000.0f);
    }
    // Nothing of the bot's group left on the table: towards the centre at 3000 to 5000 mm/s.
    StartGame(0, "Bot Beginner", true);
    // Target 2 with only ball 9 on the table leaves nothing to pot, so Chosen().Ball is -1.
    services.botPlayer->Target = 2;
    Place(9, table.Centre.X, table.Centre.Y + 300.0);
    bot->PlanShot();
    EXPECT_EQ(bot->Chosen().Ball, -1);
    EXPECT_GE(bot->PlannedSpeed(), 3000.0f);
    EXPECT_LE(bot->PlannedSpeed(), 5000.0f);
    // DirectionZ is the table-Y part of the direction; from 600 mm below the centre the unit
    // vector is close to (0, 1).
    const double towardsCentre = bot->Chosen().DirectionZ;  // the cue ball starts 600 mm below the centre
    EXPECT_GT(towardsCentre, 0.9);

    // The cue ball on the centre itself still gets a direction.
    PlaceCueBall(table.Centre.X, table.Centre.Y);
    bot->PlanShot();
    EXPECT_TRUE(std::isfinite(bot->Chosen().DirectionX));
    EXPECT_NEAR(std::hypot(bot->Chosen().DirectionX, bot->Chosen().DirectionZ), 1.0, 1e-9);
}

TEST_F(BotTest, ContactShotWhenNoPocketIsOpen) {
    StartGame(0, "Bot Expert", true);
    // The only object ball frozen to the foot cushion between two balls of no use: no pot, a thin contact.
    Rect2D playing;
    table.GetPlayingRect(playing);
    const double r = table.BallRadius;
    // Ball 1 lies 0.01 mm off the foot cushion. Balls 9 and 10 lie 0.02 mm from it on either side.
    const double y = playing.Y + playing.Height - r - 0.01;
    Place(1, table.Centre.X, y);
    Place(9, table.Centre.X - 2.0 * r - 0.02, y);
    Place(10, table.Centre.X + 2.0 * r + 0.02, y);
    services.botPlayer->Target = 2;
    bot->PlanShot();
    EXPECT_EQ(bot->Chosen().Ball, 1);
    EXPECT_EQ(bot->Chosen().Pocket, -1);
    EXPECT_EQ(bot->PlannedSpeed(), 1100.0f);
}

TEST_F(BotTest, PracticeStrokeThenStrikeAtSevenSeconds) {
    StartGame(0, "Bot Expert", true);
    Place(1, table.Centre.X, table.Centre.Y + 300.0);
    Point2D direction;
    float elevation = 0, tipGap = 0, speed = 0;
    // With 0.25 s per call, frames 1 to 27 reach 6.75 s. Each gives no speed and keeps the tip at
    // least 10 mm back.
    for (int frame = 1; frame < 28; ++frame) {
        bot->GetShot(0.25, direction, elevation, tipGap, speed);
        ASSERT_EQ(speed, 0.0f) << frame;
        ASSERT_GE(tipGap, 10.0f) << frame;
    }
    const float planned = bot->PlannedSpeed();
    ASSERT_GT(planned, 0.0f);
    bot->GetShot(0.25, direction, elevation, tipGap, speed);  // 28 x 0.25 s = 7 s
    EXPECT_EQ(speed, planned);
    EXPECT_EQ(tipGap, 0.0f);
    // After the strike the chosen ball reads 0 and the opening flag is cleared.
    EXPECT_EQ(bot->Chosen().Ball, 0);  // the next turn plans anew
    EXPECT_FALSE(bot->Opening());
}

TEST_F(BotTest, LiftTiltsTheCueUpToSeventyDegrees) {
    StartGame(0, "Bot Expert", true);
    float five = 0;
    bot::DegreesToRadians(five, 5);
    // The starting elevation is exactly 5 degrees. A lift of 3 R raises it to 7 degrees and one of
    // R/2 to 8 degrees. A hundred lifts of 100 mm stop at exactly 70 degrees.
    EXPECT_EQ(bot->Elevation(), five);
    bot->OnCueLifted(static_cast<float>(table.BallRadius) * 3.0f);
    EXPECT_NEAR(bot->Elevation(), 7.0 * kDegree, 1e-6);
    bot->OnCueLifted(static_cast<float>(table.BallRadius) / 2.0f);
    EXPECT_NEAR(bot->Elevation(), 8.0 * kDegree, 1e-6);
    for (int i = 0; i < 100; ++i)
        bot->OnCueLifted(100.0f);
    EXPECT_EQ(bot->Elevation(), DegToRad(70.0f));
}

TEST_F(BotTest, RandomPositionsAlwaysGiveAFiniteStrike) {
    sys::SeedRand15(1234);
    const char* names[3] = {"Bot Beginner", "Bot Master", "Bot Expert"};
    for (int round = 0; round < 240; ++round) {
        const uint32_t kinds[3] = {0, 2, 3};
        const uint32_t kind = kinds[round % 3];
        // Kinds rotate each round and bot levels every three rounds. The game counts as broken
        // except on every fifth round, and the first player alternates.
        StartGame(kind, names[(round / 3) % 3], round % 5 != 0, static_cast<uint8_t>(round % 2));
        Rect2D playing;
        table.GetPlayingRect(playing);
        const auto random = [](double lo, double hi) {
            double v = 0;
            bot::RandomDouble(v, lo, hi);
            return v;
        };
        const double r = table.BallRadius;
        // The cue ball is always placed; each other ball with a chance of about one in three.
        // Positions are uniform inside the playing area inset by a radius, and overlaps are
        // allowed.
        for (size_t ball = 0; ball < services.states.size(); ++ball)
            if (ball == 0 || sys::Rand15() % 3 == 0)
                Place(static_cast<uint32_t>(ball), random(playing.X + r, playing.X + playing.Width - r),
                      random(playing.Y + r, playing.Y + playing.Height - r));
        services.botPlayer->Target = kind == 2 ? (round % 2 ? 4 : 5) : static_cast<uint32_t>(round % 4);
        services.botPlayer->BallOn = static_cast<int8_t>(kind == 2 ? 8 : 1);
        Point2D direction;
        float elevation = 0, tipGap = 0, speed = 0;
        // Up to eight 1 s frames, past the 7 s at which the strike comes; the loop stops at the
        // first nonzero speed.
        for (int frame = 0; frame < 8 && speed == 0.0f; ++frame)
            bot->GetShot(1.0, direction, elevation, tipGap, speed);
        ASSERT_TRUE(std::isfinite(direction.X) && std::isfinite(direction.Y)) << round;
        EXPECT_NEAR(std::hypot(direction.X, direction.Y), 1.0, 1e-6) << round;
        ASSERT_TRUE(std::isfinite(speed)) << round;
        EXPECT_GE(speed, 500.0f) << round;
        EXPECT_LE(speed, 9000.0f) << round;
    }
}
