// The advancing-front triangulator: the cases its builders rely on, and properties over random
// point sets (the triangles tile the convex hull; unconstrained runs are Delaunay).
#include "engine3d/scene/Triangulator.h"

#include "platform/sys/Random15.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Half the cross product of (b - a) and (c - a); a negative value means a, b, c run clockwise, the
// winding the triangulator is expected to produce.
double SignedArea(const std::vector<Point2D>& p, const TriangleIndices& t) {
    const Point2D &a = p[t.a], &b = p[t.b], &c = p[t.c];
    return ((b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y)) / 2;
}

// Builds the convex hull with a monotone chain: points are sorted by X then Y, and a lower and
// then an upper chain drop every point that does not make a left turn. The shoelace sum then gives
// a positive area. The vector is taken by value so the sort does not reorder the caller's points.
double HullArea(std::vector<Point2D> p) {
    std::sort(p.begin(), p.end(),
              [](const Point2D& a, const Point2D& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    auto cross = [](const Point2D& o, const Point2D& a, const Point2D& b) {
        return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
    };
    // Two slots per point bound the length of both chains together.
    std::vector<Point2D> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    // The upper chain may pop only down to lower = k + 1, so it never eats into the finished lower
    // chain. It ends by pushing p[0] again, which closes the polygon for the shoelace loop below.
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    double area = 0;
    for (size_t i = 0; i + 1 < k; ++i)
        area += hull[i].X * hull[i + 1].Y - hull[i + 1].X * hull[i].Y;
    return area / 2;
}

// Distance of d from the centre of the circle through a, b, c, relative to the circle's radius.
double RelativeDistance(const Point2D& a, const Point2D& b, const Point2D& c, const Point2D& d) {
    // Works relative to a: den is twice the cross product of b - a and c - a, and (ux, uy) is the
    // circumcentre offset from a, whose length is the radius. The result is 1 for a point on the
    // circle and above 1 outside it.
    double bx = b.X - a.X, by = b.Y - a.Y, cx = c.X - a.X, cy = c.Y - a.Y;
    double den = 2 * (bx * cy - by * cx);
    double ux = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / den;
    double uy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / den;
    return std::hypot(d.X - a.X - ux, d.Y - a.Y - uy) / std::hypot(ux, uy);
}

// Runs one triangulation over the points; constrained selects the mode that avoids candidates
// touching the front.
std::vector<TriangleIndices> Triangles(const std::vector<Point2D>& points, bool constrained) {
    Triangulator triangulator(points);
    triangulator.Triangulate(constrained);
    return triangulator.Triangles();
}

// Both modes must give the same two clockwise triangles, and their areas must sum to the square's
// 10 × 10 = 100.
TEST(TriangulatorTest, SquareGivesTwoClockwiseTriangles) {
    std::vector<Point2D> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (bool constrained : {false, true}) {
        auto triangles = Triangles(square, constrained);
        ASSERT_EQ(triangles.size(), 2u);
        double area = 0;
        for (const auto& t : triangles) {
            EXPECT_LT(SignedArea(square, t), 0) << "clockwise";
            area -= SignedArea(square, t);
        }
        EXPECT_DOUBLE_EQ(area, 100);
    }
}

// All four points lie on one circle, so both diagonals tie as Delaunay choices; the triangles must
// still cover the diamond's 10 × 10 / 2 = 50 exactly once.
TEST(TriangulatorTest, FourPointsOnACircleGiveTwoTrianglesWithoutOverlap) {
    std::vector<Point2D> circle = {{5, 0}, {0, 5}, {-5, 0}, {0, -5}};
    auto triangles = Triangles(circle, false);
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_DOUBLE_EQ(-SignedArea(circle, triangles[0]) - SignedArea(circle, triangles[1]), 50);
}

// Nothing is produced for no points, for two points, or for collinear points, in either mode.
TEST(TriangulatorTest, TooFewOrCollinearPointsGiveNoTriangles) {
    EXPECT_TRUE(Triangles({}, false).empty());
    EXPECT_TRUE(Triangles({{0, 0}, {1, 1}}, false).empty());
    EXPECT_TRUE(Triangles({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {-1, -1}}, false).empty());
    EXPECT_TRUE(Triangles({{0, 5}, {0, 1}, {0, 3}}, true).empty());
}

TEST(TriangulatorTest, PrimitivesClassifyTurnAndIntersect) {
    Point2D a{0, 0}, b{2, 0};
    struct Case {
        Point2D p;
        PointClass expected;
    };
    // Classifies a point against the directed segment from a to b: a side of the line, on the line
    // past b, before a, strictly between, or equal to one of the ends.
    const Case cases[] = {{{1, 1}, PointClass::Left},       {{1, -1}, PointClass::Right},  {{3, 0}, PointClass::Beyond},
                          {{-1, 0}, PointClass::Behind},    {{1, 0}, PointClass::Between}, {{0, 0}, PointClass::Origin},
                          {{2, 0}, PointClass::Destination}};
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyPoint(c.p, a, b), c.expected) << c.p.X << "," << c.p.Y;

    FrontEdge edge{{0, 0}, {2, 0}, 0, 0, 1};
    // The edge from (0, 0) to (2, 0) turns a quarter turn about its midpoint (1, 0), becoming the
    // edge from (1, 1) to (1, -1).
    RotateEdge(edge);
    EXPECT_DOUBLE_EQ(edge.from.X, 1);
    EXPECT_DOUBLE_EQ(edge.from.Y, 1);
    EXPECT_DOUBLE_EQ(edge.to.X, 1);
    EXPECT_DOUBLE_EQ(edge.to.Y, -1);

    float t = 0;
    FrontEdge horizontal{{0, 0}, {4, 0}};
    // t is the position along the first edge where the second crosses it: x = 1 on an edge of
    // length 4 gives 0.25. Parallel edges report no intersection.
    EXPECT_TRUE(IntersectEdges(horizontal, FrontEdge{{1, -1}, {1, 1}}, t));
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_FALSE(IntersectEdges(horizontal, FrontEdge{{0, 1}, {4, 1}}, t));
}

// Three points on the x axis: the unconstrained run meets tied circles and lays a triangle over
// another; the constrained run passes over the candidates whose segments touch the front and tiles the hull.
TEST(TriangulatorTest, ConstrainedRunPassesOverCandidatesThatTouchTheFront) {
    std::vector<Point2D> points = {{0, 0}, {2, 0}, {1, 1}, {3, 0}, {4, 1}, {1, 3}};
    auto free = Triangles(points, false);
    auto constrained = Triangles(points, true);
    // A triangulation of six points with five on the hull, counting (2, 0) on the bottom edge, has
    // 2 × 6 - 5 - 2 = 5 triangles, so the seven free triangles must overlap. The constrained run
    // gives exactly five, in this order.
    EXPECT_EQ(free.size(), 7u);
    ASSERT_EQ(constrained.size(), 5u);
    const TriangleIndices expected[] = {{0, 5, 2}, {0, 2, 1}, {2, 5, 4}, {1, 2, 3}, {2, 4, 3}};
    double area = 0;
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(constrained[i].a, expected[i].a);
        EXPECT_EQ(constrained[i].b, expected[i].b);
        EXPECT_EQ(constrained[i].c, expected[i].c);
        area -= SignedArea(points, constrained[i]);
    }
    EXPECT_DOUBLE_EQ(area, HullArea(points));
}

TEST(TriangulatorTest, RandomSetsTileTheHullAndAreDelaunay) {
    // The fixed seed makes the 40 runs repeatable; each run uses 3 to 62 points, because 3 +
    // Rand15() % 60 spans that range.
    sys::SeedRand15(7);
    for (int run = 0; run < 40; ++run) {
        std::vector<Point2D> points(3 + sys::Rand15() % 60);
        for (Point2D& p : points)
            p = {sys::Rand15() / 32.767, sys::Rand15() / 32.767};
        auto triangles = Triangles(points, false);
        double area = 0;
        for (const auto& t : triangles) {
            ASSERT_LT(SignedArea(points, t), 0) << "run " << run;
            area -= SignedArea(points, t);
            for (const Point2D& q : points)
                EXPECT_GT(RelativeDistance(points[t.a], points[t.b], points[t.c], q), 1 - 1e-6) << "run " << run;
        }
        // The tolerance is relative to the hull area, so larger point spreads get a proportionally
        // larger allowance.
        EXPECT_NEAR(area, HullArea(points), 1e-6 * HullArea(points)) << "run " << run;
    }
}

}  // namespace
