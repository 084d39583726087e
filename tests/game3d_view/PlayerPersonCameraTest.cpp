// The game camera: the aiming camera's clamps for both ball sizes, its re-centring, the free camera's
// view sent to the opponent only when the match allows it, and the opponent's view shown as their cue.
#include "game3d/view/CameraServices.h"
#include "game3d/view/PlayControl.h"
#include "game3d/view/PlayerPersonCamera.h"
#include "gamelink/CameraView.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The aiming clamps scale with the ball radius: the shortest aim distance is 10 radii, 286 for
// 28.6 and 262.5 for 26.25.
constexpr float PoolRadius = 28.6f;
constexpr float SnookerRadius = 26.25f;
constexpr float Pi = 3.14159265f;

// The defaults describe an online match on the local player's turn against a remote opponent, the
// one state in which views are sent. The counters let tests check how often the camera called each
// service.
struct RecordingServices : CameraServices {
    bool online = true, currentRemote = false, otherRemote = true, computerTurn = false, gameOver = false;
    uint32_t currentIndex = 0;
    bool moving = false, pocketed = false;
    gfx::D3DXVECTOR3 cueBall{0.0f, 0.0f, -800.0f};
    float radius = PoolRadius;
    std::vector<std::vector<uint8_t>> sentViews;
    int orientationRequests = 0, cueAimResets = 0, cueMatrices = 0;
    gfx::D3DXMATRIX cueWorld;

    bool IsOnline() const override { return online; }
    bool IsCurrentRemote() const override { return currentRemote; }
    bool IsOtherRemote() const override { return otherRemote; }
    uint32_t CurrentPlayerIndex() const override { return currentIndex; }
    bool IsComputerOnTurn() const override { return computerTurn; }
    bool IsGameOver() const override { return gameOver; }
    bool IsInterfaceModal() const override { return false; }
    bool BallsMoving() const override { return moving; }
    bool IsCueBallPocketed() const override { return pocketed; }
    gfx::D3DXVECTOR3 CueBallPosition() const override { return cueBall; }
    float BallRadius() const override { return radius; }
    bool IsDraggingCueBall() const override { return false; }
    void DragCueBall(double) override {}
    // Each sent view is stored as bytes, so a test can decode the last one with CameraView::Read.
    bool SendCameraView(const std::vector<uint8_t>& bytes) override {
        sentViews.push_back(bytes);
        return true;
    }
    void RequestCueOrientationSend() override { ++orientationRequests; }
    void SetCueWorldMatrix(const gfx::D3DXMATRIX& world) override {
        cueWorld = world;
        ++cueMatrices;
    }
    void ResetCueAim() override { ++cueAimResets; }
};

class PlayerPersonCameraTest : public ::testing::Test {
protected:
    // The aim reset is only requested here; the Frame call applies it, so every test starts at the
    // reset pose.
    void SetUp() override {
        input().Init(DefaultBindingScheme);
        // With no situation the control cannot report rendering, so mouse moves arrive as plain
        // cursor deltas.
        input().SetSituation(nullptr);
        input().MsgProc(nullptr, win::WM_ACTIVATEAPP, 1, 0);
        camera().SetServices(&services);
        camera().Setup(CameraRoom{});
        camera().SetupProjection(800, 600);
        camera().RequestAimReset();
        Frame();
    }
    // Activation releases any button a test left held, and the services pointer is cleared because
    // the camera singleton would otherwise keep pointing at this fixture's member.
    void TearDown() override {
        input().MsgProc(nullptr, win::WM_ACTIVATEAPP, 1, 0);
        camera().SetServices(nullptr);
    }

    static PlayControl& input() { return PlayControl::Instance(); }
    static PlayerPersonCamera& camera() { return PlayerPersonCamera::Instance(); }

    // One frame in which the mouse moved by (dx, dy).
    void Frame(int32_t dx = 0, int32_t dy = 0) {
        win::POINT cursor{};
        win::GetCursorPos(&cursor);
        win::SetCursorPos(cursor.x + dx, cursor.y + dy);
        input().Update(0.02f);
        camera().Update(0.02);
    }
    // Only the button-down message is sent. Tests end the hold by activating the control, which
    // clears all held keys.
    void Hold(win::UINT down) { input().MsgProc(nullptr, down, 0, 0); }
    void Key(uint32_t key, bool down) { input().MsgProc(nullptr, down ? win::WM_KEYDOWN : win::WM_KEYUP, key, 0); }
    // One step is 120 units in the high word of wParam; −20 steps is −2400 and still fits in an
    // int16_t.
    void Wheel(int steps) {
        input().MsgProc(nullptr, win::WM_MOUSEWHEEL,
                        static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(steps * 120))) << 16, 0);
    }

    RecordingServices services;
};

