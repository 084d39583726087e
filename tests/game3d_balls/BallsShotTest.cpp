// The shot: the strike maths, the playback of a recorded shot frame by frame, a received track played
// on the other side, the motion model's rolling deceleration, the frame-time smoothing, pocket drops,
// and the guarded cases (a strike that makes no shot, balls that spin without moving).
#include "BallsFixture.h"

#include "engine3d/render/RenderGroup.h"
#include "engine3d/render/RenderItem.h"
#include "engine3d/resources/CacheStorage.h"
#include "engine3d/resources/IResourceBase.h"
#include "gamelink/CueBallPosition.h"
#include "game3d/link/ShotTrack.h"
#include "game3d/sound/SoundRecorder.h"

namespace {

using gfx::D3DXVECTOR3;

class ShotTest : public BallsFixture {
protected:
    // The cue ball alone at the head spot, at rest.
    void CueBallAlone(uint32_t kind = 0) {
        StartGame(kind);
        LoneCueBall();
    }

    // Every state is reset to default and pocketed; the comma operator keeps both in the loop
    // body. Then ball 0 alone returns to play at the head spot, with Position and DisplayPosition
    // equal.
    void LoneCueBall() {
        for (BallState& ball : balls.BallStates())
            ball = BallState{}, ball.Pocketed = 1;
        BallState& cue = balls.BallStates()[0];
        cue.Pocketed = 0;
        cue.Position = cue.DisplayPosition = TableGeometry::Instance().HeadSpot;
    }

    // The cue ball's drawn centre in world coordinates: table X, the radius as height, table Y as
    // z.
    D3DXVECTOR3 CueCentre() const {
        const BallState& cue = balls.BallStates()[0];
        return {float(cue.DisplayPosition.X), float(TableGeometry::Instance().BallRadius),
                float(cue.DisplayPosition.Y)};
    }

    // Plays back with the given frame times in turn until the last keyframe is reached; checks after
    // every frame that each step's sounds leave the recorder when, and only when, its keyframe is passed.
    int PlayToLastKeyframe(const std::vector<double>& frameTimes, bool checkSounds) {
        // Playback removes keyframes as it passes them, so the loop runs until one remains. The
        // 100000-frame cap ends a playback that never finishes. Frame times repeat in turn through
        // the modulo. The recorder must hold exactly one sound frame per keyframe still ahead.
        int frames = 0;
        for (; balls.Keyframes().size() > 1 && frames < 100000; ++frames) {
            balls.Update(frameTimes[size_t(frames) % frameTimes.size()]);
            if (checkSounds) {
                EXPECT_EQ(SoundRecorder::Instance().FrameCount(), balls.Keyframes().size() - 1);
            }
            for (const BallState& ball : balls.BallStates()) {
                EXPECT_TRUE(std::isfinite(ball.DisplayPosition.X) && std::isfinite(ball.DisplayPosition.Y));
            }
        }
        return frames;
    }

