// One ball of a keyframe: flags, place, rotation and motion, and where the ball is drawn.
// Positions are table-plane points in millimetres (Y of the table plane is the scene's z),
// velocities metres per second, spins radians per second.
#pragma once

#include "engine3d/scene/Point2D.h"
#include "game3d/physics/Quaternion.h"

#include <cstdint>

// Indices into BallState::Spin.
enum BallSpin {
    SpinForward = 0,  // about the horizontal axis across the motion; positive rolls the ball forward
    SpinSide = 1,  // about the direction of motion
    SpinVertical = 2,  // about the vertical axis
};

struct BallState {
    uint8_t Pocketed = 0;
    uint8_t Moving = 0;
    Point2D Position;
    Quaternion Orientation;
    Point2D Velocity;
    double Spin[3] = {0.0, 0.0, 0.0};
    Point2D DisplayPosition;
    Quaternion DisplayOrientation;
};
