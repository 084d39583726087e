// The elements' layout numbers without a device: text lines arranged in a cell, the texture
// coordinates of a cell's frames, cells of a multi-cell object, the turned arrow, moving, and the
// timed effects' state.
#include "engine3d/render/GlobalTimer.h"
#include "engine3d/render/SceneController.h"
#include "engine3d/ui/UIFactories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// TearDown releases the scene controller so groups made by Root do not carry over into the next
// test; Root makes a fresh parentless group on each call.
class UIElementsTest : public ::testing::Test {
protected:
    void TearDown() override { SceneController::Instance().Release(); }
    RenderGroup* Root() { return SceneController::Instance().CreateGroup(nullptr, ""); }
};

// Each line starts at the cell's corner plus the side and top margins and moves down by the step
// per line; a zero width or height is derived from the cell. In the first case the cell at (10,
// 20) gives x 13 and y 22, 34, 46, 58, 70 and 82.
TEST_F(UIElementsTest, ArrangeTextsPlacesLinesByMarginsAndStep) {
    struct Case {
        size_t lines;
        int32_t mx, my, mw, mh, step;
        UIRect cell;
        std::vector<UIRect> expected;
    };
    const Case cases[] = {
        {6,
         3,
         2,
         184,
         12,
         12,
         {10, 20, 190, 80},
         {{13, 22, 184, 12},
          {13, 34, 184, 12},
          {13, 46, 184, 12},
          {13, 58, 184, 12},
          {13, 70, 184, 12},
          {13, 82, 184, 12}}},
        // Width and height shared out: width less both side margins, height (80 - 2 * 12 - 2) / 3 = 18.
        {3, 3, 2, 0, 0, 12, {10, 20, 190, 80}, {{13, 22, 184, 18}, {13, 34, 184, 18}, {13, 46, 184, 18}}},
        // One line filling the cell, as the buttons have it.
        {1, 0, 0, 0, 0, 0, {5, 6, 64, 32}, {{5, 6, 64, 32}}},
        // The text field's line: 3 pixels in from each side, the full height.
        {1, 3, 0, 0, 0, 0, {0, 0, 200, 20}, {{3, 0, 194, 20}}},
        // Signed division rounds toward zero: (10 - 2 * 8 - 0) / 3 = -2.
        {3, 0, 0, 0, 0, 8, {0, 0, 50, 10}, {{0, 0, 50, -2}, {0, 8, 50, -2}, {0, 16, 50, -2}}},
    };
    // Every case builds a new cell under a new root, so earlier cases cannot change its lines.
    for (const Case& c : cases) {
        UICellObject* cell = CreateCellObject(Root(), "");
        cell->Create(c.cell, 0xFFFFFFFF, 0, 0, 1, 0);
        // No font is given; the layout numbers need none.
        cell->CreateTexts(c.lines, nullptr, 0xFFFFFFFF, 0, 0);
        cell->ArrangeTexts(c.mx, c.my, c.mw, c.mh, c.step);
        ASSERT_EQ(cell->GetLineCount(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(cell->GetLine(i)->GetRect(), c.expected[i]) << "lines " << c.lines << " line " << i;
    }
}

TEST_F(UIElementsTest, CreateTextsKeepsTheStyleOfKeptLinesAndSettersReachOneOrEveryLine) {
    UICellObject* cell = CreateCellObject(Root(), "");
    cell->Create({0, 0, 100, 40}, 0xFFFFFFFF, 0, 0, 1, 0);
    cell->CreateTexts(2, nullptr, 0x11111111, 0x20, 1);
    cell->CreateTexts(3, nullptr, 0x22222222, 0x25, 2);
    EXPECT_EQ(cell->GetLine(0)->GetColor(), 0x11111111u);
    EXPECT_EQ(cell->GetLine(2)->GetColor(), 0x22222222u);
    EXPECT_EQ(cell->GetLine(2)->GetFormat(), 0x25u);
    // A line index picks one line; both -1 and 3, one past the last line, reach every line, as the
    // shadow loop shows.
    cell->SetTextColor(0x33333333, 1);
    EXPECT_EQ(cell->GetLine(1)->GetColor(), 0x33333333u);
    EXPECT_EQ(cell->GetLine(0)->GetColor(), 0x11111111u);
    for (int line : {-1, 3}) {
        cell->SetTextShadow(uint32_t(line + 5), line);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(cell->GetLine(i)->GetShadow(), uint32_t(line + 5)) << "line " << line;
    }
    cell->SetText("kept", 7, true);
    std::string text = "x";
    EXPECT_FALSE(cell->GetText(text, 7));
    EXPECT_EQ(text, "");
    cell->SetText("middle", 1, true);
    EXPECT_TRUE(cell->GetText(text, 1));
    EXPECT_EQ(text, "middle");
    // Asking for zero lines removes them all.
    cell->CreateTexts(0, nullptr, 0, 0, 0);
    EXPECT_EQ(cell->GetLineCount(), 0u);
}

// Each frame takes 1 / count of the texture's width, and the cell's size against the frame's sets
// how much shows. Frame 2 of 4 gives u 0.5 to 0.75; a 32 by 16 cell over a 64 by 32 frame adds
// 0.25 * 32 / 64 = 0.125 to u and reaches v 0.5; a 128-wide cell on frame 1 runs to 0.25 + 0.25 *
// 2 = 0.75. A frame size of zero maps the whole texture.
TEST_F(UIElementsTest, FrameTextureCoordinatesPerFrame) {
    struct Case {
        UIRect cell;
        int32_t frameWidth, frameHeight;
        uint32_t count, frame;
        float u0, u1, v1;
    };
    const Case cases[] = {
        {{0, 0, 64, 32}, 64, 32, 4, 2, 0.5f, 0.75f, 1.0f},
        {{0, 0, 64, 32}, 64, 32, 4, 0, 0.0f, 0.25f, 1.0f},
        {{0, 0, 64, 32}, 64, 32, 4, 3, 0.75f, 1.0f, 1.0f},
        // Whole texture in both directions.
        {{0, 0, 50, 20}, 0, 0, 1, 0, 0.0f, 1.0f, 1.0f},
        // A cell half as wide and high as its frame shows the frame's top-left quarter, for every frame.
        {{0, 0, 32, 16}, 64, 32, 4, 0, 0.0f, 0.125f, 0.5f},
        {{0, 0, 32, 16}, 64, 32, 4, 2, 0.5f, 0.625f, 0.5f},
        {{0, 0, 32, 16}, 64, 32, 4, 3, 0.75f, 0.875f, 0.5f},
        // Twice as wide as its frame: the next frame shows beside it.
        {{0, 0, 128, 32}, 64, 32, 4, 1, 0.25f, 0.75f, 1.0f},
    };
    for (const Case& c : cases) {
        UICellObject* cell = CreateCellObject(Root(), "");
        cell->Create(c.cell, 0xFF808080, c.frameWidth, c.frameHeight, c.count, 0);
        cell->SetFrame(c.frame);
        // Vertices go top-left, top-right, bottom-right, bottom-left, so 0 and 3 share u0 and 1
        // and 2 share u1.
        const auto& quad = cell->GetQuad();
        EXPECT_FLOAT_EQ(quad[0].u, c.u0) << "cell width " << c.cell.width << " frame " << c.frame;
        EXPECT_FLOAT_EQ(quad[1].u, c.u1) << "cell width " << c.cell.width << " frame " << c.frame;
        EXPECT_FLOAT_EQ(quad[2].u, c.u1);
        EXPECT_FLOAT_EQ(quad[3].u, c.u0);
        EXPECT_FLOAT_EQ(quad[0].v, 0.0f);
        EXPECT_FLOAT_EQ(quad[1].v, 0.0f);
        EXPECT_FLOAT_EQ(quad[2].v, c.v1);
        EXPECT_FLOAT_EQ(quad[3].v, c.v1);
    }
}

// Frame 5 lies past a strip of 2 and is ignored, leaving frame 1 at u 0.5, yet the call still
// shows the hidden cell.
TEST_F(UIElementsTest, FrameSettersShowTheCellAndIgnoreFramesBeyondTheStrip) {
    UICellObject* cell = CreateCellObject(Root(), "");
    cell->Create({0, 0, 64, 32}, 0xFFFFFFFF, 64, 32, 2, 1);
    cell->SetEnabled(false);
    cell->SetFrame(5);
    EXPECT_TRUE(cell->IsEnabled());
    EXPECT_EQ(cell->GetFrame(), 1u);
    EXPECT_FLOAT_EQ(cell->GetQuad()[0].u, 0.5f);
}

// The quad carries z 0.5, rhw 1 and the cell's colour on each corner, clockwise from top-left.
TEST_F(UIElementsTest, QuadCornersInsetAndMoving) {
    UICellObject* cell = CreateCellObject(Root(), "");
    cell->Create({10, 20, 100, 40}, 0xFF123456, 0, 0, 1, 0);
    cell->CreateTexts(1, nullptr, 0, 0, 0);
    cell->ArrangeTexts(0, 0, 0, 0, 0);
    const float corners[4][2] = {{10, 20}, {110, 20}, {110, 60}, {10, 60}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cell->GetQuad()[i].x, corners[i][0]);
        EXPECT_EQ(cell->GetQuad()[i].y, corners[i][1]);
        EXPECT_EQ(cell->GetQuad()[i].z, 0.5f);
        EXPECT_EQ(cell->GetQuad()[i].rhw, 1.0f);
        EXPECT_EQ(cell->GetQuad()[i].colour, 0xFF123456u);
    }
    // Inset(2, 1) moves the left and top edges in by 2 and 1 and the right and bottom edges in by
    // twice that: 110 - 4 = 106 and 60 - 2 = 58; the cell's rectangle stays, while its text line
    // moves up by 1.
    cell->Inset(2, 1);
    const float inset[4][2] = {{12, 21}, {106, 21}, {106, 58}, {12, 58}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cell->GetQuad()[i].x, inset[i][0]) << i;
        EXPECT_EQ(cell->GetQuad()[i].y, inset[i][1]) << i;
    }
    EXPECT_EQ(cell->GetRect(), (UIRect{10, 20, 100, 40})) << "the rectangle stays";
    EXPECT_EQ(cell->GetLine(0)->GetRect(), (UIRect{10, 19, 100, 40}));
    // MoveTo keeps the inset: the quad's first corner goes to 15 + 2 = 17 and 10 + 1 = 11, and the
    // line stays one pixel above the cell.
    cell->MoveTo(15, 10);
    EXPECT_EQ(cell->GetRect(), (UIRect{15, 10, 100, 40}));
    EXPECT_EQ(cell->GetQuad()[0].x, 17.0f);
    EXPECT_EQ(cell->GetQuad()[0].y, 11.0f);
    EXPECT_EQ(cell->GetLine(0)->GetRect(), (UIRect{15, 9, 100, 40}));
    // SetRect changes only the rectangle, so quad and rectangle disagree until something rebuilds
    // the quad.
    cell->SetRect(0, 0, 5, 5);
    EXPECT_EQ(cell->GetQuad()[0].x, 17.0f) << "SetRect does not rebuild the quad";
}

