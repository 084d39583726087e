// The cue's frame update with a recording host: who moves it and when it shows, the indicators'
// values, the stroke and strike through the ball set, and the poses sent to and received from the opponent.
#include "game3d/cue/Cue.h"

#include "FakeCueHost.h"
#include "engine3d/render/RenderItem.h"
#include "engine3d/render/SceneController.h"
#include "engine3d/scene/TableGeometry.h"
#include "game3d/cue/BotOpponent.h"
#include "game3d/cue/CueOrientation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr float Degree = 3.14159265358979323846f / 180.0f;

class SteadyBot : public BotOpponent {
public:
    void GetShot(double, Point2D& direction, float& elevation, float& tipGap, float& speed) override {
        direction = {0.0, 1.0};
        elevation = 0.0f;
        tipGap = 10.0f;
        speed = Speed;
    }
    void OnCueLifted(float) override {}
    float Speed = 0.0f;
};

class CueTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableGeometry& table = TableGeometry::Instance();
        table.Init(1);
        table.Build();
        R = float(table.BallRadius);
        cue.Reset();
        cue.BuildClearanceGeometry();
        cue.SetHost(&host);
        item = SceneController::Instance().CreateRenderItem(nullptr, "");
        cue.SetRenderItem(item);
        // The cue ball a little up the table from the centre; the camera behind it, 12 degrees down.
        host.Centre = {float(table.Centre.X), R, float(table.Centre.Y) + 200.0f};
        host.Balls = {{host.Centre.x, host.Centre.z, false}};
        host.Input.AimMode = true;
        host.Camera.AimPitch = 12.0f * Degree;
        host.Camera.Pitch = 12.0f * Degree;
        AimCameraAt(host.Centre, 12.0f * Degree, 900.0f);
    }

    void TearDown() override {
        cue.SetHost(nullptr);
        cue.Reset();
        SceneController::Instance().Release();
    }

    // The camera looking along +z down at the point from distance away, pitched down by pitch.
    void AimCameraAt(const gfx::D3DXVECTOR3& at, float pitch, float distance) {
        const gfx::D3DXVECTOR3 eye(at.x, at.y + distance * std::sin(pitch), at.z - distance * std::cos(pitch));
        const gfx::D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
        gfx::D3DXMATRIX view;
        gfx::D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        gfx::D3DXMatrixInverse(&host.Camera.World, nullptr, &view);
        host.Camera.Eye = eye;
    }

    Cue& cue = Cue::Instance();
    SteadyBot bot;
    FakeCueHost host;
    RenderItem* item = nullptr;
    float R = 0.0f;
};

TEST_F(CueTest, ShowsOnlyWhenSomeoneAims) {
    struct Case {
        const char* name;
        bool FakeCueHost::*flag;
        bool aimMode, drag, visible;
    };
    const Case cases[] = {
        {"aiming", nullptr, true, false, true},
        {"intro plays", &FakeCueHost::IntroPlaying, true, false, false},
        {"window open", &FakeCueHost::Modal, true, false, false},
        {"balls move", &FakeCueHost::BallsMoving, true, false, false},
        {"cue ball pocketed", &FakeCueHost::CueBallPocketed, true, false, false},
        {"game over", &FakeCueHost::GameOver, true, false, false},
        {"not in aim mode", nullptr, false, false, false},
        {"dragging the cue ball", nullptr, true, true, false},
        {"computer on turn", &FakeCueHost::ComputerOnTurn, false, false, true},
    };
    host.Bot = &bot;
    for (const Case& c : cases) {
        host.IntroPlaying = host.Modal = host.BallsMoving = host.CueBallPocketed = host.GameOver = false;
        host.ComputerOnTurn = false;
        if (c.flag)
            host.*c.flag = true;
        host.Input.AimMode = c.aimMode;
        host.Input.DragCueBall = c.drag;
        item->SetEnabled(!c.visible);
        cue.Update(0.02);
        EXPECT_EQ(item->IsEnabled(), c.visible) << c.name;
    }
}

