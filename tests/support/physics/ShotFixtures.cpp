/*
 * Builds the ball layouts that physics tests start from. It loads a table into the TableGeometry
 * and Physics instances, places a cue ball and a rack from triangle spots or the table's spots,
 * and turns the cue ball into a moving ball to make a shot's first keyframe. PoolBreak and
 * SnookerBreak call LoadTable first, because their positions are read from the geometry it sets
 * up.
 */
#include "tests/support/physics/ShotFixtures.h"

#include <cmath>

namespace fixtures {

namespace {

// A small gap between racked balls, like a settled rack.
constexpr double kRackGap = 0.1;

// Rows of a triangle from its apex towards the foot cushion (falling y).
std::vector<Point2D> Triangle(const Point2D& apex, double radius, int rows) {
    std::vector<Point2D> spots;
    const double spacing = 2.0 * radius + kRackGap;
    // With rows this far apart, neighbouring balls in adjacent rows are exactly spacing apart, so
    // the rack forms equilateral triangles.
    const double rowStep = spacing * std::sqrt(3.0) / 2.0;
    for (int row = 0; row < rows; ++row)
        for (int k = 0; k <= row; ++k)
            spots.push_back({apex.X + (k - row / 2.0) * spacing, apex.Y - row * rowStep});
    return spots;
}

}  // namespace

// The geometry is initialised for the game type and built before the physics loads the table; both
// are single shared instances, so each call resets them.
Physics& LoadTable(uint32_t gameType) {
    TableGeometry& table = TableGeometry::Instance();
    table.Init(gameType);
    table.Build();
    Physics& physics = Physics::Instance();
    physics.LoadTable();
    return physics;
}

BallState RestingBall(double x, double y) {
    BallState ball;
    ball.Position = {x, y};
    return ball;
}

BallState MovingBall(double x, double y, double vx, double vy, double forward, double side, double vertical) {
    BallState ball = RestingBall(x, y);
    ball.Moving = 1;
    ball.Velocity = {vx, vy};
    ball.Spin[SpinForward] = forward;
    ball.Spin[SpinSide] = side;
    ball.Spin[SpinVertical] = vertical;
    return ball;
}

std::vector<BallState> PoolRack(const TableGeometry& table, const Point2D& cueBall) {
    std::vector<BallState> balls{RestingBall(cueBall.X, cueBall.Y)};
    for (const Point2D& spot : Triangle(table.FootSpot, table.BallRadius, 5))
        balls.push_back(RestingBall(spot.X, spot.Y));
    return balls;
}

std::vector<BallState> SnookerSetup(const TableGeometry& table, const Point2D& cueBall) {
    std::vector<BallState> balls{RestingBall(cueBall.X, cueBall.Y)};
    const Point2D pink = table.Spots[6];
    // The apex is one ball diameter plus the gap below the pink spot, at lower y, so the first red
    // sits just behind the pink.
    const Point2D apex = {pink.X, pink.Y - 2.0 * table.BallRadius - kRackGap};
    for (const Point2D& spot : Triangle(apex, table.BallRadius, 5))
        balls.push_back(RestingBall(spot.X, spot.Y));
    // Yellow, green, brown on the baulk line, then blue, pink and black.
    for (int index : {3, 2, 4, 5, 6, 7})
        balls.push_back(RestingBall(table.Spots[index].X, table.Spots[index].Y));
    return balls;
}

ShotKeyframe Struck(std::vector<BallState> balls, double angle, double speed, double forward, double side,
                    double vertical) {
    // balls must not be empty: element 0 is taken as the cue ball, which is where PoolRack and
    // SnookerSetup put it.
    BallState& cue = balls[0];
    // The speed is split along the angle, so angle 0 moves the ball along +x and pi/2 along +y.
    cue = MovingBall(cue.Position.X, cue.Position.Y, speed * std::cos(angle), speed * std::sin(angle), forward, side,
                     vertical);
    ShotKeyframe keyframe;
    keyframe.Balls = std::move(balls);
    return keyframe;
}

ShotKeyframe PoolBreak() {
    LoadTable(kPool);
    const TableGeometry& table = TableGeometry::Instance();
    // Behind the head string, a little off the long axis, full speed into the rack's apex.
    const Point2D cue = {table.Centre.X + 120.0, table.HeadSpot.Y + 150.0};
    const Point2D apex = table.FootSpot;
    // atan2 of the offset from cue ball to apex gives the direction that aims straight at the
    // apex's centre.
    const double angle = std::atan2(apex.Y - cue.Y, apex.X - cue.X);
    return Struck(PoolRack(table, cue), angle, 12.0, 0.0, 0.0, 0.0);
}

ShotKeyframe SnookerBreak() {
    LoadTable(kSnooker);
    const TableGeometry& table = TableGeometry::Instance();
    // From the D onto the side of the reds.
    const Point2D cue = {table.Spots[4].X + 80.0, table.Spots[4].Y};
    // The offsets are in ball radii from the pink spot, so the aim point follows the table's ball
    // size.
    const Point2D target = {table.Spots[6].X + 4.0 * table.BallRadius, table.Spots[6].Y - 8.0 * table.BallRadius};
    const double angle = std::atan2(target.Y - cue.Y, target.X - cue.X);
    // Struck at speed 8 with forward 40 and vertical 30 spin, unlike the pool break, which carries
    // no spin.
    return Struck(SnookerSetup(table, cue), angle, 8.0, 40.0, 0.0, 30.0);
}

}  // namespace fixtures