// Three cells of 30 by 10 from (4, 8): OnTop piles them on one rectangle, SideBySide puts the last
// at 4 + 2 * 30 = 64 and grows the object to 90 wide, and Stacked puts it at 8 + 2 * 10 = 28 with
// the object 30 high.
TEST_F(UIElementsTest, MultiCellObjectLaysCellsOutByDirection) {
    struct Case {
        uint32_t direction;
        UIRect object;
        UIRect lastCell;
    };
    const Case cases[] = {
        {UIMultiCellObject::OnTop, {4, 8, 30, 10}, {4, 8, 30, 10}},
        {UIMultiCellObject::SideBySide, {4, 8, 90, 10}, {64, 8, 30, 10}},
        {UIMultiCellObject::Stacked, {4, 8, 30, 30}, {4, 28, 30, 10}},
    };
    for (const Case& c : cases) {
        UIMultiCellObject* cells = CreateMultiCellObject(Root(), "");
        cells->Create({4, 8, 30, 10}, 0xFFFFFFFF, c.direction, 0, 0, 3, 2);
        EXPECT_EQ(cells->GetRect(), c.object) << "direction " << c.direction;
        ASSERT_EQ(cells->GetCellCount(), 3u);
        EXPECT_EQ(cells->GetCell(2)->GetRect(), c.lastCell) << "direction " << c.direction;
        // An index past the last cell gives null.
        EXPECT_EQ(cells->GetCell(3), nullptr);
        EXPECT_EQ(cells->Children().size(), 3u) << "the cells hang under the object's own group";
        // MoveBy moves every cell's rectangle and quad along with the object.
        cells->MoveBy(1, 2);
        EXPECT_EQ(cells->GetCell(2)->GetRect().x, c.lastCell.x + 1);
        EXPECT_EQ(cells->GetCell(2)->GetQuad()[0].y, float(c.lastCell.y + 2));
    }
}

