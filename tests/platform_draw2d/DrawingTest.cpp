#include "platform/draw2d/Graphics.h"

#include <gtest/gtest.h>

namespace {

using draw2d::Brush;
using draw2d::Graphics;
using draw2d::Image;

TEST(Drawing, ClipRectsLimitFillsToTheirUnion) {
    Image image(40, 20);
    Graphics g(image);
    g.SetClipRects({{0, 0, 10, 10}, {20, 10, 10, 10}});
    g.FillRect({0, 0, 40, 20}, Brush::Solid(0xFF0000FF));
    EXPECT_EQ(image.Pixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(image.Pixel(25, 15), 0xFF0000FFu);
    EXPECT_EQ(image.Pixel(15, 5), 0u);
    EXPECT_EQ(image.Pixel(35, 15), 0u);
    g.SetClipRects({});
    g.FillRect({0, 0, 40, 20}, Brush::Solid(0xFFFFFFFF));
    EXPECT_EQ(image.Pixel(15, 5), 0u) << "an empty clip lets nothing through";
    g.ResetClip();
    g.FillRect({0, 0, 40, 20}, Brush::Solid(0xFFFFFFFF));
    EXPECT_EQ(image.Pixel(15, 5), 0xFFFFFFFFu);
}

TEST(Drawing, PushedClipsNarrowTheClipUntilTheyArePopped) {
    Image image(40, 20);
    Graphics g(image);
    g.SetClip({0, 0, 20, 20});
    draw2d::Path triangle;
    triangle.AddLine({0, 0}, {40, 0});
    triangle.AddLine({40, 0}, {0, 20});
    triangle.CloseFigure();
    g.PushClip(triangle);
    g.FillRect({0, 0, 40, 20}, Brush::Solid(0xFF0000FF));
    EXPECT_EQ(image.Pixel(2, 2), 0xFF0000FFu) << "inside both";
    EXPECT_EQ(image.Pixel(15, 17), 0u) << "inside the rectangle, outside the path";
    EXPECT_EQ(image.Pixel(25, 2), 0u) << "inside the path, outside the rectangle";
    g.PopClip();
    g.PushClip(draw2d::RectF{10, 10, 5, 5});
    g.FillRect({0, 0, 40, 20}, Brush::Solid(0xFF00FF00));
    EXPECT_EQ(image.Pixel(12, 12), 0xFF00FF00u);
    EXPECT_EQ(image.Pixel(16, 17), 0u) << "outside the pushed rectangle";
    g.PopClip();
    g.FillRect({0, 0, 40, 20}, Brush::Solid(0xFFFF0000));
    EXPECT_EQ(image.Pixel(15, 17), 0xFFFF0000u) << "the rectangle clip is back";
    EXPECT_EQ(image.Pixel(25, 2), 0u);
}

TEST(Drawing, ImagesScaleIntoTheirRectangleAndPartsStayAtOneToOne) {
    Image source(2, 2);
    {
        Graphics g(source);
        g.FillRect({0, 0, 1, 2}, Brush::Solid(0xFFFF0000));
        g.FillRect({1, 0, 1, 2}, Brush::Solid(0xFF00FF00));
    }
    Image target(100, 50);
    Graphics g(target);
    g.DrawImage(source, {0, 0, 100, 50});
    EXPECT_EQ(target.Pixel(5, 25), 0xFFFF0000u);
    EXPECT_EQ(target.Pixel(95, 25), 0xFF00FF00u);

    Image part(10, 10);
    Graphics p(part);
    p.DrawImageArea(source, {-1, 0}, {0, 0, 10, 10});
    EXPECT_EQ(part.Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(part.Pixel(1, 0), 0u);
    g.DrawImage(Image(), {0, 0, 10, 10});
}

TEST(Drawing, CopyModeReplacesAlpha) {
    Image image(4, 4);
    Graphics g(image);
    g.FillRect({0, 0, 4, 4}, Brush::Solid(0xFFFFFFFF));
    g.SetCopyMode(true);
    g.FillRect({0, 0, 2, 4}, Brush::Solid(0x00000000));
    EXPECT_EQ(image.Pixel(0, 0), 0u);
    g.SetCopyMode(false);
    g.FillRect({2, 0, 2, 4}, Brush::Solid(0x00000000));
    EXPECT_EQ(image.Pixel(3, 0), 0xFFFFFFFFu);
}

TEST(Drawing, RectGradientRunsFromCentreToTransparentEdges) {
    Image image(100, 40);
    Graphics g(image);
    g.FillRect({0, 0, 100, 40}, Brush::RectGradient({0, 0, 100, 40}, 0xB4FFEBAF, 0x00FFFFFF, 0.2f, 0.2f));
    EXPECT_NEAR(static_cast<int>(image.Pixel(50, 20) >> 24), 0xB4, 2);
    EXPECT_LT(image.Pixel(0, 0) >> 24, 10u);
    uint32_t mid = image.Pixel(25, 20) >> 24;
    EXPECT_GT(mid, 20u);
    EXPECT_LT(mid, 0xB0u);
}

TEST(Drawing, RoundedPathOutlineAndDashedLines) {
    Image image(60, 40);
    Graphics g(image);
    draw2d::Path path;
    ASSERT_TRUE(path.IsEmpty());
    path.AddArc({0.5f, 0.5f, 20, 20}, 180, 90);
    path.AddArc({39.5f, 0.5f, 20, 20}, 270, 90);
    path.AddArc({39.5f, 19.5f, 20, 20}, 0, 90);
    path.AddArc({0.5f, 19.5f, 20, 20}, 90, 90);
    path.CloseFigure();
    EXPECT_FALSE(path.IsEmpty());
    g.DrawPath(draw2d::Pen{0xFF000000, 1.0f}, path);
    EXPECT_GT(image.Pixel(30, 0) >> 24, 100u) << "top edge";
    EXPECT_EQ(image.Pixel(0, 0), 0u) << "the rounded corner leaves the box corner";
    EXPECT_EQ(image.Pixel(30, 20), 0u) << "inside stays clear";

    Image line(30, 5);
    Graphics l(line);
    l.DrawLine(draw2d::Pen{0xFF000000, 1.0f, true}, {0, 2.5f}, {30, 2.5f});
    int inked = 0;
    for (int x = 0; x < 30; ++x)
        inked += (line.Pixel(x, 2) >> 24) > 128;
    EXPECT_GT(inked, 15);
    EXPECT_LT(inked, 30) << "a dashed line has gaps";
}

}  // namespace
