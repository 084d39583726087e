/*
 * Checks CueAim, the aiming state of a player's cue: elevation, hit point on the ball, tip gap,
 * stroke speed and stroke scale. A stroke moves the tip gap by the input delta. It blends the
 * speed that delta implies over the elapsed time into StrokeSpeed, with a weight that shrinks as
 * the tip nears the ball, and decays the speed when the cue draws back. TakeStrike turns that
 * speed into a strike only once the tip is inside the ball and the host agrees to stop the clock.
 * The static helpers work out where the cue axis leaves the strike sphere and pose the cue for a
 * computer-planned shot.
 */
#include "game3d/cue/CueAim.h"

#include "FakeCueHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Ball radius passed to every call; Degree converts degrees to radians.
constexpr float R = 28.6f;
constexpr float Degree = 3.14159265358979323846f / 180.0f;

// The reset sets elevation to −7°, tip gap to 15 and speed and hit point to zero. The expectations
// show that StrokeScale is left as it was.
TEST(CueAimTest, ResetRestoresTheRestingAim) {
    CueAim aim;
    aim.HitX = aim.HitY = 5.0f;
    aim.TipGap = -3.0f;
    aim.StrokeSpeed = 900.0f;
    aim.Elevation = 0.0f;
    aim.StrokeScale = 3.0f;
    aim.ResetAim();
    EXPECT_FLOAT_EQ(aim.Elevation, -7.0f * Degree);
    EXPECT_EQ(aim.TipGap, 15.0f);
    EXPECT_EQ(aim.StrokeSpeed, 0.0f);
    EXPECT_EQ(aim.HitX, 0.0f);
    EXPECT_EQ(aim.HitY, 0.0f);
    EXPECT_EQ(aim.StrokeScale, 3.0f);
}