// HideAll hides the object and each cell; SelectCell with a valid index shows the object and that
// cell while cell 0 stays hidden, and an index past the end changes nothing; SetCellFrame shows
// both the object and the cell it sets.
TEST_F(UIElementsTest, MultiCellSelectShowHideAndFrames) {
    UIMultiCellObject* cells = CreateMultiCellObject(Root(), "");
    cells->Create({0, 0, 20, 20}, 0xFFFFFFFF, UIMultiCellObject::SideBySide, 20, 20, 3, 4);
    cells->HideAll();
    EXPECT_FALSE(cells->IsEnabled());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(cells->GetCell(i)->IsEnabled());
    cells->SelectCell(7);
    EXPECT_FALSE(cells->IsEnabled()) << "a cell beyond the last selects nothing";
    cells->SelectCell(1);
    EXPECT_TRUE(cells->IsEnabled());
    EXPECT_FALSE(cells->GetCell(0)->IsEnabled());
    EXPECT_TRUE(cells->GetCell(1)->IsEnabled());
    cells->ShowCell(2, true);
    EXPECT_TRUE(cells->GetCell(2)->IsEnabled());
    cells->ShowCell(1, false);
    EXPECT_FALSE(cells->GetCell(1)->IsEnabled());
    cells->HideAll();
    cells->SetCellFrame(0, 3);
    EXPECT_TRUE(cells->IsEnabled());
    EXPECT_TRUE(cells->GetCell(0)->IsEnabled());
    EXPECT_EQ(cells->GetCell(0)->GetFrame(), 3u);
}

