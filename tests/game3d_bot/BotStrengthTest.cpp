// How often each level pots with the real physics, over one fixed set of positions.
#include "tests/game3d_bot/BotFixture.h"

#include "game3d/bot/BotRandom.h"
#include "game3d/physics/SimulateShot.h"
#include "platform/sys/Random15.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Fixture that counts how often a bot level pots a ball when its planned shot is played through
// the real shot simulation.
class BotStrengthTest : public BotFixture {
protected:
    // Pots in `positions` seeded eight-ball positions (open table, break played, three object balls).
    int PotCount(const char* level, int positions) {
        // A position counts as one pot at most, so the result lies between 0 and `positions`.
        int pots = 0;
        for (int round = 0; round < positions; ++round) {
            // The random generator is seeded after StartGame, with 1000 + round, so every level is
            // scored on the same placements in the same order.
            StartGame(0, level, true);
            sys::SeedRand15(static_cast<uint32_t>(1000 + round));
            Rect2D playing;
            table.GetPlayingRect(playing);
            const double r = table.BallRadius;
            // Each of the four balls is placed uniformly inside the playing rectangle shrunk by 2r
            // on every side, so no centre starts nearer than two radii to its edge.
            for (uint32_t ball : {0u, 1u, 2u, 3u}) {
                double x = 0, y = 0;
                bot::RandomDouble(x, playing.X + 2 * r, playing.X + playing.Width - 2 * r);
                bot::RandomDouble(y, playing.Y + 2 * r, playing.Y + playing.Height - 2 * r);
                Place(ball, x, y);
            }
            bot->PlanShot();
            // A negative pocket means the bot found no pot, and the position counts as a miss.
            if (bot->Chosen().Pocket < 0)
                continue;
            // A plain centre-ball strike: the stroke speed passes to the ball by 2 / (4/3).
            const double speed = std::min(2.0 * (bot->PlannedSpeed() / 1000.0) / 1.3333334, 12.0);
            ShotKeyframe start;
            // The keyframe starts from a copy of the current ball states, and only ball 0 is set
            // moving, along the chosen direction's X and Z.
            start.Balls = services.states;
            BallState& cue = start.Balls[0];
            cue.Moving = 1;
            cue.Velocity = {bot->Chosen().DirectionX * speed, bot->Chosen().DirectionZ * speed};
            std::vector<ShotKeyframe> keyframes{start};
            ShotReport report;
            SimulateShot(Physics::Instance(), keyframes, report);
            // Only object balls count: a pocketed cue ball (ball 0) is skipped, and the loop stops
            // at the first other ball so a double still counts once.
            for (uint32_t ball : report.pocketedBalls)
                if (ball != 0) {
                    ++pots;
                    break;
                }
        }
        return pots;
    }
};

}  // namespace

// The table is built and the physics loaded once, before all three levels. The test needs strictly
// rising pot counts and more than 150 / 4 = 37 pots for the expert.
TEST_F(BotStrengthTest, PotRateRisesWithTheLevel) {
    table.Init(0);
    table.Build();
    Physics::Instance().LoadTable();
    constexpr int kPositions = 150;
    const int beginner = PotCount("Bot Beginner", kPositions);
    const int master = PotCount("Bot Master", kPositions);
    const int expert = PotCount("Bot Expert", kPositions);
    // The printed counts show the actual rates in the test log, beside the pass or fail result.
    std::printf("pots in %d positions: beginner %d, master %d, expert %d\n", kPositions, beginner, master, expert);
    EXPECT_LT(beginner, master);
    EXPECT_LT(master, expert);
    EXPECT_GT(expert, kPositions / 4);
}
