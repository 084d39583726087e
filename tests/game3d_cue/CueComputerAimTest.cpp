/*
 * Checks CueComputerAim::Aim, which on each call takes the bot's planned shot, poses the cue
 * behind the cue ball, raises it by the clearance lift, and reports that lift back to the bot.
 * With a non-zero speed and the tip at the ball, the expectations show it asks the host to stop
 * the clock. If the clock stops, it hands the shot over with speed, direction and tip, and resets
 * the aim. If no shot results, it resumes the clock. The fixture's fakes record each of these
 * calls so every path can be counted.
 */
#include "game3d/cue/CueComputerAim.h"

#include "engine3d/scene/TableGeometry.h"
#include "game3d/cue/BotOpponent.h"
#include "game3d/cue/CueClearance.h"
#include "FakeCueHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Bot that always plans the same flat shot from its fields and records every lift it is told.
class PlanBot : public BotOpponent {
public:
    void GetShot(double, Point2D& direction, float& elevation, float& tipGap, float& speed) override {
        direction = Direction;
        elevation = 0.0f;
        tipGap = TipGap;
        speed = Speed;
    }
    void OnCueLifted(float lift) override { Lifts.push_back(lift); }

    Point2D Direction{0.6, 0.8};
    float TipGap = 20.0f;
    float Speed = 0.0f;
    std::vector<float> Lifts;
};

class RecordingHost : public FakeCueHost {};

class CueComputerAimTest : public ::testing::Test {
protected:
    // The cue ball sits at the table centre at height R and is the only ball in the host's list.
    void SetUp() override {
        TableGeometry& table = TableGeometry::Instance();
        table.Init(1);
        table.Build();
        clearance.Build();
        R = float(table.BallRadius);
        host.Centre = {float(table.Centre.X), R, float(table.Centre.Y)};
        host.Balls = {{host.Centre.x, host.Centre.z, false}};
    }

    bool Aim() { return CueComputerAim::Aim(0.02, bot, clearance, host, R, world); }

    CueClearance clearance;
    PlanBot bot;
    RecordingHost host;
    gfx::D3DXMATRIX world;
    float R = 0.0f;
};

// With a speed of 0 no frame strikes, even over 500 frames, so neither a shot nor an aim reset
// occurs.
TEST_F(CueComputerAimTest, NoSpeedNeverStrikes) {
    for (int frame = 0; frame < 500; ++frame)
        EXPECT_FALSE(Aim());
    EXPECT_EQ(host.Shots, 0);
    EXPECT_EQ(host.AimResets, 0);
    // The pose stands behind the ball, against the plan, with the tip 20 mm from its surface.
    EXPECT_NEAR(world._41, host.Centre.x - 0.6f * (R + 20.0f), 1e-3);
    EXPECT_NEAR(world._43, host.Centre.z - 0.8f * (R + 20.0f), 1e-3);
    // A flat cue of 1450 mm from the centre reaches over the side rail: lifted, and the bot told each frame.
    ASSERT_EQ(bot.Lifts.size(), 500u);
    EXPECT_GT(bot.Lifts.back(), 0.0f);
    // The pose's height is R plus the last lift, so the lift raises the cue straight up.
    EXPECT_NEAR(world._42, R + bot.Lifts.back(), 1e-3);
}

TEST_F(CueComputerAimTest, StrikeHandsTheShotToTheBallSet) {
    struct Case {
        const char* name;
        bool clockStops, shotMade;
        int shots, resets, resumes;
        bool result;
    };
    // A strike without a shot hands the stopped clock back, so the turn goes on.
    const Case cases[] = {
        {"shot made", true, true, 1, 1, 0, true},
        {"clock refuses", false, true, 0, 0, 0, false},
        {"strike without a shot", true, false, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        // A fresh host per case clears the counters. Speed 3000 with a tip gap of 0 puts the tip
        // on the ball in the first frame.
        host = RecordingHost();
        host.Centre = {500.0f, R, 900.0f};
        host.ClockStops = c.clockStops;
        host.ShotMade = c.shotMade;
        bot.Speed = 3000.0f;
        bot.TipGap = 0.0f;
        EXPECT_EQ(Aim(), c.result) << c.name;
        EXPECT_EQ(host.Shots, c.shots) << c.name;
        EXPECT_EQ(host.AimResets, c.resets) << c.name;
        EXPECT_EQ(host.Resumes, c.resumes) << c.name;
        if (c.shots == 0)
            continue;
        EXPECT_EQ(host.Speed, 3000.0f) << c.name;
        EXPECT_NEAR(host.Direction.x, 0.6f, 1e-5) << c.name;
        EXPECT_NEAR(host.Direction.z, 0.8f, 1e-5) << c.name;
        // At the strike the tip handed over lies on the ball's surface, R from the centre.
        EXPECT_NEAR(std::hypot(host.Tip.x - 500.0f, host.Tip.z - 900.0f), R, 1e-3) << c.name;
    }
}

TEST_F(CueComputerAimTest, BallBehindTheCueBallLiftsTheCueAndTellsTheBot) {
    bot.Direction = {0.0, 1.0};
    Aim();
    // The first call, along +z, gives the lift needed for the table alone.
    const float overTable = bot.Lifts.empty() ? 0.0f : bot.Lifts.back();
    // A ball 300 behind the cue ball on the cue's line must raise the lift above that.
    host.Balls.push_back({host.Centre.x, host.Centre.z - 300.0f, false});
    Aim();
    ASSERT_FALSE(bot.Lifts.empty());
    EXPECT_GT(bot.Lifts.back(), overTable);
    EXPECT_NEAR(world._42, R + bot.Lifts.back(), 1e-3);
}

}  // namespace