    // Plays on past the last keyframe until the balls report no motion, with the same frame cap.
    void PlayToEnd(double frameTime) {
        for (int frames = 0; balls.IsMoving() && frames < 100000; ++frames)
            balls.Update(frameTime);
    }
};

struct StrikeCase {
    const char* name;
    D3DXVECTOR3 offset;  // contact point from the ball centre, mm
    D3DXVECTOR3 direction;  // cue, butt to tip (normalised by the test)
    float speed;  // mm/s
    // The struck speed is in mm/s while this is in m/s: 3000 mm/s gives 4.5 m/s for a centre hit.
    double expectedSpeed;  // m/s, or < 0 when only the spins are checked
    // Each sign is -1, 0 or 1, checked against the spin components of the struck ball.
    int forwardSign, sideSign, verticalSign;
};

class StrikeCases : public ShotTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeCases, CueBallGetsVelocityAndSpinFromTheHit) {
    CueBallAlone();
    const StrikeCase& c = GetParam();
    D3DXVECTOR3 d;
    gfx::D3DXVec3Normalize(&d, &c.direction);
    const float r = float(TableGeometry::Instance().BallRadius);
    // The contact point lies on the ball where the cue line meets it.
    const D3DXVECTOR3 centre = CueCentre();
    // The offset is in units of the radius. The point centre + offset·r is pushed back along the
    // cue by sqrt(r² − |offset|²r²) onto the ball's surface. Example: offset (0, 0.5, 0) and
    // direction (0, 0, -1) give the depth 0.866 r, so the tip is centre + (0, 0.5 r, 0.866 r);
    // since 0.25 + 0.75 = 1, it lies on the sphere. The max keeps the root defined for offsets
    // outside the ball.
    const D3DXVECTOR3 tip =
        centre + c.offset * r - d * std::sqrt(std::max(0.0f, r * r - gfx::D3DXVec3LengthSq(&c.offset) * r * r));
    ASSERT_TRUE(balls.TakeShot(tip, d, c.speed)) << c.name;
    // The first keyframe holds the cue ball just after the strike.
    const BallState& cue = balls.Keyframes()[0].Balls[0];
    const double speed = std::hypot(cue.Velocity.X, cue.Velocity.Y);
    // The cue line off the centre tilts the ball's direction a little out of the table plane.
    if (c.expectedSpeed >= 0) {
        EXPECT_NEAR(speed, c.expectedSpeed, c.expectedSpeed * 1e-4) << c.name;
    }
    // The 1e-9 band counts float residue as zero.
    auto sign = [](double v) { return v > 1e-9 ? 1 : v < -1e-9 ? -1 : 0; };
    EXPECT_EQ(sign(cue.Spin[SpinForward]), c.forwardSign) << c.name;
    EXPECT_EQ(sign(cue.Spin[SpinSide]), c.sideSign) << c.name;
    EXPECT_EQ(sign(cue.Spin[SpinVertical]), c.verticalSign) << c.name;
    // Table Y runs along world z, so the ball's Y velocity has the sign of the cue's z.
    EXPECT_EQ(sign(cue.Velocity.Y), sign(d.z)) << "along the cue";
    EXPECT_TRUE(balls.IsMoving());
}

// The top case: an offset of 0.5 gives h² = 0.25, so 6 / (0.625 + 1.333) = 3.06 m/s, slower than
// the centre hit. At full power the test expects 12 m/s, not the 60 the centre formula would give
// for 40000 mm/s. An elevated cue gives backspin even with a level-height contact. A side hit
// gives the vertical spin sign of the level cue, and with elevation the side spin takes the same
// sign.
INSTANTIATE_TEST_SUITE_P(
    HitPointsAndElevations, StrikeCases,
    ::testing::Values(
        // 2 x 3 / (4/3): the centre hit of a level cue, no spin at all.
        StrikeCase{"centre", {0, 0, 0}, {0, 0, -1}, 3000, 4.5, 0, 0, 0},
        StrikeCase{"centre at full power", {0, 0, 0}, {0, 0, -1}, 40000, 12.0, 0, 0, 0},
        StrikeCase{"top", {0, 0.5f, 0}, {0, 0, -1}, 3000, 2 * 3.0 / (2.5 * 0.25 + 4.0 / 3.0), 1, 0, 0},
        StrikeCase{"bottom", {0, -0.5f, 0}, {0, 0, -1}, 3000, -1, -1, 0, 0},
        StrikeCase{"left of a level cue", {0.4f, 0, 0}, {0, 0, -1}, 3000, -1, 0, 0, -1},
        StrikeCase{"right of a level cue", {-0.4f, 0, 0}, {0, 0, -1}, 3000, -1, 0, 0, 1},
        StrikeCase{"right from an elevated cue", {-0.4f, 0, 0}, {0, -0.5f, -1}, 3000, -1, -1, 1, 1},
        StrikeCase{"left from an elevated cue", {0.4f, 0, 0}, {0, -0.5f, -1}, 3000, -1, -1, -1, -1}));

