/*
 * Checks the closed-form motion of a single ball on the pool table. A ball first slides,
 * decelerating at kSlide until its speed has fallen to 5/7 of the start value where it rolls. It
 * then rolls, decelerating at kRoll until it stops. The tests compare StopTime, VelocityAt,
 * PositionAt and AdvanceBall against formulas written out from kSlide and kRoll, the ball radius R
 * in metres, and positions that Physics keeps in millimetres. They also check spin after a turn,
 * orientation while rolling, non-finite spin input, and a ball already at rest.
 */
#include "game3d/physics/PlaneMath.h"
#include "tests/support/physics/ShotFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fixtures;
using namespace plane;

namespace {

// Sliding and rolling decelerations in m/s², as the expectations below apply them. They must match
// the loaded table for the closed forms to hold.
constexpr double kSlide = 0.98;
constexpr double kRoll = 0.0882;

class MotionModelTest : public ::testing::Test {
protected:
    Physics& physics = LoadTable(kPool);
    // The radius in metres, used for the rolling relation spin × R = speed. CollisionTest instead
    // reads the table's BallRadius, which is in millimetres.
    const double R = 0.0286;
};

}  // namespace

TEST_F(MotionModelTest, SlidesThenRollsThenRestsAtTheClosedFormStopTime) {
    const double s = 2.0;
    BallState ball = MovingBall(500.0, 500.0, s, 0.0);
    // With s = 2, sliding lasts (2/7) × 2 / 0.98 ≈ 0.583 s. Rolling from 1.4286 m/s at 0.0882 m/s²
    // takes about 16.2 s, so the ball stops at about 16.78 s.
    const double slide = (2.0 / 7.0) * s / kSlide;
    const double stop = slide + (5.0 / 7.0) * s / kRoll;
    EXPECT_NEAR(physics.StopTime(ball), stop, 1e-12);
    EXPECT_NEAR(physics.VelocityAt(ball, slide / 2).X, s - kSlide * slide / 2, 1e-12);
    EXPECT_NEAR(physics.VelocityAt(ball, slide).X, (5.0 / 7.0) * s, 1e-12);
    EXPECT_NEAR(physics.VelocityAt(ball, slide + 1.0).X, (5.0 / 7.0) * s - kRoll, 1e-12);
    // Distance in metres is s·t − kSlide·t²/2. The factor 1000 converts it to the millimetres that
    // PositionAt returns.
    EXPECT_NEAR(physics.PositionAt(ball, slide).X - 500.0, 1000.0 * (s * slide - kSlide * slide * slide / 2), 1e-9);
    EXPECT_EQ(physics.PositionAt(ball, 0.0).X, 500.0);

    const BallState rolling = physics.AdvanceBall(ball, slide + 1.0, stop);
    EXPECT_TRUE(rolling.Moving);
    // After the slide has ended, the state AdvanceBall returns is pure rolling: forward spin times
    // R equals the speed, and there is no side spin.
    EXPECT_NEAR(rolling.Spin[SpinForward] * R, rolling.Velocity.X, 1e-12);
    EXPECT_EQ(rolling.Spin[SpinSide], 0.0);
}

TEST_F(MotionModelTest, NothingMovesAfterTheStopTime) {
    BallState ball = MovingBall(500.0, 700.0, 0.6, -0.8, 10.0, 3.0, 5.0);
    const double stop = physics.StopTime(ball);
    const Point2D atStop = physics.PositionAt(ball, stop);
    for (double later : {stop + 1e-9, stop + 1.0, stop + 100.0}) {
        EXPECT_EQ(physics.PositionAt(ball, later).X, atStop.X);
        EXPECT_EQ(physics.PositionAt(ball, later).Y, atStop.Y);
    }
    EXPECT_NEAR(Length(physics.VelocityAt(ball, stop)), 0.0, 1e-12);
    const BallState rest = physics.AdvanceBall(ball, stop, stop);
    EXPECT_FALSE(rest.Moving);
    EXPECT_TRUE(IsZero(rest.Velocity));
    EXPECT_EQ(rest.Spin[0] + rest.Spin[1] + rest.Spin[2], 0.0);
    EXPECT_EQ(rest.Position.X, atStop.X);
}

TEST_F(MotionModelTest, ARollingBallHasNoSlidingPhase) {
    BallState ball = MovingBall(500.0, 500.0, 0.0, 1.5, 1.5 / R);
    // Rolling spin from the start means no sliding phase, so the stop time is 1.5 / 0.0882 ≈ 17.0
    // s.
    EXPECT_NEAR(physics.StopTime(ball), 1.5 / kRoll, 1e-9);
    EXPECT_NEAR(physics.VelocityAt(ball, 1.0).Y, 1.5 - kRoll, 1e-12);
}

