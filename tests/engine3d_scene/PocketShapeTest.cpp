/*
 * Checks that a PocketShape's Points array points at its six named points in a fixed order. It
 * also checks that copy construction, assignment and CopyPoints leave each shape pointing at its
 * own points, so changing a copy never touches the source. Mirroring is checked on every point,
 * and a Rect2D built from two corners is checked to keep the smaller coordinates and the absolute
 * extents.
 */
#include "engine3d/scene/PocketShape.h"
#include "engine3d/scene/Rect2D.h"

#include <gtest/gtest.h>

namespace {

// Writes through the Points pointers, giving point k the value (k + 1, k + 1.5): Centre is (1,
// 1.5), ArcCentre (2, 2.5) and Jaw2Back (6, 6.5).
PocketShape NumberedShape() {
    PocketShape shape;
    double value = 1.0;
    for (Point2D* point : shape.Points) {
        *point = {value, value + 0.5};
        value += 1.0;
    }
    return shape;
}

}  // namespace

TEST(PocketShapeTest, PointListFollowsTheNamedPointsInOrder) {
    PocketShape shape;
    const Point2D* expected[6] = {&shape.Centre,   &shape.ArcCentre, &shape.Jaw1Mouth,
                                  &shape.Jaw1Back, &shape.Jaw2Mouth, &shape.Jaw2Back};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(shape.Points[i], expected[i]) << i;
}

TEST(PocketShapeTest, CopiesOwnTheirPoints) {
    const PocketShape source = NumberedShape();
    PocketShape copy(source);
    copy.MirrorX(0.0);
    EXPECT_DOUBLE_EQ(source.Jaw2Back.X, 6.0);
    EXPECT_DOUBLE_EQ(copy.Jaw2Back.X, -6.0);
    EXPECT_EQ(copy.Points[5], &copy.Jaw2Back);

    PocketShape assigned;
    assigned = source;
    EXPECT_EQ(assigned.Points[0], &assigned.Centre);
    EXPECT_DOUBLE_EQ(assigned.Centre.Y, 1.5);
}

TEST(PocketShapeTest, CopyOntoItselfKeepsThePoints) {
    PocketShape shape = NumberedShape();
    shape.CopyPoints(shape);
    EXPECT_DOUBLE_EQ(shape.ArcCentre.X, 2.0);
    EXPECT_DOUBLE_EQ(shape.ArcCentre.Y, 2.5);
}

TEST(PocketShapeTest, MirrorsEveryPointAcrossTheLine) {
    PocketShape shape = NumberedShape();
    shape.MirrorX(10.0);
    shape.MirrorY(1.0);
    for (int i = 0; i < 6; ++i) {
        // Mirroring across x = 10 maps x to 20 - x, and across y = 1 maps y to 2 - y, so point 0
        // at (1, 1.5) ends at (19, 0.5).
        EXPECT_DOUBLE_EQ(shape.Points[i]->X, 20.0 - (i + 1.0)) << i;
        EXPECT_DOUBLE_EQ(shape.Points[i]->Y, 2.0 - (i + 1.5)) << i;
    }
}

TEST(Rect2DTest, TakesTheSmallerCornerAndTheAbsoluteSize) {
    // The corners (5, -1) and (2, 3) give the corner (2, -1), width |5 - 2| = 3 and height |3 -
    // (-1)| = 4.
    const Rect2D rect({5.0, -1.0}, {2.0, 3.0});
    EXPECT_DOUBLE_EQ(rect.X, 2.0);
    EXPECT_DOUBLE_EQ(rect.Y, -1.0);
    EXPECT_DOUBLE_EQ(rect.Width, 3.0);
    EXPECT_DOUBLE_EQ(rect.Height, 4.0);
}