TEST_F(ShotTest, StrikeWithoutVelocityMakesNoShotAndTheClockRunsAgain) {
    StartGame(0, PlayModePractice, 120);
    Rack(5);
    game.StartTurn();
    // The clock is stopped first, so the test can show that a strike without a shot sets it
    // running again.
    ASSERT_TRUE(game.TryStopClock());
    ASSERT_EQ(game.GetShotClockState(), uint32_t(ClockStopped));
    // A vertical cue: the ray to the ball centre has no horizontal part.
    const D3DXVECTOR3 centre = CueCentre();
    const float r = float(TableGeometry::Instance().BallRadius);
    // The tip sits straight above the ball centre, with the cue pointing down.
    EXPECT_FALSE(balls.TakeShot(centre + D3DXVECTOR3(0, r, 0), D3DXVECTOR3(0, -1, 0), 3000));
    EXPECT_FALSE(balls.IsMoving());
    EXPECT_EQ(balls.Keyframes().size(), 1u);
    EXPECT_EQ(game.GetShotClockState(), uint32_t(ClockRunning)) << "the same player goes on with a running clock";
    EXPECT_EQ(game.GetCurrentPlayerIndex(), 0u);
}

TEST_F(ShotTest, RecordedBreakPlaysBackToWhereTheSimulationLeftEveryBall) {
    // Once at a steady 60 Hz, once with irregular frame times that include a 0.4 s spike.
    for (const std::vector<double>& frames :
         {std::vector<double>{1 / 60.0}, std::vector<double>{0.004, 0.031, 0.017, 0.4, 0.009, 0.05}}) {
        StartGame(0);
        Rack(11);
        const D3DXVECTOR3 centre = CueCentre();
        const float r = float(TableGeometry::Instance().BallRadius);
        ASSERT_TRUE(balls.TakeShot(centre + D3DXVECTOR3(0.1f, 0, r), D3DXVECTOR3(0, 0, -1), 20000));
        // A copy, because playback consumes the keyframes.
        const ShotKeyframe last = balls.Keyframes().back();
        ASSERT_GT(balls.Keyframes().size(), 10u);
        ASSERT_EQ(SoundRecorder::Instance().FrameCount(), balls.Keyframes().size() - 1);
        EXPECT_GT(PlayToLastKeyframe(frames, true), 10);
        EXPECT_EQ(SoundRecorder::Instance().FrameCount(), 0u) << "every step's sounds played, each once";
        for (size_t b = 0; b < last.Balls.size(); ++b) {
            const BallState& ball = balls.BallStates()[b];
            EXPECT_EQ(ball.Pocketed, last.Balls[b].Pocketed) << b;
            // Exact equality: once its keyframe is passed, each ball must land on the simulated
            // position, not near it.
            EXPECT_EQ(ball.Position.X, last.Balls[b].Position.X) << b;
            EXPECT_EQ(ball.Position.Y, last.Balls[b].Position.Y) << b;
            EXPECT_EQ(ball.DisplayPosition.X, ball.Position.X) << b;
            EXPECT_EQ(ball.DisplayPosition.Y, ball.Position.Y) << b;
        }
        // After the last keyframe the balls must settle, with no pocket drop left running.
        PlayToEnd(1 / 60.0);
        EXPECT_FALSE(balls.IsMoving()) << "handed over to the game flow";
        EXPECT_TRUE(balls.PocketDrops().empty());
    }
}

TEST_F(ShotTest, ReceivedTrackEndsWhereTheSendersShotDid) {
    StartGame(0);
    Rack(23);
    // Saved before the shot, so the receiving side can start from the same resting balls.
    const ShotKeyframe start = balls.CurrentKeyframe();
    const D3DXVECTOR3 centre = CueCentre();
    const float r = float(TableGeometry::Instance().BallRadius);
    ASSERT_TRUE(balls.TakeShot(centre + D3DXVECTOR3(-0.3f, 5.0f, r), D3DXVECTOR3(0.02f, -0.1f, -1), 15000));
    std::vector<uint8_t> track;
    // Serialised before playback consumes the keyframes.
    WriteShotTrack(balls.Keyframes(), track);
    PlayToLastKeyframe({1 / 60.0}, false);
    const std::vector<BallState> sender = balls.BallStates();

    // The other computer: the same balls at rest, the track read on its current keyframe.
    StartGame(0);
    Rack(23);
    balls.BallStates() = start.Balls;
    std::vector<ShotKeyframe> received;
    // The track is read relative to the receiver's current keyframe, then played with frame times
    // unlike the sender's. Positions must still agree within 0.001 R.
    ASSERT_TRUE(ReadShotTrack(track, received, link.CurrentKeyframe()));
    link.StartRemoteShot(received);
    EXPECT_TRUE(link.AreBallsMoving());
    PlayToLastKeyframe({0.03, 0.011, 0.011}, false);
    const double R = TableGeometry::Instance().BallRadius;
    for (size_t b = 0; b < sender.size(); ++b) {
        EXPECT_EQ(balls.BallStates()[b].Pocketed, sender[b].Pocketed) << b;
        if (sender[b].Pocketed)
            continue;
        EXPECT_LT(Distance(balls.BallStates()[b].Position, sender[b].Position), 1e-3 * R) << b;
        EXPECT_LT(Distance(balls.BallStates()[b].DisplayPosition, sender[b].Position), 1e-3 * R) << b;
    }
}