// The pivot sits half the height in from the chosen end on the middle line: right (140 - 5, 50 +
// 5) = (135, 55), left (105, 55). A quarter turn takes vertex 0, at (-35, -5) from the right
// pivot, to (5, -35), that is (140, 20); the left pivot turns the other way. Snapping moves the
// pivot to (136, 54) and rounds, giving (140, 18).
TEST_F(UIElementsTest, ArrowTurnsAboutItsPivot) {
    struct Case {
        float angle;
        bool rightPivot, snap;
        float expected[4][2];
    };
    // Arrow at (100, 50), 40 x 10: h = 5.
    const Case cases[] = {
        {0.0f, true, false, {{100, 50}, {140, 50}, {140, 60}, {100, 60}}},
        // Right pivot (135, 55): a quarter turn clockwise on screen lifts the arrow's left end above it.
        {float(std::numbers::pi / 2), true, false, {{140, 20}, {140, 60}, {130, 60}, {130, 20}}},
        // Left pivot (105, 55) turns the other way: the arrow stays on the same side of its pivot.
        {float(std::numbers::pi / 2), false, false, {{100, 60}, {100, 20}, {110, 20}, {110, 60}}},
        // Snapped pivot (136, 54), vertices rounded.
        {float(std::numbers::pi / 2), true, true, {{140, 18}, {140, 58}, {130, 58}, {130, 18}}},
        {float(std::numbers::pi), true, false, {{170, 60}, {130, 60}, {130, 50}, {170, 50}}},
    };
    for (const Case& c : cases) {
        UIArrow* arrow = CreateArrow(Root(), "");
        arrow->Create({100, 50, 40, 10}, 0xFFFFFFFF, 0, 0, 1, 0);
        arrow->SetAngle(c.angle);
        arrow->SetRightPivot(c.rightPivot);
        arrow->SetPixelSnap(c.snap);
        const auto turned = arrow->TurnedQuad();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(turned[i].x, c.expected[i][0], 1e-3)
                << "angle " << c.angle << " right " << c.rightPivot << " snap " << c.snap << " vertex " << i;
            EXPECT_NEAR(turned[i].y, c.expected[i][1], 1e-3)
                << "angle " << c.angle << " right " << c.rightPivot << " snap " << c.snap << " vertex " << i;
        }
        // Render leaves the stored quad as built; only the drawn copy is turned.
        arrow->Render();
        EXPECT_EQ(arrow->GetQuad()[1].x, 140.0f) << "the quad is turned only for the draw";
    }
}

