// Tables, racks and strikes shared by the physics tests and the physics benchmark.
#pragma once

#include "engine3d/scene/TableGeometry.h"
#include "game3d/physics/Physics.h"
#include "game3d/physics/ShotKeyframe.h"

#include <cstdint>
#include <vector>

namespace fixtures {

constexpr uint32_t kPool = 0;
constexpr uint32_t kSnooker = TableGeometry::GameTypeSnooker;

// Sets up the table of the game type and loads it into the physics.
Physics& LoadTable(uint32_t gameType);

BallState RestingBall(double x, double y);
BallState MovingBall(double x, double y, double vx, double vy, double forward = 0.0, double side = 0.0,
                     double vertical = 0.0);

// Cue ball first (at the given place, at rest), then the rack of the table's game.
std::vector<BallState> PoolRack(const TableGeometry& table, const Point2D& cueBall);
std::vector<BallState> SnookerSetup(const TableGeometry& table, const Point2D& cueBall);

// The first keyframe of a shot: the balls with the cue ball struck.
ShotKeyframe Struck(std::vector<BallState> balls, double angle, double speed, double forward = 0.0, double side = 0.0,
                    double vertical = 0.0);

ShotKeyframe PoolBreak();
ShotKeyframe SnookerBreak();

}  // namespace fixtures