TEST_F(MotionModelTest, BackspinBringsTheBallBack) {
    const double s = 2.0;
    BallState ball = MovingBall(800.0, 1000.0, 0.0, s, -3.0 * s / R);
    const double stop = physics.StopTime(ball);
    // The ball turns round while it still slides, rolls back along -d and rests short of its farthest point.
    const double turned = s / kSlide + 0.1;
    EXPECT_LT(physics.PositionAt(ball, stop).Y, physics.PositionAt(ball, s / kSlide).Y);
    EXPECT_NEAR(physics.PositionAt(ball, stop).X, 800.0, 1e-9);
    EXPECT_LT(physics.VelocityAt(ball, stop - 1.0).Y, 0.0);
    // The spins then count against the new direction.
    const BallState back = physics.AdvanceBall(ball, turned, stop);
    EXPECT_LT(back.Velocity.Y, 0.0);
    EXPECT_GT(back.Spin[SpinForward], 0.0);
}

TEST_F(MotionModelTest, SideRollDriftsSidewaysWhileSliding) {
    const double ws = 20.0;
    BallState ball = MovingBall(800.0, 1000.0, 2.0, 0.0, 0.0, ws);
    const Point2D drift = physics.VelocityAt(ball, 0.0) - ball.Velocity;
    // n is the right-hand perpendicular (dy, -dx) of the motion.
    EXPECT_NEAR(drift.X, 0.0, 1e-15);
    // Side spin 20 gives an initial sideways term of −0.0286 × 20 = −0.572 m/s on y, perpendicular
    // to motion along +x.
    EXPECT_NEAR(drift.Y, -R * ws, 1e-12);
    const double slide = std::fabs(2.0 - (5.0 / 7.0) * 2.0) / kSlide;
    const Point2D rolling = physics.VelocityAt(ball, slide + 0.5);
    // Once rolling, the direction is fixed by the forward 5/7 share and the accumulated sideways
    // drift.
    const Point2D expected = Normalise({(5.0 / 7.0) * 2.0, -R * ws});
    EXPECT_NEAR(Dot(Normalise(rolling), expected), 1.0, 1e-12);
}

TEST_F(MotionModelTest, OrientationFollowsTheRoll) {
    BallState ball = MovingBall(500.0, 500.0, 1.0, 0.0, 1.0 / R);
    const double t = 0.05;
    const BallState later = physics.AdvanceBall(ball, t, physics.StopTime(ball));
    const double travelled = (later.Position.X - 500.0) * 0.001;
    // For a unit quaternion the turned angle is 2·acos|w|. The clamp to 1 guards against rounding
    // above one.
    const double angle = 2.0 * std::acos(std::min(1.0, std::fabs(static_cast<double>(later.Orientation.w))));
    // The first-order steps of 5 ms lag the exact turn by a fraction of a percent.
    EXPECT_NEAR(angle, travelled / R, 1e-2 * travelled / R);
    // Rolling along x turns the ball about the table's y axis, the scene's z axis.
    EXPECT_NEAR(later.Orientation.x, 0.0f, 1e-6f);
    EXPECT_NEAR(later.Orientation.y, 0.0f, 1e-6f);

    // No roll at the start of rolling (vr = 0, no side roll): the orientation stays.
    BallState stunned = MovingBall(500.0, 500.0, 1.0, 0.0, -2.5 / R);
    stunned.Orientation = {0.5f, 0.5f, 0.5f, 0.5f};
    const BallState same = physics.AdvanceBall(stunned, 0.2, physics.StopTime(stunned));
    EXPECT_EQ(same.Orientation.x, 0.5f);
    EXPECT_EQ(same.Orientation.w, 0.5f);
}

TEST_F(MotionModelTest, NonFiniteSpinIsZeroedInPlace) {
    // The check reads the caller's ball after PositionAt, so the spins must have been overwritten
    // in the object passed in, not just in a copy.
    BallState ball = MovingBall(500.0, 500.0, 1.0, 0.0, NAN, INFINITY, -INFINITY);
    const Point2D p = physics.PositionAt(ball, 0.5);
    EXPECT_TRUE(std::isfinite(p.X));
    EXPECT_EQ(ball.Spin[0], 0.0);
    EXPECT_EQ(ball.Spin[1], 0.0);
    EXPECT_EQ(ball.Spin[2], 0.0);
}

TEST_F(MotionModelTest, ABallAtRestStaysWhereItIs) {
    BallState ball = RestingBall(321.0, 654.0);
    ball.Velocity = {1.0, 1.0};
    // A ball not flagged as moving is not advanced: its stored velocity is ignored for position,
    // and VelocityAt returns it unchanged.
    EXPECT_EQ(physics.PositionAt(ball, 3.0).X, 321.0);
    EXPECT_EQ(physics.VelocityAt(ball, 3.0).X, 1.0);
}