TEST_F(ShotTest, PeerMovesTheCueBallAndHidesTheCueOnlyForWholePayloads) {
    StartGame(0);
    Rack(3);
    const Point2D before = balls.BallStates()[0].Position;
    // Payloads of 15 and 17 bytes of filler must change neither the cue ball nor the cue's
    // visibility.
    for (size_t size : {15u, 17u}) {
        link.SetCueBallFromPeer(std::vector<uint8_t>(size, 0x40));
        EXPECT_EQ(balls.BallStates()[0].Position.X, before.X);
        EXPECT_TRUE(host.cueVisible);
    }
    std::vector<uint8_t> payload;
    // A payload written by CueBallPosition moves ball 0, setting both Position and
    // DisplayPosition, and hides the cue.
    CueBallPosition{before.X + 12.5, before.Y - 3.0}.Write(payload);
    link.SetCueBallFromPeer(payload);
    EXPECT_FALSE(host.cueVisible);
    EXPECT_EQ(balls.BallStates()[0].Position.X, before.X + 12.5);
    EXPECT_EQ(balls.BallStates()[0].DisplayPosition.Y, before.Y - 3.0);
}

// A track of one step: the ball moving in keyframe 0, at rest at its end in keyframe 1.
class MotionTest : public ShotTest {
protected:
    // Keyframe 1 keeps keyframe 0's position and only stops the ball. The tests below expect
    // positions between the two keyframes that differ from that end position, so a drawn position
    // inside the step comes from moving the ball by its velocity and spin.
    void Track(const BallState& moving, double stepTime) {
        CueBallAlone();
        std::vector<ShotKeyframe> keyframes(2);
        keyframes[0].Balls = balls.BallStates();
        keyframes[0].Balls[0] = moving;
        keyframes[1].Balls = keyframes[0].Balls;
        keyframes[1].Balls[0].Moving = 0;
        keyframes[1].Time = stepTime;
        balls.StartRemoteShot(keyframes);
    }
};

TEST_F(MotionTest, RollingBallDeceleratesAtTheRollingResistance) {
    StartGame(0);
    // In metres. A forward spin of 1/R rad/s on a ball at 1 m/s is rolling without slip, since v =
    // ωR.
    const double R = TableGeometry::Instance().BallRadius * 0.001;
    BallState ball;
    ball.Moving = 1;
    ball.Position = ball.DisplayPosition = TableGeometry::Instance().HeadSpot;
    ball.Velocity = {0.0, -1.0};
    ball.Spin[SpinForward] = 1.0 / R;
    // The step lasts as long as a 1 m/s ball takes to stop at 0.0882 m/s².
    Track(ball, 1.0 / 0.0882);
    const double t = 0.5;
    balls.Update(t);
    // At t = 0.5 s: 1000 × (0.5 − 0.0882 × 0.25 / 2) = 488.975 mm along −Y.
    const double travelled = 1000.0 * (1.0 * t - 0.0882 * t * t / 2.0);
    EXPECT_NEAR(balls.BallStates()[0].DisplayPosition.Y, ball.Position.Y - travelled, 1e-6);
    EXPECT_NEAR(balls.BallStates()[0].DisplayPosition.X, ball.Position.X, 1e-9);
}

