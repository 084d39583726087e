/*
 * Tests of single physics steps and whole shots on the pool table. Each case places balls with the
 * fixture helpers, then either runs one Physics::Simulate through Step or runs SimulateShot to the
 * end. It then checks the resulting positions, velocities and spins, the ShotReport, and the sound
 * bytes the SoundRecorder collected. gtest builds a fresh fixture for every TEST_F, so the table,
 * the report and the keyframes start anew each time. The SoundRecorder singleton does not, which
 * is why Step clears it before simulating. The numbers checked recur across cases: an object ball
 * takes 0.9 of the incoming velocity, and a cushion returns 0.71 of the normal speed.
 */
#include "engine3d/scene/TableGeometry.h"
#include "game3d/physics/PlaneMath.h"
#include "game3d/physics/SimulateShot.h"
#include "game3d/sound/SoundRecorder.h"
#include "tests/support/physics/ShotFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fixtures;
using namespace plane;

namespace {

class CollisionTest : public ::testing::Test {
protected:
    // LoadTable(kPool) hands back the shared Physics for the pool table. Members below read
    // TableGeometry::Instance(), so this initialiser is declared, and therefore runs, before them.
    Physics& physics = LoadTable(kPool);
    const TableGeometry& table = TableGeometry::Instance();
    const double R = table.BallRadius;
    // A ball whose centre sits at y = a + R touches the cushion nose, which several cases use as
    // their start position.
    const double a = table.CushionWidth + table.RailWidth;  // the cushion nose line
    ShotReport report;
    ShotKeyframe in;
    ShotKeyframe out;

    // One physics step from the given balls, with a fresh sound frame.
    void Step(std::vector<BallState> balls) {
        // Time is set to zero so that out.Time reads directly as the delay to the step's first
        // event.
        in.Balls = std::move(balls);
        in.Time = 0.0;
        out = ShotKeyframe();
        // Step resets the report and the recorder, then begins a new sound frame, so Sounds()
        // after a Step returns only that step's sounds. Calling Sounds() without a Step reads
        // whatever frame is open.
        report.Reset();
        SoundRecorder::Instance().Clear();
        SoundRecorder::Instance().BeginFrame();
        ASSERT_TRUE(physics.Simulate(in, out, report));
        ASSERT_EQ(out.Balls.size(), in.Balls.size());
    }

    std::vector<uint8_t> Sounds() {
        std::vector<uint8_t> frame;
        // TakeFrame removes the open frame from the recorder. A second call in the same test would
        // therefore not return the same bytes.
        SoundRecorder::Instance().TakeFrame(frame);
        return frame;
    }

    // The true velocity of ball i of the input keyframe at the step's event time.
    Point2D IncomingVelocity(size_t i) { return physics.VelocityAt(in.Balls[i], out.Time); }

    // Volume is a fifth of speed clipped to 1, kept in the top five bits, with the event code in
    // the low three. For example, speed 2.0 gives volume 0.25, and 0.25 × 31 truncates to 7; 7 <<
    // 3 | 3 gives 59. Speed 0.5 gives 0.0625 × 31 = 1.94, which truncates to 1, so the byte is 8 |
    // 4 = 12.
    static uint8_t SoundByte(uint32_t event, double speed) {
        const float volume = std::min(1.0f, static_cast<float>(speed) * 0.125f);
        return static_cast<uint8_t>((static_cast<uint32_t>(volume * 31.0f) << 3) | event);
    }
};

}  // namespace

TEST_F(CollisionTest, StraightHitHandsOverTheSpeedAndTheCueBallStops) {
    const double x = table.Centre.X;
    // The fifth argument, speed divided by 0.0286, is the spin that makes the cue ball roll,
    // matching the rolling rule spin × R = velocity in MotionModelTest.
    Step({MovingBall(x, 1000.0, 0.0, 2.0, 2.0 / 0.0286), RestingBall(x, 1300.0)});
    EXPECT_NEAR(out.Balls[1].Position.Y - out.Balls[0].Position.Y, 2 * R, 1e-6);
    const Point2D incoming = IncomingVelocity(0);
    // The comparison uses the cue ball's velocity at the contact time, not its start velocity,
    // because friction slows it over the 300 mm run.
    EXPECT_NEAR(out.Balls[1].Velocity.Y, 0.9 * incoming.Y, 1e-12);
    EXPECT_EQ(out.Balls[1].Velocity.X, 0.0);
    EXPECT_TRUE(out.Balls[1].Moving);
    EXPECT_FALSE(out.Balls[0].Moving);
    EXPECT_TRUE(IsZero(out.Balls[0].Velocity));
    EXPECT_EQ(report.firstHitBalls, std::vector<uint32_t>{1});
    ASSERT_EQ(report.firstHitPositions.size(), 1u);
    EXPECT_EQ(report.firstHitPositions[0].Y, out.Balls[1].Position.Y);
    EXPECT_EQ(Sounds(), std::vector<uint8_t>{SoundByte(0, Length(incoming))});
    EXPECT_EQ(out.Balls[1].DisplayPosition.Y, out.Balls[1].Position.Y);
}

