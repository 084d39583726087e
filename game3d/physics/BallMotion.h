// The closed-form path of one ball from its keyframe state: a sliding phase under constant friction,
// then rolling under constant resistance, then rest. Built once per ball and step, then evaluated at
// any time after the keyframe.
#pragma once

#include "engine3d/scene/Point2D.h"
#include "game3d/physics/BallState.h"

struct BallMotion {
    bool Moving = false;
    Point2D Start;  // mm
    Point2D Velocity;  // keyframe velocity v, m/s
    double Speed = 0.0;  // s = |v|
    Point2D Direction;  // d = v / s
    Point2D Side;  // n = (dy, -dx)
    Point2D Drift;  // S = R ws n
    Point2D SlideVelocity;  // v + S, the true velocity at the keyframe
    double RollSpeed = 0.0;  // vr
    double Sigma = 0.0;  // +1 when topspin speeds the ball up while it slides, else -1
    double SlideDecel = 0.0;
    double RollDecel = 0.0;
    double SlideTime = 0.0;  // ts
    double RollTime = 0.0;  // tr
    Point2D RollVelocity;  // V1 = vr d + S, the velocity when rolling starts
    Point2D RollDirection;  // V1 / |V1|
    Point2D SlideDisplacement;  // metres covered while sliding

    BallMotion() = default;
    // ball's spin and velocity must be finite.
    BallMotion(const BallState& ball, double slideDecel, double rollDecel, double radius);

    double StopTime() const { return SlideTime + RollTime; }
    Point2D PositionAt(double t) const;
    Point2D VelocityAt(double t) const;
};