TEST_F(CueTest, RemoteTurnKeepsTheCueUntilAPoseArrives) {
    host.RemoteOnTurn = true;
    item->SetEnabled(false);
    cue.Update(0.02);
    EXPECT_FALSE(item->IsEnabled());

    gfx::D3DXMATRIX pose;
    gfx::D3DXMatrixRotationY(&pose, 0.5f);
    pose._41 = 800.0f, pose._42 = 30.0f, pose._43 = 1200.0f;
    std::vector<uint8_t> bytes = CueOrientation::Write(pose);
    for (size_t size : {size_t(0), size_t(27), size_t(29)}) {
        std::vector<uint8_t> wrong(size, 0);
        EXPECT_FALSE(cue.SetRemoteOrientation(wrong)) << size;
    }
    EXPECT_EQ(item->GetWorldMatrix()._41, 0.0f);
    ASSERT_TRUE(cue.SetRemoteOrientation(bytes));
    cue.Update(0.02);
    EXPECT_TRUE(item->IsEnabled());
    EXPECT_NEAR(item->GetWorldMatrix()._11, std::cos(0.5f), 1e-5);
    EXPECT_EQ(item->GetWorldMatrix()._43, 1200.0f);
    // Its shadow was built from the received pose, once.
    ASSERT_EQ(cue.Shadow().Lines().Lines.size(), 6u);
    EXPECT_NEAR(cue.Shadow().Lines().TipSpread, 1.0f + 30.0f / 1451.0f, 1e-5);
    EXPECT_TRUE(host.Sent.empty());
}

TEST_F(CueTest, HitPointIsScaledBackOntoTheBall) {
    host.Input.CueAdjustMode = host.Input.HitPoint = true;
    host.Camera.SmoothedMouseX = R;
    host.Camera.SmoothedMouseY = -R;
    cue.Update(0.02);
    float x = 0.0f, y = 0.0f;
    cue.GetHitPoint(x, y);
    EXPECT_NEAR(x, R / std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(y, R / std::sqrt(2.0f), 1e-4);
}

TEST_F(CueTest, ElevationStaysWithinTheAimingPitch) {
    host.Input.CueAdjustMode = host.Input.CueElevation = true;
    // From -7 degrees: up to 0 is clamped to -0.24, down to -20 to -10.8.
    host.Camera.PitchRate = -7.0f * Degree;
    cue.Update(0.02);
    EXPECT_NEAR(cue.GetElevation() / Degree, -0.24f, 1e-4);
    EXPECT_NEAR(cue.GetCueAngle() / Degree, 12.0f - 0.24f, 1e-4);
    host.Camera.PitchRate = 19.76f * Degree;
    cue.Update(0.02);
    EXPECT_NEAR(cue.GetElevation() / Degree, -10.8f, 1e-4);
}

TEST_F(CueTest, StrokeSpeedFollowsTheMouse) {
    cue.Update(0.02);
    EXPECT_EQ(cue.GetTipGap(), 15.0f);
    EXPECT_EQ(cue.GetStrokeSpeed(), 0.0f);

    // Draw the tip back to 200 mm, then push 10 px in 20 ms: halfway from 0 to 500 mm/s.
    host.Input.Stroke = true;
    host.Input.MouseY = 185.0f;
    cue.Update(0.02);
    EXPECT_EQ(cue.GetTipGap(), 200.0f);
    EXPECT_EQ(cue.GetStrokeSpeed(), 0.0f);
    host.Input.MouseY = -10.0f;
    cue.Update(0.02);
    EXPECT_NEAR(cue.GetStrokeSpeed(), 250.0f, 1e-3);

    // The frame after a timer reset has no elapsed time: the tip moves, the speed stays finite.
    cue.Update(0.0);
    EXPECT_EQ(cue.GetTipGap(), 180.0f);
    EXPECT_TRUE(std::isfinite(cue.GetStrokeSpeed()));
    EXPECT_NEAR(cue.GetStrokeSpeed(), 250.0f, 1e-3);

    // Letting go of the stroke puts the tip back to rest.
    host.Input.Stroke = false;
    cue.Update(0.02);
    EXPECT_EQ(cue.GetTipGap(), 15.0f);
    EXPECT_EQ(cue.GetStrokeSpeed(), 0.0f);
    EXPECT_EQ(host.Shots, 0);
}

TEST_F(CueTest, PushingThroughTheBallStrikes) {
    struct Case {
        const char* name;
        bool clockStops, shotMade;
        int shots, resumes, aimResets;
    };
    const Case cases[] = {
        {"shot made", true, true, 1, 0, 1},
        {"no shot: the clock runs again", true, false, 1, 1, 1},
        {"clock refuses", false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        cue.ResetAim();
        host.Shots = host.Resumes = host.AimResets = 0;
        host.ClockStops = c.clockStops;
        host.ShotMade = c.shotMade;
        host.Input.Stroke = true;
        host.Input.MouseY = 100.0f;
        cue.Update(0.02);
        host.Input.MouseY = -60.0f;
        cue.Update(0.02);
        host.Input.MouseY = -60.0f;
        cue.Update(0.02);
        ASSERT_LT(cue.GetTipGap(), 0.0f) << c.name;
        EXPECT_EQ(host.Shots, c.shots) << c.name;
        EXPECT_EQ(host.Resumes, c.resumes) << c.name;
        EXPECT_EQ(host.AimResets, c.aimResets) << c.name;
        // The speed is spent whether or not the clock let the strike go.
        EXPECT_EQ(cue.GetStrokeSpeed(), 0.0f) << c.name;
        if (c.shots == 0)
            continue;
        EXPECT_GT(host.Speed, 0.0f) << c.name;
        // The tip sits on the sphere of R + 7 round the cue ball's centre and the cue points at the ball.
        const gfx::D3DXVECTOR3 v = host.Tip - host.Centre;
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), R + 7.0f, 1e-2) << c.name;
        EXPECT_GT(host.Direction.z, 0.9f) << c.name;
    }
}