TEST_F(CollisionTest, ABallStoppedDeadIsShownWhereItStopped) {
    const double x = table.Centre.X;
    Step({MovingBall(x, 1000.0, 0.0, 2.0, 2.0 / 0.0286), RestingBall(x, 1300.0)});
    const BallState& cue = out.Balls[0];
    ASSERT_FALSE(cue.Moving);
    ASSERT_TRUE(IsZero(cue.Velocity));
    EXPECT_EQ(cue.DisplayPosition.X, cue.Position.X);
    EXPECT_EQ(cue.DisplayPosition.Y, cue.Position.Y);
    EXPECT_EQ(cue.DisplayOrientation.w, cue.Orientation.w);
    EXPECT_EQ(cue.DisplayOrientation.x, cue.Orientation.x);
}

TEST_F(CollisionTest, CutShotSendsTheObjectBallAlongTheLineOfCentres) {
    const double x = table.Centre.X;
    // Offsetting the object ball by R sideways makes a half-ball cut. The line of centres then
    // leans towards +x, and the cue ball is expected to glance off towards −x.
    Step({MovingBall(x, 1000.0, 0.0, 2.0), RestingBall(x + R, 1300.0)});
    const Point2D normal = Normalise(out.Balls[1].Position - out.Balls[0].Position);
    const Point2D share = 0.9 * IncomingVelocity(0);
    const Point2D object = out.Balls[1].Velocity;
    EXPECT_NEAR(Dot(object, normal), Dot(share, normal), 1e-12);
    // Throw acts across the line of centres, never more than a tenth of the normal speed.
    const double across = std::fabs(Dot(object, {-normal.Y, normal.X}));
    EXPECT_LE(across, 0.1 * Dot(share, normal));
    EXPECT_TRUE(out.Balls[0].Moving);
    EXPECT_LT(out.Balls[0].Velocity.X, 0.0);
}