TEST_F(PlayerPersonCameraTest, AimingClampsForBothBallSizes) {
    struct ClampCase {
        const char* name;
        float radius;
        win::UINT button;  // 0: none
        int32_t mouseY;
        int wheel;
        // Expected results: the distance lies between 10 radii and 1740, pitch between 0 and π/2,
        // and the lift is at least 70 and at most the frame bound.
        float distance, pitch, lift;  // expected; negative pitch: the reset's 12 degrees
    } cases[] = {
        {"pool: orbit pulled far out", PoolRadius, win::WM_LBUTTONDOWN, 20000, 0, 1740.0f, -1, 150.0f},
        {"pool: orbit pushed in", PoolRadius, win::WM_LBUTTONDOWN, -20000, 0, 286.0f, -1, 150.0f},
        {"snooker: orbit pulled far out", SnookerRadius, win::WM_LBUTTONDOWN, 20000, 0, 1740.0f, -1, 150.0f},
        {"snooker: orbit pushed in", SnookerRadius, win::WM_LBUTTONDOWN, -20000, 0, 262.5f, -1, 150.0f},
        {"pool: tilted up past level", PoolRadius, win::WM_RBUTTONDOWN, 20000, 0, 1000.0f, 0.0f, 150.0f},
        {"snooker: tilted down past straight down", SnookerRadius, win::WM_RBUTTONDOWN, -20000, 0, 1000.0f, Pi / 2,
         150.0f},
        // g = ((1000 - 286) / 1450)^2 = 0.2425; one step adds 30 g.
        {"pool: one wheel step", PoolRadius, 0, 0, 1, 1000.0f, -1, 150.0f + 30.0f * 0.24246f},
        {"snooker: wheel far down stops at 70", SnookerRadius, 0, 0, -20, 1000.0f, -1, 70.0f},
        // tan(fov / 2) x 1000 / (4 / 3) = 194.2 is the upper bound at this distance.
        {"pool: wheel far up stops at the frame bound", PoolRadius, 0, 0, 40, 1000.0f, -1, 194.19f},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        services.radius = c.radius;
        camera().RequestAimReset();
        // The reset is applied by a frame before the hold, so each case starts at distance 1000, a
        // 12° pitch and a lift of 150.
        Frame();
        ASSERT_TRUE(input().IsActive(ActionAimMode));
        if (c.button)
            Hold(c.button);
        if (c.wheel)
            Wheel(c.wheel);
        for (int frame = 0; frame < 4; ++frame)
            Frame(0, frame == 0 ? c.mouseY : 0);
        EXPECT_NEAR(camera().AimDistance(), c.distance, 0.01f);
        EXPECT_NEAR(camera().AimPitch(), c.pitch < 0 ? 12.0f * Pi / 180.0f : c.pitch, 1e-5f);
        EXPECT_NEAR(camera().AimLift(), c.lift, 0.05f);
        // Activation drops the held button so the next case starts with nothing pressed.
        input().MsgProc(nullptr, win::WM_ACTIVATEAPP, 1, 0);
    }
}

TEST_F(PlayerPersonCameraTest, WheelAtTheShortestDistanceMovesTheLiftBySixMillimetres) {
    Hold(win::WM_LBUTTONDOWN);
    // One large push inward reaches the shortest distance of 286.
    Frame(0, -20000);
    input().MsgProc(nullptr, win::WM_ACTIVATEAPP, 1, 0);
    Frame();
    ASSERT_NEAR(camera().AimDistance(), 286.0f, 0.01f);
    // Lift 150 is above this distance's frame bound (55.5), so the clamp would pull it to 70 at once;
    // start from inside the bounds instead.
    for (int i = 0; i < 10; ++i) {
        Wheel(-1);
        Frame();
    }
    // At the shortest distance g = ((286 − 286) / 1450)² = 0, so 30 g alone would not move the
    // lift. The test expects a step of 6 mm here: 55.52 becomes 61.52.
    ASSERT_NEAR(camera().AimLift(), 55.52f, 0.05f);
    Wheel(1);
    Frame();
    EXPECT_NEAR(camera().AimLift(), 61.52f, 0.05f);
}