// Speeds and lengths that are zero (a ball spinning on the spot, exact backspin that stops the
// ball dead) leave every drawn position and rotation finite.
TEST_F(MotionTest, SpinningAtRestAndDeadStopStayFinite) {
    StartGame(0);
    const double R = TableGeometry::Instance().BallRadius * 0.001;
    BallState spinning;
    spinning.Moving = 1;
    spinning.Position = TableGeometry::Instance().HeadSpot;
    spinning.Spin[SpinVertical] = 30.0;
    spinning.Spin[SpinForward] = 5.0;
    BallState deadStop = spinning;
    deadStop.Spin[SpinVertical] = 0.0;
    deadStop.Velocity = {0.8, 0.0};
    // Backspin of 2.5 v / R against v = 0.8 m/s.
    deadStop.Spin[SpinForward] = -2.5 * 0.8 / R;
    for (const BallState& ball : {spinning, deadStop}) {
        Track(ball, 0.7);
        // Includes a zero frame time, so division by dt or by a zero travelled length would show
        // up here.
        for (double dt : {0.0, 0.01, 0.2, 0.3}) {
            balls.Update(dt);
            const BallState& drawn = balls.BallStates()[0];
            EXPECT_TRUE(std::isfinite(drawn.DisplayPosition.X) && std::isfinite(drawn.DisplayPosition.Y));
            const Quaternion& q = drawn.DisplayOrientation;
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
        }
    }
}

TEST_F(ShotTest, SmoothFrameTimeDropsTheFastestAndSlowestTenth) {
    StartGame(0);
    const std::vector<double> five = {0.010, 0.020, 0.090, 0.015, 0.016};
    double smoothed = 0.0;
    for (double t : five)
        smoothed = balls.SmoothFrameTime(t);
    // With five values nothing is dropped: 0.151 / 5 = 0.0302.
    EXPECT_NEAR(smoothed, (0.010 + 0.020 + 0.090 + 0.015 + 0.016) / 5.0, 1e-15) << "five values: the plain mean";
    balls.Reset();
    // Reattaches the host after Reset.
    balls.SetHost(&host);
    std::vector<double> times;
    for (int i = 0; i < 25; ++i)
        times.push_back(0.016 + 0.001 * ((i * 7) % 25));
    times[3] = 0.5, times[17] = 0.4, times[9] = 0.0001, times[20] = 0.0002;
    for (double t : times)
        smoothed = balls.SmoothFrameTime(t);
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (size_t i = 2; i < 23; ++i)
        sum += sorted[i];
    EXPECT_NEAR(smoothed, sum / 21.0, 1e-15) << "25 values: the 2 smallest and 2 largest dropped";
    // Beyond 2n + 2 times the oldest leaves as each new one comes.
    host.fps = 2.0;
    // After the 25 mixed times: 21 frames of 1.0 still average below 1, because smaller times
    // remain in the window. After 25 frames of 1.0 the result is exactly 1.
    for (int i = 0; i < 20; ++i)
        balls.SmoothFrameTime(1.0);
    EXPECT_LT(balls.SmoothFrameTime(1.0), 1.0);
    for (int i = 0; i < 3; ++i)
        balls.SmoothFrameTime(1.0);
    EXPECT_NEAR(balls.SmoothFrameTime(1.0), 1.0, 1e-12);
}

struct PocketCase {
    const char* kind;
    size_t pocket;
};

class PocketDropCases : public MotionTest, public ::testing::WithParamInterface<PocketCase> {};

