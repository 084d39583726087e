// The intro flights: their lengths in frame time, their first and last poses, the wall appearing at
// its time, a held key holding the end, the first turn at the end, and the game camera following.
#include "engine3d/render/IRenderObject.h"
#include "game3d/view/Cinematograph.h"
#include "game3d/view/PlayerPersonCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A render object that draws nothing; the tests only read its enabled flag, which the track sets
// from its flag keys.
struct WallItem : IRenderObject {
    void Render() override {}
};

// Seconds per update. The loops count frames, so frames × Frame gives the played length; a 5.0 s
// track ends after about 500 of them.
constexpr double Frame = 0.01;

// One intro variant: its inputs to StartIntro, the expected track length and the time the wall is
// shown, and the pose the flight ends on.
struct TrackCase {
    const char* name;
    uint32_t currentPlayer;
    bool watched;
    uint32_t tableKind;
    float duration;
    float wallTime;
    gfx::D3DXVECTOR3 endEye;
    float endYaw, endPitch;
};

// Inverting the view matrix gives the camera's world matrix; its translation row (_41, _42, _43)
// is the eye position.
gfx::D3DXVECTOR3 EyeOf(const gfx::D3DXMATRIX& view) {
    gfx::D3DXMATRIX world;
    gfx::D3DXMatrixInverse(&world, nullptr, &view);
    return {world._41, world._42, world._43};
}

// The rows named A play 5.0 s and show the wall at 3.5 s; the rows named B play 5.2 s and show it
// at 3.25 s. End eyes differ in x between table kind 1 (787.x) and table kind 2 (838.2), and A's
// end z also differs by table kind.
const TrackCase Cases[] = {
    {"A, pool", 0, false, 1, 5.0f, 3.5f, {787.4f, 386.5f, 3035.5f}, 3.1415f, 0.209f},
    {"A, snooker", 0, false, 2, 5.0f, 3.5f, {838.2f, 386.5f, 3500.0f}, 3.1415f, 0.209f},
    {"B, pool: player B breaks", 1, false, 1, 5.2f, 3.25f, {787.5f, 770.0f, -1700.0f}, 0.0f, 0.2f},
    {"B, snooker: watched, player A breaks", 0, true, 2, 5.2f, 3.25f, {838.2f, 770.0f, -1700.0f}, 0.0f, 0.2f},
    {"B: watched, player B breaks", 1, true, 1, 5.2f, 3.25f, {787.5f, 770.0f, -1700.0f}, 0.0f, 0.2f},
};

class CinematographTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Cinematograph calls this when a flight ends; counting the calls lets each case check
        // that exactly one turn starts, and only at the end.
        intro().SetTurnStarter([this] { ++turnsStarted; });
    }
    // The Cinematograph is a singleton that outlives the fixture, so a flight still playing is run
    // out in 1 s steps with the key released. The callback, which captures this fixture, is then
    // dropped.
    void TearDown() override {
        // Leave no flight playing and no pointer to this fixture's wall behind.
        while (intro().IsPlaying())
            intro().Update(1.0, false);
        intro().SetTurnStarter(nullptr);
    }
    static Cinematograph& intro() { return Cinematograph::Instance(); }

    // The track keeps its items for the process's life, as the room's do.
    static WallItem& Wall() {
        // A static local, so the single wall outlives every fixture, as the track's item list
        // requires.
        static WallItem wall;
        // The comma expression makes AddItem run only on the first call, during the static's
        // initialisation, so later fixtures do not add the same wall again.
        static bool added = (intro().Track().AddItem(&wall), true);
        (void)added;
        return wall;
    }

    WallItem& wall = Wall();
    int turnsStarted = 0;
};

TEST_F(CinematographTest, TracksPlayTheirLengthAndShowTheWallHalfwayBetweenKeys) {
    for (const TrackCase& c : Cases) {
        SCOPED_TRACE(c.name);
        turnsStarted = 0;
        ASSERT_TRUE(intro().StartIntro(c.currentPlayer, c.watched, c.tableKind));
        EXPECT_FLOAT_EQ(intro().Track().Duration(), c.duration);
        intro().Update(0.0, false);
        gfx::D3DXMATRIX view;
        ASSERT_TRUE(intro().GetView(&view));
        gfx::D3DXVECTOR3 start = EyeOf(view);
        EXPECT_NEAR(start.x, -1326.1453f, 0.05f);
        EXPECT_NEAR(start.z, 15852.525f, 0.05f);
        EXPECT_FALSE(wall.IsEnabled());

        // The 1000-frame cap ends the loop even if the flight never stops; 1000 frames is 10 s,
        // about twice the longest track.
        int frames = 0;
        double shownAt = -1.0;
        while (intro().IsPlaying() && frames < 1000) {
            intro().Update(Frame, false);
            ++frames;
            // Only the first frame in which the wall is enabled is recorded, as the track time
            // after that frame's update.
            if (shownAt < 0 && wall.IsEnabled())
                shownAt = intro().Track().Time();
            if (intro().IsPlaying()) {
                EXPECT_EQ(turnsStarted, 0);
            }
        }
        // The frame whose time passes the duration ends it.
        EXPECT_NEAR(frames * Frame, c.duration, 1.5 * Frame);
        EXPECT_EQ(turnsStarted, 1);
        EXPECT_NEAR(shownAt, c.wallTime, 1.5 * Frame);
        EXPECT_TRUE(wall.IsEnabled());
        // Once the flight has ended there is no view to give, and nullptr is accepted in that
        // state.
        EXPECT_FALSE(intro().GetView(nullptr));
    }
}