TEST_F(CueTest, UnchangedPoseIsNotSentUntilTheCameraSentItsView) {
    host.Online = true;
    cue.Update(0.02);
    ASSERT_EQ(host.Sent.size(), 1u);
    gfx::D3DXMATRIX decoded;
    ASSERT_TRUE(CueOrientation::Read(host.Sent[0].data(), host.Sent[0].size(), decoded));
    EXPECT_NEAR(decoded._41, item->GetWorldMatrix()._41, 1e-3);
    EXPECT_NEAR(decoded._43, item->GetWorldMatrix()._43, 1e-3);
    cue.Update(0.02);
    cue.Update(0.02);
    EXPECT_EQ(host.Sent.size(), 1u);
    cue.RequestOrientationSend();
    cue.Update(0.02);
    EXPECT_EQ(host.Sent.size(), 2u);
    cue.Update(0.02);
    EXPECT_EQ(host.Sent.size(), 2u);
    // Offline the pose is shown but never sent.
    host.Online = false;
    host.Input.CueAdjustMode = host.Input.HitPoint = true;
    host.Camera.SmoothedMouseX = 3.0f;
    cue.Update(0.02);
    EXPECT_EQ(host.Sent.size(), 2u);
}

TEST_F(CueTest, PlayerPoseLiesAlongTheLineOfSight) {
    cue.Update(0.02);
    const gfx::D3DXMATRIX& world = item->GetWorldMatrix();
    // The tip rests 15 mm from the ball's surface, behind it, the cue pitched 7 degrees flatter than the camera.
    const gfx::D3DXVECTOR3 tip(world._41, world._42, world._43);
    const gfx::D3DXVECTOR3 v = tip - host.Centre;
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), R + 15.0f, 1e-2);
    EXPECT_LT(tip.z, host.Centre.z);
    EXPECT_NEAR(std::asin(-world._32) / Degree, 5.0f, 1e-3);
    // The shadow follows the pose.
    ASSERT_EQ(cue.Shadow().Lines().Lines.size(), 6u);
    EXPECT_NEAR(cue.Shadow().Lines().Lines[0].TipEnd.Y, tip.z + 0.01 * (tip.z - TableGeometry::Instance().Centre.Y),
                0.1);
}

TEST_F(CueTest, ComputerStrikesOnlyWithASpeed) {
    host.Bot = &bot;
    host.ComputerOnTurn = true;
    host.Online = true;
    for (int frame = 0; frame < 200; ++frame)
        cue.Update(0.02);
    EXPECT_EQ(host.Shots, 0);
    // The still plan sends its pose once.
    EXPECT_EQ(host.Sent.size(), 1u);
    EXPECT_NEAR(item->GetWorldMatrix()._43, host.Centre.z - (R + 10.0f), 1e-3);
    bot.Speed = 2500.0f;
    cue.Update(0.02);
    EXPECT_EQ(host.Shots, 1);
    EXPECT_EQ(host.Speed, 2500.0f);
    EXPECT_EQ(host.AimResets, 1);
}

TEST_F(CueTest, IndicatorValues) {
    cue.ResetAim();
    EXPECT_EQ(host.Indicators, (std::vector<uint32_t>{3, 5}));
    EXPECT_FLOAT_EQ(cue.GetStrokeScale(), 0.8f / 3.8f);
    cue.SetStrokeScale(1.0f);
    EXPECT_FLOAT_EQ(cue.GetStrokeScale(), 1.0f);
    EXPECT_NEAR(cue.GetCueAngle() / Degree, 12.0f - 7.0f, 1e-4);
}

TEST_F(CueTest, CameraPoseShowsTheCueWithoutItsShadow) {
    gfx::D3DXMATRIX upright;
    gfx::D3DXMatrixRotationX(&upright, -1.5f);
    item->SetEnabled(false);
    cue.SetWorldMatrix(upright);
    EXPECT_TRUE(item->IsEnabled());
    EXPECT_FALSE(std::memcmp(&item->GetWorldMatrix(), &upright, sizeof upright));
}

}  // namespace