TEST_P(PocketDropCases, BallFallsIntoThePocketAndEndsBelowTheTableOutOfPlay) {
    CueBallAlone();
    // Render items are made so the test can check which of them are drawn during the drop. The
    // states are then reset again to the lone cue ball.
    RenderGroup* ballGroup = new RenderGroup();
    RenderGroup* shadowGroup = new RenderGroup();
    balls.CreateRenderItems(ballGroup, shadowGroup);
    LoneCueBall();
    // An object ball that the rules leave in the pocket.
    constexpr uint32_t kBall = 3;
    const TableGeometry& g = TableGeometry::Instance();
    const Point2D centre = g.GetPockets()[GetParam().pocket];
    const double R = g.BallRadius;
    // A ball on its way to the pocket centre at 1 m/s, pocketed at the end of the step.
    const double dx = g.Centre.X - centre.X, dy = g.Centre.Y - centre.Y, l = std::hypot(dx, dy);
    BallState ball;
    ball.Moving = 1;
    // Ball 3 starts 3 R from the pocket centre, on the line from the table centre, moving at 1 m/s
    // toward the pocket and rolling.
    ball.Position = ball.DisplayPosition = {centre.X + dx / l * 3 * R, centre.Y + dy / l * 3 * R};
    ball.Velocity = {-dx / l, -dy / l};
    ball.Spin[SpinForward] = 1.0 / (R * 0.001);
    std::vector<ShotKeyframe> keyframes(2);
    keyframes[0].Balls = balls.BallStates();
    keyframes[0].Balls[kBall] = ball;
    keyframes[1].Balls = keyframes[0].Balls;
    keyframes[1].Balls[kBall] = BallState{};
    keyframes[1].Balls[kBall].Pocketed = 1;
    keyframes[1].Balls[kBall].Position = centre;
    // 3 R mm at 1000 mm/s: the step ends as the ball reaches the pocket centre.
    keyframes[1].Time = 3 * R / 1000.0;
    balls.StartRemoteShot(keyframes);

    // A camera is set before Update, since updating the items reads the host's view.
    const gfx::D3DXVECTOR3 eye(float(g.Centre.X), 2500.0f, float(g.Centre.Y - 1800.0)),
        at(float(centre.X), 0.0f, float(centre.Y)), up(0, 1, 0);
    gfx::D3DXMatrixLookAtLH(&host.view, &eye, &at, &up);
    gfx::D3DXMatrixPerspectiveFovLH(&host.projection, 1.2f, 4.0f / 3.0f, 50.0f, 30000.0f);
    host.eye = eye;
    // The ball centre's height when the ball rests on the pocket floor, in table millimetres; it
    // must lie below the cloth.
    const float floor = float(g.RailHeight + g.PocketFloorHeight + g.BallRadius - g.BedDepth);
    ASSERT_LT(floor, 0.0f) << "the pocket floor lies below the cloth";
    double fallTime = 0.0;
    bool landed = false, dropped = false, ended = false;
    // Frames of 10 ms. An empty drop list before the drop means it has not started; empty after it
    // means the drop is over.
    for (int frames = 0; !ended && balls.IsMoving() && frames < 1000; ++frames) {
        balls.Update(0.01);
        if (balls.PocketDrops().empty()) {
            // The drop is over: the ball lies in the pocket, out of play and not drawn.
            if (dropped) {
                ended = true;
                EXPECT_TRUE(balls.BallStates()[kBall].Pocketed) << "out of play";
                EXPECT_FALSE(balls.BallItem(kBall)->IsEnabled());
            }
            continue;
        }
        dropped = true;
        const PocketDrop& drop = balls.PocketDrops()[0];
        EXPECT_EQ(drop.Ball, kBall);
        EXPECT_LE(Distance(drop.Position, centre), R + 1e-6) << GetParam().kind;
        EXPECT_TRUE(balls.BallItem(kBall)->IsEnabled()) << "the falling ball is drawn";
        EXPECT_FALSE(balls.ShadowItem(kBall)->IsEnabled()) << "without its shadow";
        // Exact comparison: the first frame whose height equals the floor marks the landing time.
        if (!landed && drop.Height == floor)
            landed = true, fallTime = drop.Time;
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(landed);
    // Free fall from centre height R to the floor: h = 9800 t² / 2, so t = sqrt(h / 4900). The
    // 0.011 s tolerance allows about one 10 ms frame.
    EXPECT_NEAR(fallTime, std::sqrt((R - floor) / 4900.0), 0.011);
    ballGroup->Release();
    shadowGroup->Release();
    CacheStorage<IResourceBase>::Instance().DeleteAll();
}

// Pockets 0 and 3 are corners and 4 and 5 middles, going by the case names.
INSTANTIATE_TEST_SUITE_P(Pockets, PocketDropCases,
                         ::testing::Values(PocketCase{"corner", 0}, PocketCase{"far corner", 3},
                                           PocketCase{"middle", 4}, PocketCase{"other middle", 5}));

}  // namespace
