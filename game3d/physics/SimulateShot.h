// The shot loop: runs a struck shot step by step until no ball moves, recording a sound frame per step.
// The ball set calls it at the strike; the computer opponent calls it to try shots.
#pragma once

#include "game3d/physics/Physics.h"
#include "game3d/physics/ShotKeyframe.h"
#include "game3d/physics/ShotReport.h"

#include <vector>

// Limits that no real shot reaches (a break takes about 70 steps); they stop a shot that would
// otherwise never end, and a received shot track may hold no more keyframes than such a shot.
constexpr size_t kMaxShotSteps = 10000;
constexpr double kMaxShotSeconds = 600.0;

// `keyframes` holds the state right after the strike first (time 0); later keyframes are replaced.
// Steps of length zero are folded into the step after them, with their sound frames.
// Returns false when the shot had to be cut short (a limit, a failed step or a non-finite result):
// every ball then rests where the last good keyframe has it.
bool SimulateShot(Physics& physics, std::vector<ShotKeyframe>& keyframes, ShotReport& report);