TEST_F(CollisionTest, CueBallTouchingTwoBallsAtOnceSharesItsSpeed) {
    const double x = table.Centre.X;
    // The two object balls sit symmetric about the cue ball's path, so it touches both at the same
    // instant. Each then gets half the 0.9 share, 0.45, along its own line of centres, while only
    // one hit sound is recorded.
    Step({MovingBall(x, 1000.0, 0.0, 2.0), RestingBall(x - R - 0.5, 1300.0), RestingBall(x + R + 0.5, 1300.0)});
    EXPECT_EQ(report.firstHitBalls, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(report.firstHitPositions.size(), 2u);
    const Point2D share = 0.45 * IncomingVelocity(0);
    for (uint32_t j : {1u, 2u}) {
        const Point2D normal = Normalise(out.Balls[j].Position - out.Balls[0].Position);
        EXPECT_NEAR(Dot(out.Balls[j].Velocity, normal), Dot(share, normal), 1e-9) << j;
    }
    EXPECT_NEAR(Length(out.Balls[1].Velocity), Length(out.Balls[2].Velocity), 1e-9);
    EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(CollisionTest, CushionHeadOnWithoutSpinReflectsAtRestitution) {
    const double y = a + R;
    Step({MovingBall(table.Centre.X, y, 0.0, -2.0)});
    // The ball already touches the cushion and moves into it, so the event falls at time zero.
    EXPECT_EQ(out.Time, 0.0);
    EXPECT_EQ(out.Balls[0].Velocity.X, 0.0);
    EXPECT_NEAR(out.Balls[0].Velocity.Y, 0.71 * 2.0, 1e-12);
    EXPECT_EQ(out.Balls[0].Spin[SpinForward], 0.0);
    EXPECT_EQ(out.Balls[0].Spin[SpinSide], 0.0);
    EXPECT_EQ(out.Balls[0].Spin[SpinVertical], 0.0);
    EXPECT_TRUE(report.cushionBeforeHit);
    EXPECT_NEAR(report.cushionBeforeHitPoint.Y, a, 1e-9);
    EXPECT_EQ(Sounds(), std::vector<uint8_t>{SoundByte(3, 2.0)});
}

TEST_F(CollisionTest, CushionAtAnAngleKeepsTheTangentMinusFriction) {
    Step({MovingBall(table.Centre.X, a + R, 1.0, -1.0)});
    const Point2D v = out.Balls[0].Velocity;
    // Only the normal part is scaled by 0.71: 1.0 × 0.71. The tangential 1.0 loses some speed to
    // friction, but stays positive, and the ball picks up vertical spin.
    EXPECT_NEAR(v.Y, 0.71, 1e-12);
    EXPECT_GT(v.X, 0.0);
    EXPECT_LT(v.X, 0.71);
    EXPECT_NE(out.Balls[0].Spin[SpinVertical], 0.0);
}

TEST_F(CollisionTest, RollingIntoACushionComesBackWithBackspin) {
    const double s = 1.5;
    // The ball arrives rolling (forward spin s/0.0286), and the cushion is expected to turn that
    // into backspin on the way out.
    Step({MovingBall(table.Centre.X, a + R, 0.0, -s, s / 0.0286)});
    EXPECT_GT(out.Balls[0].Velocity.Y, 0.0);
    EXPECT_LT(out.Balls[0].Spin[SpinForward], 0.0);
}

TEST_F(CollisionTest, LeavingACushionItTouchesIsNoEvent) {
    Step({MovingBall(table.Centre.X, a + R, 0.0, 0.5)});
    // A ball moving away from a cushion it touches raises no event, so the step runs on to the
    // ball's own stop time.
    EXPECT_NEAR(out.Time, physics.StopTime(in.Balls[0]), 1e-12);
    EXPECT_FALSE(out.Balls[0].Moving);
    EXPECT_FALSE(report.cushionBeforeHit);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(CollisionTest, JawPointReflectsAlongTheLineToThePoint) {
    const Point2D jaw = table.CornerPockets[0].Jaw2Mouth;
    // The ball starts 10 mm to the side of the jaw point, Jaw2Mouth, and runs towards −y, so it
    // meets the point rather than the straight cushion. The normal used afterwards is the line
    // from the ball's centre to the point.
    Step({MovingBall(jaw.X - 10.0, a + 100.0, 0.0, -1.0, 1.0 / 0.0286)});
    const BallState& ball = out.Balls[0];
    EXPECT_NEAR(Length(ball.Position - jaw), R, 1e-6);
    const Point2D normal = Normalise(jaw - ball.Position);
    EXPECT_NEAR(Dot(ball.Velocity, normal), -0.71 * Dot(IncomingVelocity(0), normal), 1e-9);
    EXPECT_TRUE(report.cushionBeforeHit);
    EXPECT_EQ(report.cushionBeforeHitPoint.X, jaw.X);
    EXPECT_EQ(report.cushionBeforeHitPoint.Y, jaw.Y);
}

TEST_F(CollisionTest, BallRunningIntoAPocketDropsAtItsCentre) {
    const Point2D pocket = table.CornerPockets[0].Centre;
    std::vector<ShotKeyframe> keyframes(1);
    keyframes[0].Balls = {RestingBall(table.Centre.X, table.Centre.Y),
                          MovingBall(pocket.X + 300.0, pocket.Y + 300.0, -1.0, -1.0, 1.0 / 0.0286)};
    ASSERT_TRUE(SimulateShot(physics, keyframes, report));
    EXPECT_EQ(report.pocketedBalls, std::vector<uint32_t>{1});
    ASSERT_EQ(keyframes.size(), 2u);
    const BallState& dropped = keyframes[1].Balls[1];
    EXPECT_TRUE(dropped.Pocketed);
    EXPECT_FALSE(dropped.Moving);
    EXPECT_EQ(dropped.Position.X, pocket.X);
    EXPECT_EQ(dropped.Position.Y, pocket.Y);
    // Later steps carry only the flag.
    keyframes[1].Balls[0] = MovingBall(table.Centre.X, table.Centre.Y, 0.1, 0.0);
    ShotKeyframe next;
    ASSERT_TRUE(physics.Simulate(keyframes[1], next, report));
    EXPECT_TRUE(next.Balls[1].Pocketed);
    // Once a ball is pocketed, later steps keep the Pocketed flag but zero its position and reset
    // its orientation to the identity quaternion (w = 1).
    EXPECT_TRUE(IsZero(next.Balls[1].Position));
    EXPECT_EQ(next.Balls[1].Orientation.w, 1.0f);
}

TEST_F(CollisionTest, ReportCountsCushionsBeforeAndAfterTheFirstHit) {
    // The cue ball runs down into the foot cushion, comes back up and hits ball 1, which runs into the
    // head cushion; ball 2 is sent into the head cushion by nothing and stays out of the count.
    const double x = table.Centre.X;
    std::vector<ShotKeyframe> keyframes(1);
    // Ball 2 rests away from the cue ball's line, so nothing strikes it. The check of
    // objectBallsAtCushion holding only {1} relies on that.
    keyframes[0].Balls = {MovingBall(x, a + 200.0, 0.0, -3.0), RestingBall(x, a + 600.0),
                          RestingBall(x + 400.0, 900.0)};
    ASSERT_TRUE(SimulateShot(physics, keyframes, report));
    EXPECT_TRUE(report.cushionBeforeHit);
    EXPECT_NEAR(report.cushionBeforeHitPoint.Y, a, 1e-6);
    EXPECT_NEAR(report.cushionBeforeHitPoint.X, x, 1e-6);
    EXPECT_EQ(report.firstHitBalls, std::vector<uint32_t>{1});
    EXPECT_EQ(report.objectBallCushionCount, 1u);
    EXPECT_EQ(report.objectBallsAtCushion, std::vector<uint32_t>{1});
}

TEST_F(CollisionTest, LoneBallMakesOneKeyframePerCushionAndOneAtRest) {
    std::vector<ShotKeyframe> keyframes(1);
    keyframes[0].Balls = {MovingBall(table.Centre.X, table.Centre.Y, 0.3, 2.0)};
    ASSERT_TRUE(SimulateShot(physics, keyframes, report));
    std::vector<uint8_t> track;
    SoundRecorder::Instance().Serialize(track);
    // The test takes the serialized track as one byte per cushion sound, one per frame and one
    // more. Subtracting the frame count and the extra byte leaves the number of cushion hits.
    const size_t cushions = track.size() - 1 - SoundRecorder::Instance().FrameCount();
    EXPECT_GE(cushions, 1u);
    // Keyframes are the start, one per cushion event and one at rest, hence cushions + 2.
    EXPECT_EQ(keyframes.size(), cushions + 2);
    const ShotKeyframe& last = keyframes.back();
    EXPECT_FALSE(last.Balls[0].Moving);
    EXPECT_TRUE(IsZero(last.Balls[0].Velocity));
    BallState before = keyframes[keyframes.size() - 2].Balls[0];
    EXPECT_NEAR(last.Time, physics.StopTime(before), 1e-12);
}

TEST_F(CollisionTest, EventsWithinAMicrosecondShareAKeyframe) {
    // Three rolling balls reach the foot cushion 0.5 and 2 microseconds apart.
    const double y = a + R + 50.0;
    const double rate = 1.0 / 0.0286;
    // Positions are in mm and speeds in m/s, so offsets of 0.0005 and 0.002 mm at 1 m/s arrive 0.5
    // µs and 2 µs after ball 0. Ball 1 falls inside the microsecond and shares the keyframe,
    // giving two sounds. Ball 2 waits for the next step.
    Step({MovingBall(500.0, y, 0.0, -1.0, rate), MovingBall(800.0, y + 0.0005, 0.0, -1.0, rate),
          MovingBall(1100.0, y + 0.002, 0.0, -1.0, rate)});
    EXPECT_GT(out.Balls[0].Velocity.Y, 0.0);
    EXPECT_GT(out.Balls[1].Velocity.Y, 0.0);
    EXPECT_LT(out.Balls[2].Velocity.Y, 0.0);
    EXPECT_EQ(Sounds().size(), 2u);
    ShotKeyframe next;
    ASSERT_TRUE(physics.Simulate(out, next, report));
    EXPECT_NEAR(next.Time, 2e-6, 2e-7);
    EXPECT_GT(next.Balls[2].Velocity.Y, 0.0);
}

TEST_F(CollisionTest, BallInsideACaptureCircleDropsAtOnce) {
    const Point2D pocket = table.MiddlePockets[1].Centre;
    // The ball starts 10 mm from the middle pocket's centre, already inside the capture circle. It
    // is pocketed at time zero, snapped to the centre and recorded with one sound.
    Step({MovingBall(pocket.X - 10.0, pocket.Y, 0.5, 0.0)});
    EXPECT_EQ(out.Time, 0.0);
    EXPECT_TRUE(out.Balls[0].Pocketed);
    EXPECT_EQ(out.Balls[0].Position.X, pocket.X);
    EXPECT_EQ(report.pocketedBalls, std::vector<uint32_t>{0});
    EXPECT_EQ(Sounds(), std::vector<uint8_t>{SoundByte(4, 0.5)});
}