TEST_F(PlayerPersonCameraTest, AimingLooksFromTheCueBallTowardsTheTableCentre) {
    struct ResetCase {
        const char* name;
        gfx::D3DXVECTOR3 ball;
        float yaw;
    } cases[] = {
        {"centre towards +z", {0.0f, 0.0f, -800.0f}, 0.0f},
        {"centre towards -z", {0.0f, 0.0f, 800.0f}, Pi},
        {"centre towards -x", {500.0f, 0.0f, 0.0f}, 1.5f * Pi},
        {"centre towards +x", {-500.0f, 0.0f, 0.0f}, 0.5f * Pi},
        {"ball on the centre: along +z", {0.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        services.cueBall = c.ball;
        camera().RequestAimReset();
        int resets = services.cueAimResets;
        Frame();
        // Each applied reset also resets the cue's aim, exactly once.
        EXPECT_EQ(services.cueAimResets, resets + 1);
        EXPECT_NEAR(camera().AimYaw(), c.yaw, 1e-5f);
        EXPECT_FLOAT_EQ(camera().AimDistance(), 1000.0f);
        // The target is 150 mm above the cue ball's centre, 1000 mm in front of the eye.
        EXPECT_NEAR(camera().Target().x, c.ball.x, 0.01f);
        EXPECT_NEAR(camera().Target().y, PoolRadius + 150.0f, 0.01f);
        EXPECT_NEAR(camera().Target().z, c.ball.z, 0.01f);
        EXPECT_TRUE(std::isfinite(camera().Eye().x));
        EXPECT_FLOAT_EQ(camera().HeightOffset(), 200.0f);
    }
}

TEST_F(PlayerPersonCameraTest, AimingHoldsWhileBallsRollOrTheCueBallIsDown) {
    // Each pass blocks aiming in one way only, with the balls rolling or with the cue ball
    // pocketed, and an orbit drag of 400 must leave the eye where it was.
    for (bool rolling : {true, false}) {
        services.moving = rolling;
        services.pocketed = !rolling;
        gfx::D3DXVECTOR3 before = camera().Eye();
        Hold(win::WM_LBUTTONDOWN);
        Frame(0, 400);
        input().MsgProc(nullptr, win::WM_ACTIVATEAPP, 1, 0);
        EXPECT_FLOAT_EQ(camera().Eye().x, before.x);
        EXPECT_FLOAT_EQ(camera().Eye().z, before.z);
    }
}

TEST_F(PlayerPersonCameraTest, ViewGoesToTheOpponentOnlyWhenTheMatchAllowsIt) {
    // A view is sent only when all of these hold: camera mode is on, the game is online, the turn
    // is the local player's, the computer is not playing, no ball moves, the game is not over, and
    // the eye moved. Each row breaks one of these conditions.
    struct SendCase {
        const char* name;
        void (*arrange)(RecordingServices&);
        bool cameraMode;
        bool move;
        bool sent;
    } cases[] = {
        {"own free camera, moved", [](RecordingServices&) {}, true, true, true},
        {"eye did not move", [](RecordingServices&) {}, true, false, false},
        {"practice game (offline)", [](RecordingServices& s) { s.online = false; }, true, true, false},
        {"watched game", [](RecordingServices& s) { s.currentRemote = true; }, true, true, false},
        {"opponent on turn",
         [](RecordingServices& s) {
             s.currentRemote = true;
             s.otherRemote = false;
             s.currentIndex = 1;
         },
         true, true, false},
        {"computer's turn",
         [](RecordingServices& s) {
             s.otherRemote = false;
             s.computerTurn = true;
         },
         true, true, false},
        {"balls rolling", [](RecordingServices& s) { s.moving = true; }, true, true, false},
        {"game over", [](RecordingServices& s) { s.gameOver = true; }, true, true, false},
        {"aiming", [](RecordingServices&) {}, false, true, false},
    };
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning to the existing member keeps the address the camera holds while discarding the
        // previous case's counters and views.
        services = RecordingServices{};
        c.arrange(services);
        input().MsgProc(nullptr, win::WM_ACTIVATEAPP, 1, 0);
        if (c.cameraMode)
            Key(win::VK_TAB, true);
        if (c.move)
            Key(win::VK_UP, true);
        // Past the quarter second in which a shot holds the camera.
        for (int frame = 0; frame < 20; ++frame)
            Frame();
        if (c.sent) {
            ASSERT_FALSE(services.sentViews.empty());
            CameraView view;
            ASSERT_TRUE(view.Read(services.sentViews.back()));
            EXPECT_FLOAT_EQ(view.X, camera().Eye().x);
            EXPECT_FLOAT_EQ(view.Z, camera().Eye().z);
            // Every sent view is paired with one request to send the cue orientation.
            EXPECT_EQ(services.orientationRequests, static_cast<int>(services.sentViews.size()));
        } else {
            EXPECT_TRUE(services.sentViews.empty());
        }
        Key(win::VK_TAB, false);
        Key(win::VK_UP, false);
    }
}

TEST_F(PlayerPersonCameraTest, OpponentsViewStandsTheirCueUprightBesideTheirEye) {
    services.currentRemote = true;
    services.otherRemote = false;
    services.currentIndex = 1;
    gfx::D3DXVECTOR3 eyeBefore = camera().Eye();

    std::vector<uint8_t> payload;
    // The 12-byte payload this writes is the only accepted length; the drop cases cut or extend it
    // by one byte.
    CameraView{3000.0f, 700.0f, -4000.0f}.Write(payload);
    ASSERT_TRUE(camera().ApplyPeerView(payload));
    EXPECT_EQ(services.cueMatrices, 1);
    // The cue stands 28 mm from the peer's eye along the direction (0.6, −0.8), a unit vector: x
    // 3000 + 16.8 and z −4000 − 22.4.
    EXPECT_NEAR(services.cueWorld._41, 3000.0f + 28.0f * 0.6f, 1e-3f);
    EXPECT_NEAR(services.cueWorld._42, 1425.0f, 1e-3f);
    EXPECT_NEAR(services.cueWorld._43, -4000.0f - 28.0f * 0.8f, 1e-3f);
    // The cue's length axis (+z) points up.
    EXPECT_NEAR(services.cueWorld._32, 1.0f, 1e-6f);
    // Applying the opponent's view moves only their cue; the local eye does not move.
    EXPECT_FLOAT_EQ(camera().Eye().x, eyeBefore.x);
    EXPECT_FLOAT_EQ(camera().Eye().z, eyeBefore.z);

    struct DropCase {
        const char* name;
        std::vector<uint8_t> bytes;
        void (*arrange)(RecordingServices&);
    } drops[] = {
        {"11 bytes", std::vector<uint8_t>(payload.begin(), payload.end() - 1), [](RecordingServices&) {}},
        {"13 bytes",
         [&] {
             auto b = payload;
             b.push_back(0);
             return b;
         }(),
         [](RecordingServices&) {}},
        {"game over", payload, [](RecordingServices& s) { s.gameOver = true; }},
        {"offline", payload, [](RecordingServices& s) { s.online = false; }},
        {"own turn", payload, [](RecordingServices& s) { s.currentRemote = false; }},
    };
    // Every rejection must happen before a cue matrix is set. The rows cover wrong lengths, a
    // finished game, an offline game and a turn that is the local player's.
    for (const DropCase& d : drops) {
        SCOPED_TRACE(d.name);
        RecordingServices fresh;
        fresh.currentRemote = true;
        fresh.otherRemote = false;
        d.arrange(fresh);
        camera().SetServices(&fresh);
        EXPECT_FALSE(camera().ApplyPeerView(d.bytes));
        EXPECT_EQ(fresh.cueMatrices, 0);
    }
    // The camera is pointed back at the fixture's services, since each loop's local services
    // object is gone.
    camera().SetServices(&services);
}

}  // namespace

