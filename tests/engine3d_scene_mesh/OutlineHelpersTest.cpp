// Outline helpers keep their fixed roundings: scaling in place, arcs that start and end exactly.
#include "engine3d/scene/OutlineHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(OutlineHelpersTest, ScaleOutlineAppendsAndWorksInPlace) {
    std::vector<Point2D> outline = {{0, 0}, {10, 0}, {10, 20}};
    // The source and destination are the same vector. The three scaled points are appended after
    // the originals, each scaled by 0.5 about (5, 10): (0, 0) gives (5 + 0.5 × -5, 10 + 0.5 × -10)
    // = (2.5, 5), and (10, 20) gives (7.5, 15).
    ScaleOutline(outline, outline, Point2D{5, 10}, 0.5f);
    ASSERT_EQ(outline.size(), 6u);
    EXPECT_DOUBLE_EQ(outline[3].X, 2.5);
    EXPECT_DOUBLE_EQ(outline[3].Y, 5);
    EXPECT_DOUBLE_EQ(outline[5].X, 7.5);
    EXPECT_DOUBLE_EQ(outline[5].Y, 15);
    std::vector<Point2D> other;
    ScaleOutline(other, {{1, 1}}, Point2D{0, 0}, 0.1f);
    // The factor is the float 0.1f, so the result equals that float widened to double, not the
    // decimal 0.1.
    EXPECT_DOUBLE_EQ(other[0].X, double(0.1f));
}

TEST(OutlineHelpersTest, ArcRunsFromStartToEndAngle) {
    std::vector<Point2D> arc;
    float half = 0;
    DegreesToRadians(half, 180);
    EXPECT_EQ(half, float(M_PI));
    // Ten points from angle 0 to π around (100, 50) with radius 20. Both ends are included: the
    // first point is (120, 50) and the last is (80, 50).
    AppendArc(0.0f, half, 10, 100.0, 50.0, 20.0f, arc);
    ASSERT_EQ(arc.size(), 10u);
    EXPECT_DOUBLE_EQ(arc.front().X, 120);
    EXPECT_DOUBLE_EQ(arc.front().Y, 50);
    EXPECT_NEAR(arc.back().X, 80, 1e-5);
    EXPECT_NEAR(arc.back().Y, 50, 1e-5);
    for (const Point2D& p : arc)
        EXPECT_NEAR(std::hypot(p.X - 100, p.Y - 50), 20, 1e-5);
}

}  // namespace