TEST(CueAimTest, HitPointIsKeptWithinTheBall) {
    CueAim aim;
    // The x offset is added and the y offset subtracted: (R, −R) moves the hit point to (R, R),
    // which lies outside the ball and is scaled back to radius R, giving R/√2 on each axis. The
    // second call then brings it to (0, 1).
    aim.AdjustHitPoint(R, -R, R);
    EXPECT_NEAR(aim.HitX, R / std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(aim.HitY, R / std::sqrt(2.0f), 1e-4);
    aim.AdjustHitPoint(-R / std::sqrt(2.0f), R / std::sqrt(2.0f) - 1.0f, R);
    EXPECT_NEAR(aim.HitX, 0.0f, 1e-4);
    EXPECT_NEAR(aim.HitY, 1.0f, 1e-4);
}

TEST(CueAimTest, ElevationIsClampedByTheAimingPitch) {
    struct Case {
        float elevation, clamped;
    };
    // With a 12° pitch, 0° is lowered to −0.24°, −20° is raised to −10.8°, and −5° lies between
    // the two and stays.
    const Case cases[] = {{0.0f, -0.24f}, {-20.0f, -10.8f}, {-5.0f, -5.0f}};
    for (const Case& c : cases) {
        CueAim aim;
        aim.Elevation = c.elevation * Degree;
        aim.ClampElevation(12.0f * Degree);
        EXPECT_NEAR(aim.Elevation / Degree, c.clamped, 1e-4) << c.elevation;
    }
}

// A 10-unit forward push over 0.02 s implies 500. With the gap still far from the ball its weight
// is 0.5, so speed goes from 0 to 250 and the gap from 200 to 190.
TEST(CueAimTest, StrokeFollowsTheForwardMovement) {
    CueAim aim;
    aim.TipGap = 200.0f;
    aim.Stroke(-10.0f, 0.02f, R);
    EXPECT_FLOAT_EQ(aim.TipGap, 190.0f);
    EXPECT_NEAR(aim.StrokeSpeed, 250.0f, 1e-3);
}

TEST(CueAimTest, StrokeSmoothsMoreNearTheBall) {
    struct Case {
        float tipGap, f;
    };
    // The gap after the 10 px push decides the weight.
    const Case cases[] = {{5 * R + 10.0f, 0.5f}, {2 * R + 10.0f, 0.35f * 2.0f / 5.0f + 0.15f}, {5.0f, 0.05f}};
    for (const Case& c : cases) {
        CueAim aim;
        aim.TipGap = c.tipGap;
        aim.Stroke(-10.0f, 0.02f, R);
        EXPECT_NEAR(aim.StrokeSpeed, c.f * 500.0f, 1e-2) << c.tipGap;
    }
}

// A positive delta draws back and multiplies the speed by a factor that the cases keep between
// 0.85 and 0.97.
TEST(CueAimTest, DrawingBackDecaysTheSpeed) {
    CueAim aim;
    aim.TipGap = 100.0f;
    aim.StrokeSpeed = 1000.0f;
    aim.Stroke(1.0f, 0.02f, R);  // u = -50: 0.85 + 50 / 1000
    EXPECT_NEAR(aim.StrokeSpeed, 900.0f, 1e-2);
    aim.StrokeSpeed = 1000.0f;
    // 0.01 / 1 s gives u = −0.01, so the factor is 0.85001 and the speed 850.01.
    aim.Stroke(0.01f, 1.0f, R);  // a slow draw decays most: 0.85
    EXPECT_NEAR(aim.StrokeSpeed, 850.01f, 1e-2);
    aim.StrokeSpeed = 1000.0f;
    // Here u = −1000 would give 1.85, so the factor is held at 0.97.
    aim.Stroke(20.0f, 0.02f, R);  // a fast one at least 3 %
    EXPECT_NEAR(aim.StrokeSpeed, 970.0f, 1e-2);
}

// A huge push stops the gap at −R, and a huge draw stops it at 700.
TEST(CueAimTest, TipGapStaysWithinItsRange) {
    CueAim aim;
    aim.Stroke(-1000.0f, 0.02f, R);
    EXPECT_EQ(aim.TipGap, -R);
    aim.Stroke(5000.0f, 0.02f, R);
    EXPECT_EQ(aim.TipGap, 700.0f);
}

// With zero elapsed time the gap still moves but the speed is left alone, and a zero delta at zero
// time does not yield NaN.
TEST(CueAimTest, StrokeWithoutElapsedTimeStaysFinite) {
    CueAim aim;
    aim.TipGap = 200.0f;
    aim.StrokeSpeed = 300.0f;
    aim.Stroke(-10.0f, 0.0f, R);
    EXPECT_EQ(aim.StrokeSpeed, 300.0f);
    EXPECT_EQ(aim.TipGap, 190.0f);
    aim.Stroke(0.0f, 0.0f, R);
    EXPECT_TRUE(std::isfinite(aim.StrokeSpeed));
}

// Rest puts the gap back to its resting 15 and drops any speed, even with the tip pushed into the
// ball.
TEST(CueAimTest, RestingPutsTheTipBackWithoutSpeed) {
    CueAim aim;
    aim.TipGap = -4.0f;
    aim.StrokeSpeed = 700.0f;
    aim.Rest();
    EXPECT_EQ(aim.TipGap, 15.0f);
    EXPECT_EQ(aim.StrokeSpeed, 0.0f);
}

// The 0..1 setting maps linearly onto 0.2..4, and GetStrokeScale inverts it: a scale of 1 reads
// back as (1 − 0.2) / 3.8.
TEST(CueAimTest, StrokeScaleMapsToTheIndicatorRange) {
    CueAim aim;
    aim.SetStrokeScale(0.0f);
    EXPECT_FLOAT_EQ(aim.StrokeScale, 0.2f);
    aim.SetStrokeScale(1.0f);
    EXPECT_FLOAT_EQ(aim.StrokeScale, 4.0f);
    aim.StrokeScale = 1.0f;
    EXPECT_NEAR(aim.GetStrokeScale(), 0.8f / 3.8f, 1e-6);
}

TEST(CueAimTest, StrikePointLeavesTheSphereBehindTheTip) {
    const gfx::D3DXVECTOR3 c(100.0f, R, 200.0f);
    const gfx::D3DXVECTOR3 d(0.0f, 0.0f, 1.0f);
    gfx::D3DXVECTOR3 point;
    // The tip pushed 10 mm into the ball: the axis leaves the R + 7 sphere behind it.
    ASSERT_TRUE(CueAim::IntersectStrikeSphere(d, {c.x, c.y, c.z - R + 10.0f}, c, R, point));
    EXPECT_NEAR(point.z, c.z - (R + 7.0f), 1e-3);
    EXPECT_NEAR(point.x, c.x, 1e-4);
    // A zero direction and an axis passing 2R beside the centre both miss the sphere, and the call
    // reports false.
    EXPECT_FALSE(CueAim::IntersectStrikeSphere({0, 0, 0}, c, c, R, point));
    EXPECT_FALSE(CueAim::IntersectStrikeSphere(d, {c.x + 2 * R, c.y, c.z}, c, R, point));
}

// For a flat cue the returned direction equals the planned (x, z). The tip lies R + tip gap from
// the centre, level with the centre at height R, for each of the four directions.
TEST(CueAimTest, ComputerPoseAimsAlongThePlan) {
    struct Case {
        double x, z;
    };
    const Case cases[] = {{0.0, 1.0}, {1.0, 0.0}, {-0.6, 0.8}, {0.0, -1.0}};
    const gfx::D3DXVECTOR3 c(500.0f, R, 900.0f);
    for (const Case& k : cases) {
        gfx::D3DXMATRIX m;
        gfx::D3DXVECTOR3 d, t;
        CueAim::ComputerPose(k.x, k.z, 0.0f, 15.0f, c, R, m, d, t);
        EXPECT_NEAR(d.x, k.x, 1e-5) << k.x << "," << k.z;
        EXPECT_NEAR(d.z, k.z, 1e-5) << k.x << "," << k.z;
        EXPECT_NEAR(std::hypot(t.x - c.x, t.z - c.z), R + 15.0f, 1e-3);
        EXPECT_NEAR(t.y, R, 1e-4);
    }
    gfx::D3DXMATRIX m;
    gfx::D3DXVECTOR3 d, t;
    CueAim::ComputerPose(0.0, 1.0, 10.0f * Degree, 0.0f, c, R, m, d, t);
    // A positive elevation raises the butt: the direction runs down towards the tip, the tip sits behind and above the centre.
    EXPECT_NEAR(d.y, -std::sin(10.0f * Degree), 1e-5);
    EXPECT_GT(t.y, R);
}

}  // namespace