// Each Render counts the timer's elapsed time off the effect; a flash hides its cell in the first
// frame whose total passes the duration.
TEST_F(UIElementsTest, FlashEffectHidesItsCellInTheFirstFrameAfterItsTime) {
    GlobalTimer& timer = GlobalTimer::Instance();
    UIEffectObject* effect = CreateEffectObject(Root(), "");
    effect->Create({0, 0, 10, 10}, 0xFFFFFFFF, 0, 0, 1, 0);
    effect->SetEffect(UIEffectObject::KindNone, 1.0f, 1.0f, 5.0f, true);
    effect->SetEnabled(false);
    // Start shows a hidden cell when the effect flashes.
    effect->Start();
    EXPECT_TRUE(effect->IsEnabled());
    // Kind 0 uses none of these 1-second frames, so the remaining time stays at 5.
    timer.elapsedTime = 1.0;
    for (int frame = 0; frame < 5; ++frame) {
        effect->Render();
        EXPECT_TRUE(effect->IsEnabled()) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(effect->GetRemaining(), 5.0f) << "an effect of kind 0 draws as a plain cell and uses no time";

    effect->SetEffect(UIEffectObject::KindZoom, 2.0f, 1.0f, 5.0f, true);
    effect->Start();
    // Six frames of 0.75 use 4.5 of the 5 seconds; the seventh reaches 5.25 and hides the cell.
    timer.elapsedTime = 0.75;
    for (int frame = 0; frame < 6; ++frame)
        effect->Render();
    EXPECT_TRUE(effect->IsEnabled()) << "4.5 seconds used";
    effect->Render();
    EXPECT_FALSE(effect->IsEnabled()) << "hidden in the first frame after 5 seconds";
    effect->Start();
    EXPECT_FLOAT_EQ(effect->GetRemaining(), 5.0f) << "a flash shows its cell again";

    UIEffectObject* hidden = CreateEffectObject(Root(), "");
    hidden->Create({0, 0, 10, 10}, 0xFFFFFFFF, 0, 0, 1, 0);
    // Without flash, Start on a hidden cell leaves the remaining time at 0.
    hidden->SetEffect(UIEffectObject::KindZoom, 2.0f, 1.0f, 5.0f, false);
    hidden->SetEnabled(false);
    hidden->Start();
    EXPECT_FLOAT_EQ(hidden->GetRemaining(), 0.0f) << "a hidden cell without flash does not start";
    // The timer is one shared instance, so its value is reset before it can reach later tests.
    timer.elapsedTime = 0.0;
}

}  // namespace
