// One step of a shot: every ball in ball-number order (the cue ball first) and the step's length.
#pragma once

#include "game3d/physics/BallState.h"

#include <vector>

struct ShotKeyframe {
    std::vector<BallState> Balls;
    double Time = 0.0;  // seconds since the previous keyframe
};
