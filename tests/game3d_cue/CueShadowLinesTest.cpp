#include "game3d/cue/CueShadowLines.h"

#include "engine3d/scene/TableGeometry.h"
#include "game3d/cue/CueClearance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class CueShadowLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableGeometry& table = TableGeometry::Instance();
        table.Init(1);
        table.Build();
        clearance.Build();
        table.GetOuterSize(size);
        centre = table.Centre;
    }

    CueClearance clearance;
    CueShadowLines shadow;
    Point2D size;
    Point2D centre;
};

TEST_F(CueShadowLinesTest, FlatCueOnTheBedHasTheBaseWidthsWeightsAndTipAlpha) {
    shadow.Build({0, 0, 1}, {float(centre.X), 0.0f, float(centre.Y + 700.0)}, centre);
    EXPECT_FLOAT_EQ(shadow.TipSpread, 1.0f);
    EXPECT_FLOAT_EQ(shadow.ButtSpread, 1.0f);
    EXPECT_FLOAT_EQ(shadow.TipHalfWidth, 7.7f);
    EXPECT_FLOAT_EQ(shadow.ButtHalfWidth, 15.4f);
    ASSERT_EQ(shadow.Lines.size(), 6u);
    const double weights[6] = {0.0, 0.693, 0.980, 0.980, 0.693, 0.0};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(shadow.Lines[i].Weight, weights[i], 1e-3) << i;
    // The outer lines span the half-widths across the cue.
    EXPECT_NEAR(shadow.Lines[0].TipEnd.X - shadow.Lines[5].TipEnd.X, -2 * 7.7, 1e-4);
    EXPECT_NEAR(shadow.Lines[0].ButtEnd.X - shadow.Lines[5].ButtEnd.X, -2 * 15.4, 1e-4);
    const uint32_t tip = shadow.Colour(0.0, shadow.Lines[2].Weight);
    EXPECT_EQ(tip >> 24, 67u);
    EXPECT_EQ(tip & 0xFFFFFF, 0x020202u);
    EXPECT_EQ(shadow.Colour(1.0, shadow.Lines[2].Weight) & 0xFF, 1u);
}

TEST_F(CueShadowLinesTest, RaisedCueSpreadsItsShadow) {
    // Butt raised: the butt's spread factor and width grow, the width capped at ten times the cube.
    const float rise = std::sin(0.3f);
    shadow.Build({0, -rise, std::cos(0.3f)}, {float(centre.X), 40.0f, float(centre.Y)}, centre);
    EXPECT_NEAR(shadow.TipSpread, 1.0f + 40.0f / 1451.0f, 1e-6);
    const float buttY = 40.0f + 1450.0f * rise;
    EXPECT_NEAR(shadow.ButtSpread, (40.0f + 1451.0f) / (1451.0f - buttY + 40.0f), 1e-4);
    EXPECT_NEAR(shadow.ButtHalfWidth, 15.4f * std::min(10.0f, std::pow(shadow.ButtSpread, 3.0f)), 1e-3);
}

TEST_F(CueShadowLinesTest, ClippingByWhereTheTipEndLies) {
    // Wholly on the slate: slate from tip end to butt end, board from the nose height to the rail.
    shadow.Build({0, 0, 1}, {float(centre.X), 0.0f, float(centre.Y + 700.0)}, centre);
    shadow.Clip(clearance, size);
    for (const ShadowLine& line : shadow.Lines) {
        ASSERT_EQ(line.SlatePoints.size(), 2u);
        ASSERT_EQ(line.BoardPoints.size(), 2u);
        EXPECT_FLOAT_EQ(line.SlatePoints[0].Z, float(line.TipEnd.Y));
        EXPECT_FLOAT_EQ(line.SlatePoints[1].Z, float(line.ButtEnd.Y));
        EXPECT_EQ(line.SlatePoints[1].Along, 1.0f);
        EXPECT_EQ(line.BoardPoints[0].Y, 36.0f);
        EXPECT_EQ(line.BoardPoints[1].Y, 42.0f);
        EXPECT_EQ(line.BoardPoints[1].Along, 1.0f);
    }
    // Tip beyond the table's edge: no points at all.
    shadow.Build({0, 0, 1}, {float(centre.X), 0.0f, float(size.Y + 200.0)}, centre);
    shadow.Clip(clearance, size);
    for (const ShadowLine& line : shadow.Lines) {
        EXPECT_TRUE(line.SlatePoints.empty());
        EXPECT_TRUE(line.BoardPoints.empty());
    }
    // Butt over the head rail and beyond: the slate ends at the back of the cushion, the board at the table's edge.
    shadow.Build({0, 0, 1}, {float(centre.X), 0.0f, float(clearance.InnerMin.Y + 300.0)}, centre);
    shadow.Clip(clearance, size);
    for (const ShadowLine& line : shadow.Lines) {
        ASSERT_EQ(line.SlatePoints.size(), 2u);
        ASSERT_EQ(line.BoardPoints.size(), 3u);
        EXPECT_NEAR(line.SlatePoints[1].Z, clearance.OuterMin.Y, 1e-3);
        EXPECT_NEAR(line.BoardPoints[0].Z, clearance.InnerMin.Y, 1e-3);
        EXPECT_NEAR(line.BoardPoints[1].Z, clearance.OuterMin.Y, 1e-3);
        EXPECT_NEAR(line.BoardPoints[2].Z, 0.0, 1e-3);
        EXPECT_LE(line.BoardPoints[2].Along, 1.0f);
    }
}

}  // namespace

namespace {

TEST_F(CueShadowLinesTest, SlateAndBoardStripsJoinTheLines) {
    shadow.Build({0, 0, 1}, {float(centre.X), 0.0f, float(centre.Y + 700.0)}, centre);
    shadow.Clip(clearance, size);
    std::vector<std::vector<ShadowVertex>> slate, board;
    shadow.BuildSlateStrip(clearance, slate);
    ASSERT_EQ(slate.size(), 1u);
    ASSERT_EQ(slate[0].size(), 12u);
    // Butt-side point first on each line; texture spans twice across the outer rectangle.
    EXPECT_FLOAT_EQ(slate[0][0].Z, float(shadow.Lines[0].ButtEnd.Y));
    EXPECT_FLOAT_EQ(slate[0][1].Z, float(shadow.Lines[0].TipEnd.Y));
    const float u = float(2.0 * (slate[0][1].X - clearance.OuterMin.X) / (clearance.OuterMax.X - clearance.OuterMin.X));
    EXPECT_FLOAT_EQ(slate[0][1].U, u);
    EXPECT_EQ(slate[0][5].Colour >> 24, 67u);  // line 2's tip end
    shadow.BuildBoardStrips(size, board);
    ASSERT_EQ(board.size(), 5u);
    for (const auto& strip : board)
        EXPECT_EQ(strip.size(), 4u);
    EXPECT_FLOAT_EQ(board[0][0].V, float(2.0 * board[0][0].Z / size.Y));
    // A line without board points leaves both strips beside it empty.
    shadow.Lines[3].BoardPoints.clear();
    shadow.BuildBoardStrips(size, board);
    EXPECT_TRUE(board[2].empty());
    EXPECT_TRUE(board[3].empty());
    EXPECT_EQ(board[1].size(), 4u);
}

}  // namespace
