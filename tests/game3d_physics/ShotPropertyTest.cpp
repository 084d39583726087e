#include "engine3d/scene/TableGeometry.h"
#include "game3d/physics/PlaneMath.h"
#include "game3d/physics/SimulateShot.h"
#include "tests/support/physics/ShotFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace fixtures;
using namespace plane;

namespace {

// Translational and rotational energy per unit mass of every ball on the table (true velocity v + S).
double KineticEnergy(const ShotKeyframe& keyframe, double radius) {
    double energy = 0.0;
    for (const BallState& ball : keyframe.Balls) {
        if (ball.Pocketed || !ball.Moving)
            continue;
        const Point2D d = Normalise(ball.Velocity);
        const Point2D trueVelocity = ball.Velocity + (radius * ball.Spin[SpinSide]) * RightOf(d);
        const double spin = ball.Spin[0] * ball.Spin[0] + ball.Spin[1] * ball.Spin[1] + ball.Spin[2] * ball.Spin[2];
        energy += 0.5 * Dot(trueVelocity, trueVelocity) + 0.2 * radius * radius * spin;
    }
    return energy;
}

bool IsFinite(const ShotKeyframe& keyframe) {
    for (const BallState& b : keyframe.Balls) {
        const double values[] = {b.Position.X,        b.Position.Y,    b.Velocity.X,    b.Velocity.Y,
                                 b.Spin[0],           b.Spin[1],       b.Spin[2],       b.DisplayPosition.X,
                                 b.DisplayPosition.Y, b.Orientation.x, b.Orientation.y, b.Orientation.z,
                                 b.Orientation.w};
        for (double v : values)
            if (!std::isfinite(v))
                return false;
    }
    return std::isfinite(keyframe.Time);
}

// On the slate or inside a pocket's mouth: never beyond the rail line, and beyond the cushion noses
// only close to a pocket.
bool OnTable(const TableGeometry& table, const Point2D& p) {
    Point2D innerMin, innerMax, outerMin, outerMax;
    table.GetInnerCorners(innerMin, innerMax);
    table.GetOuterCorners(outerMin, outerMax);
    const double r = table.BallRadius - 0.01;
    if (p.X < outerMin.X || p.Y < outerMin.Y || p.X > outerMax.X || p.Y > outerMax.Y)
        return false;
    if (p.X >= innerMin.X + r && p.Y >= innerMin.Y + r && p.X <= innerMax.X - r && p.Y <= innerMax.Y - r)
        return true;
    for (const Point2D& pocket : table.Pockets)
        if (Length(p - pocket) < table.CornerHalfMouth + 3.0 * table.BallRadius)
            return true;
    return false;
}

double WorstOverlap(const ShotKeyframe& keyframe, double radius) {
    double worst = 0.0;
    for (size_t i = 0; i < keyframe.Balls.size(); ++i)
        for (size_t j = i + 1; j < keyframe.Balls.size(); ++j) {
            const BallState& a = keyframe.Balls[i];
            const BallState& b = keyframe.Balls[j];
            if (a.Pocketed || b.Pocketed)
                continue;
            worst = std::max(worst, 2.0 * radius - Length(a.Position - b.Position));
        }
    return worst;
}

class ShotPropertyTest : public ::testing::TestWithParam<uint32_t> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(BothTables, ShotPropertyTest, ::testing::Values(kPool, kSnooker));

TEST_P(ShotPropertyTest, RandomStrikesEndFiniteOnTheTableWithoutGainingEnergy) {
    Physics& physics = LoadTable(GetParam());
    const TableGeometry& table = TableGeometry::Instance();
    std::mt19937 random(1234 + GetParam());
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Point2D innerMin, innerMax;
    table.GetInnerCorners(innerMin, innerMax);
    const double R = table.BallRadius;
    const double radius = physics.GetBallRadius();
    const int strikes = 1500;
    for (int shot = 0; shot < strikes; ++shot) {
        const Point2D cue = {innerMin.X + R + unit(random) * (innerMax.X - innerMin.X - 2 * R),
                             innerMin.Y + R + unit(random) * (innerMax.Y - innerMin.Y - 2 * R)};
        std::vector<BallState> balls = GetParam() == kPool ? PoolRack(table, cue) : SnookerSetup(table, cue);
        // Object balls that the random cue ball would touch are taken off the table.
        for (size_t i = 1; i < balls.size(); ++i)
            if (Length(balls[i].Position - cue) < 2 * R + 0.5)
                balls[i].Pocketed = 1;
        const double speed = 0.05 + unit(random) * 11.95;
        const double rate = speed / radius;
        std::vector<ShotKeyframe> keyframes{Struck(balls, unit(random) * 2 * M_PI, speed,
                                                   (unit(random) * 2 - 1) * 1.5 * rate,
                                                   (unit(random) * 2 - 1) * 0.3 * rate, (unit(random) * 2 - 1) * rate)};
        ShotReport report;
        ASSERT_TRUE(SimulateShot(physics, keyframes, report)) << "shot " << shot;
        double energy = KineticEnergy(keyframes[0], radius);
        for (size_t k = 0; k < keyframes.size(); ++k) {
            const ShotKeyframe& keyframe = keyframes[k];
            ASSERT_TRUE(IsFinite(keyframe)) << "shot " << shot << " keyframe " << k;
            // The straight-chord test of a sub-step can miss a grazing contact of a strongly curving
            // sliding ball by a fraction of a millimetre.
            ASSERT_LE(WorstOverlap(keyframe, R), 1.0) << "shot " << shot << " keyframe " << k;
            for (size_t i = 0; i < keyframe.Balls.size(); ++i) {
                if (keyframe.Balls[i].Pocketed)
                    continue;
                ASSERT_TRUE(OnTable(table, keyframe.Balls[i].Position))
                    << "shot " << shot << " keyframe " << k << " ball " << i;
            }
            const double next = KineticEnergy(keyframe, radius);
            // Throw hands vertical spin to the touched ball, which can raise a spinning ball's spin energy
            // a little (at most 0.15 % in these shots); anything beyond that is a fault.
            ASSERT_LE(next, energy * 1.005 + 1e-9) << "shot " << shot << " keyframe " << k;
            energy = next;
        }
        for (const BallState& ball : keyframes.back().Balls)
            ASSERT_FALSE(ball.Moving);
    }
}