namespace {

// Host that counts clock-stop requests and answers with Stops.
class ClockHost : public FakeCueHost {
public:
    bool TryStopClock() override {
        ++Asked;
        return Stops;
    }

    bool Stops = true;
    int Asked = 0;
};

TEST(CueAimTest, PushingThroughTheBallStrikesOnTheSphere) {
    struct Case {
        const char* name;
        float tipGap;
        bool stops;
        bool struck;
        int asked;
        float speedLeft;
    };
    // With the tip pushed 5 in, the clock is asked once. If it stops, the strike carries the full
    // 800; if it refuses, nothing is struck. The speed is spent either way. With the tip still
    // outside, the clock is not asked and the speed is kept.
    const Case cases[] = {
        {"pushed in, clock stops", -5.0f, true, true, 1, 0.0f},
        {"pushed in, clock refuses", -5.0f, false, false, 1, 0.0f},
        {"tip still outside", 2.0f, true, false, 0, 800.0f},
    };
    const gfx::D3DXVECTOR3 c(300.0f, R, 400.0f);
    for (const Case& k : cases) {
        CueAim aim;
        aim.TipGap = k.tipGap;
        aim.StrokeSpeed = 800.0f;
        ClockHost host;
        host.Stops = k.stops;
        // The tip sits on the −z axis, R + tipGap from the centre, to match the gap.
        gfx::D3DXVECTOR3 t(c.x, c.y, c.z - R - k.tipGap);
        float strike = 0.0f;
        EXPECT_EQ(aim.TakeStrike({0, 0, 1}, t, c, R, host, strike), k.struck) << k.name;
        EXPECT_EQ(host.Asked, k.asked) << k.name;
        EXPECT_EQ(aim.StrokeSpeed, k.speedLeft) << k.name;
        EXPECT_EQ(strike, k.struck ? 800.0f : 0.0f) << k.name;
        // Whenever the clock is asked, the tip is moved back onto the R + 7 sphere, whatever the
        // answer.
        if (k.asked > 0) {
            EXPECT_NEAR(t.z, c.z - (R + 7.0f), 1e-3) << k.name;
        }
    }
}

}  // namespace
