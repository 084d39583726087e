/*
 * Builds one ball's motion in closed form. The constructor derives the phase times, the velocities
 * and the slide displacement once from the keyframe state, and PositionAt and VelocityAt evaluate
 * them for any time, clamped at the stop.
 */
#include "game3d/physics/BallMotion.h"

#include "game3d/physics/PlaneMath.h"

#include <algorithm>
#include <cmath>

using namespace plane;

BallMotion::BallMotion(const BallState& ball, double slideDecel, double rollDecel, double radius)
    : Moving(ball.Moving != 0),
      Start(ball.Position),
      Velocity(ball.Velocity),
      SlideDecel(slideDecel),
      RollDecel(rollDecel) {
    if (!Moving)
        return;
    const double wf = ball.Spin[SpinForward];
    const double ws = ball.Spin[SpinSide];
    Speed = Length(Velocity);
    Direction = Normalise(Velocity);
    Side = RightOf(Direction);
    Drift = (radius * ws) * Side;
    SlideVelocity = Velocity + Drift;
    // With speed 1 m/s and no forward spin, RollSpeed is 5/7 ≈ 0.714 m/s; with a slide
    // deceleration of 0.98 m/s² the slide lasts 0.286 / 0.98 ≈ 0.29 s.
    RollSpeed = (5.0 / 7.0) * Speed + (2.0 / 7.0) * radius * wf;
    // Forward spin above Speed / radius outruns rolling, so the slide speeds the ball up.
    Sigma = wf > Speed / radius ? 1.0 : -1.0;
    SlideTime = std::fabs(Speed - RollSpeed) / slideDecel;
    const double sideSpeed = radius * ws;
    RollTime = std::sqrt(RollSpeed * RollSpeed + sideSpeed * sideSpeed) / rollDecel;
    RollVelocity = RollSpeed * Direction + Drift;
    RollDirection = Normalise(RollVelocity);
    SlideDisplacement = SlideTime * SlideVelocity + (Sigma * slideDecel * SlideTime * SlideTime / 2.0) * Direction;
}

Point2D BallMotion::PositionAt(double t) const {
    if (!Moving)
        return Start;
    const double te = std::min(t, StopTime());
    Point2D moved;
    if (te < SlideTime) {
        moved = te * SlideVelocity + (Sigma * SlideDecel * te * te / 2.0) * Direction;
    } else {
        const double tau = te - SlideTime;
        moved = SlideDisplacement + tau * RollVelocity - (RollDecel * tau * tau / 2.0) * RollDirection;
    }
    // The sum is in metres and the start in millimetres.
    return Start + 1000.0 * moved;
}

Point2D BallMotion::VelocityAt(double t) const {
    if (!Moving)
        return Velocity;
    // At or before the keyframe, the sliding velocity is returned with its drift included.
    if (t <= 0.0)
        return SlideVelocity;
    const double te = std::min(t, StopTime());
    if (te < SlideTime)
        return SlideVelocity + (Sigma * SlideDecel * te) * Direction;
    return RollVelocity - (RollDecel * (te - SlideTime)) * RollDirection;
}