namespace {

// The corners, ordered around the rectangle, of an outline centred on the origin with half-sizes
// halfX and halfZ.
PlanOutline Square(float halfX, float halfZ) {
    return {{-halfX, -halfZ}, {halfX, -halfZ}, {halfX, halfZ}, {-halfX, halfZ}};
}

// The rail reaches 800 in x and 1400 in z, the podium 4000 and the room wall 5500; only the radius
// at which the first eye is placed varies.
CameraRoom SquareRoom(float roomRadius) {
    CameraRoom room;
    room.roomRadius = roomRadius;
    room.railOutline = Square(800.0f, 1400.0f);
    room.podiumOutline = Square(4000.0f, 4000.0f);
    room.roomOutline = Square(5500.0f, 5500.0f);
    return room;
}

TEST_F(PlayerPersonCameraTest, SetupPlacesTheFirstEyeOffTheTableAndInsideTheRoom) {
    struct SetupCase {
        const char* name;
        float roomRadius;
        float eyeZ;
        bool onPodium;
    } cases[] = {
        {"first eye inside the table body: 1 mm outside its rail", 1000.0f, 1401.0f, true},
        {"first eye outside the room: 1 mm inside the inset wall", 7000.0f, 5499.0f, false},
        {"first eye on the podium floor", 3000.0f, 3000.0f, true},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(camera().Setup(SquareRoom(c.roomRadius)));
        EXPECT_FLOAT_EQ(camera().MinEyeHeight(), 52.0f);
        EXPECT_FLOAT_EQ(camera().MaxEyeHeight(), 770.0f);
        EXPECT_NEAR(camera().Eye().x, 0.0f, 1e-3f);
        EXPECT_NEAR(camera().Eye().z, c.eyeZ, 1e-2f);
        EXPECT_EQ(camera().IsOnPodium(), c.onPodium);
        EXPECT_NEAR(camera().Yaw(), 3.14159265f, 1e-5f) << "looks towards the table centre";
    }
}

TEST_F(PlayerPersonCameraTest, WallLookAheadPushesTheEyeBackTowardsTheTable) {
    ASSERT_TRUE(camera().Setup(SquareRoom(7000.0f)));
    ASSERT_FALSE(camera().IsOnPodium());
    struct WallCase {
        const char* name;
        gfx::D3DXVECTOR3 eye, heading;
        float z;
    } cases[] = {
        {"heading to the table: no push", {0, 500, 3000}, {0, 0, -1}, 3000.0f},
        {"far from the wall: no push", {0, 500, 3500}, {0, 0, 1}, 3500.0f},
        // 400 mm inside the 1900 mm band, k = 0.5.
        {"sideways within the band", {0, 500, 4000}, {1, 0, 0}, 3800.0f},
        // Put 1 mm inside, then pushed by 1899 x 1.5.
        {"outside the room heading out", {0, 500, 7000}, {0, 0, 1}, 5499.0f - 1899.0f * 1.5f},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::D3DXVECTOR3 eye = c.eye;
        // ConstrainEye moves the eye only in the horizontal plane; x and the height of 500 are
        // expected unchanged.
        camera().ConstrainEye(eye, c.heading);
        EXPECT_NEAR(eye.x, 0.0f, 1e-3f);
        EXPECT_NEAR(eye.z, c.z, 1e-2f);
        EXPECT_FLOAT_EQ(eye.y, 500.0f);
    }
}

TEST_F(PlayerPersonCameraTest, FreeCameraLookClampsPitchAndWheelClampsHeight) {
    ASSERT_TRUE(camera().Setup(SquareRoom(3000.0f)));
    Key(win::VK_TAB, true);
    // Moving the mouse down looks down: a huge positive delta clamps pitch at π/2, and the larger
    // move back clamps it at −π/2.
    Frame(0, 100000);
    EXPECT_FLOAT_EQ(camera().Pitch(), 3.14159265f / 2.0f);
    Frame(0, -400000);
    EXPECT_FLOAT_EQ(camera().Pitch(), -3.14159265f / 2.0f);
    // 100 steps down would take the height far below 52; the move is clamped at 52, and the
    // podium's offset of up to 200 can then lift it.
    Wheel(-100);
    Frame();
    // The clamp acts on the move; the podium step of the same frame then lifts the eye.
    EXPECT_GE(camera().Eye().y, 52.0f);
    EXPECT_LE(camera().Eye().y, 52.0f + 200.0f);
    Key(win::VK_TAB, false);
}

}  // namespace