TEST_F(CinematographTest, HeldKeyHoldsTheEndPoseUntilReleased) {
    for (const TrackCase& c : Cases) {
        SCOPED_TRACE(c.name);
        turnsStarted = 0;
        intro().StartIntro(c.currentPlayer, c.watched, c.tableKind);
        // Fifty held frames cover only 0.5 s of a track of at least 5 s, yet the wall must be
        // shown and the eye must be at the end pose. A held key brings the flight to its end and
        // keeps it playing there.
        for (int frame = 0; frame < 50; ++frame)
            intro().Update(Frame, true);
        ASSERT_TRUE(intro().IsPlaying());
        EXPECT_EQ(turnsStarted, 0);
        EXPECT_TRUE(wall.IsEnabled());
        gfx::D3DXMATRIX view;
        ASSERT_TRUE(intro().GetView(&view));
        gfx::D3DXVECTOR3 end = EyeOf(view);
        EXPECT_NEAR(end.x, c.endEye.x, 0.05f);
        EXPECT_NEAR(end.y, c.endEye.y, 0.05f);
        EXPECT_NEAR(end.z, c.endEye.z, 0.05f);

        // The game camera takes the flight's pose with the podium's height offset.
        PlayerPersonCamera& camera = PlayerPersonCamera::Instance();
        camera.Update(Frame);
        EXPECT_NEAR(camera.Eye().x, c.endEye.x, 0.05f);
        EXPECT_NEAR(camera.Eye().z, c.endEye.z, 0.05f);
        // std::remainder wraps the yaw difference into [−π, π], so yaws of π and −π, or 0 and 2π,
        // compare as equal.
        EXPECT_NEAR(std::remainder(camera.Yaw() - c.endYaw, 2.0f * 3.14159265f), 0.0f, 1e-4f);
        EXPECT_NEAR(camera.Pitch(), c.endPitch, 1e-4f);
        EXPECT_FLOAT_EQ(camera.HeightOffset(), 200.0f);

        // One frame with the key released ends the held flight and starts the turn.
        intro().Update(Frame, false);
        EXPECT_FALSE(intro().IsPlaying());
        EXPECT_EQ(turnsStarted, 1);
    }
}

TEST_F(CinematographTest, KeyListsSampleLinearlyAndFlagsAtHalfway) {
    std::vector<Vec3Key> keys;
    gfx::D3DXVECTOR3 out{9.0f, 9.0f, 9.0f};
    // With no keys there is nothing to sample: Get reports failure and leaves out unchanged at 9.
    EXPECT_FALSE(CameraTrack::Get(keys, 1.0f, out));
    EXPECT_FLOAT_EQ(out.x, 9.0f);
    // Two keys share t = 2. Before that time, values are interpolated from 0 to 10, so t = 0.5
    // gives 2.5. At t = 2 the later key's 50 wins, and t = 3 lies halfway between 50 and 60,
    // giving 55.
    keys = {{0.0f, {0.0f, 0.0f, 0.0f}},
            {2.0f, {10.0f, 20.0f, -4.0f}},
            {2.0f, {50.0f, 0.0f, 0.0f}},
            {4.0f, {60.0f, 0.0f, 0.0f}}};
    struct Sample {
        float t, x;
    } samples[] = {{0.0f, 0.0f}, {0.5f, 2.5f}, {1.0f, 5.0f}, {2.0f, 50.0f}, {3.0f, 55.0f}, {4.0f, 60.0f}};
    for (const Sample& s : samples) {
        ASSERT_TRUE(CameraTrack::Get(keys, s.t, out));
        EXPECT_FLOAT_EQ(out.x, s.x) << "t " << s.t;
    }

    // A flag changes halfway between the key that holds the old value and the key with the new
    // one: (3 + 4) / 2 = 3.5. So 3.49 is still off, and t = 5 past the last key keeps the last
    // value.
    std::vector<FlagKey> flags = {{0.0f, 0}, {3.0f, 0}, {4.0f, 1}};
    bool visible = false;
    // The last sample goes back to t = 0, so a result cannot come from the previous call's state.
    for (auto [t, expected] : {std::pair{3.49f, false}, {3.5f, true}, {5.0f, true}, {0.0f, false}}) {
        ASSERT_TRUE(CameraTrack::Get(flags, t, visible));
        EXPECT_EQ(visible, expected) << "t " << t;
    }
}

}  // namespace
