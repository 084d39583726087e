#include "lobby/gui/GroupControl.h"

#include <gtest/gtest.h>

namespace {

using lobby::FrameItem;
using lobby::GroupControl;
using lobby::ItemRect;

// Heights 20 + 30 + 40 plus two gaps of 10 give 110; the children are 50, 51 and 52 wide, so the
// group is 52 wide. Each child starts after the previous one and a gap: 200, 200 + 20 + 10 = 230
// and 230 + 30 + 10 = 270.
TEST(Layout, ColumnStacksChildrenWithSpacingAndSumsTheirHeights) {
    GroupControl group;
    FrameItem a, b, c;
    group.SetSpacing(0, 10);
    group.SetAlignment(0x222);
    group.SetSize(0x84, 0, 0);
    const int heights[] = {20, 30, 40};
    FrameItem* items[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        items[i]->SetSize(0, 50 + i, heights[i]);
        items[i]->SetAlignment(0x22);
        group.AddChild(items[i], true);
    }
    group.Measure(ItemRect{0, 0, 1024, 768});
    group.Layout(ItemRect{100, 200, 1024, 768});
    EXPECT_EQ(group.GetRect().height, 110);
    EXPECT_EQ(group.GetRect().width, 52) << "widest child";
    EXPECT_EQ(a.GetRect().y, 200);
    EXPECT_EQ(b.GetRect().y, 230);
    EXPECT_EQ(c.GetRect().y, 270);
    EXPECT_EQ(c.GetRect().x, 100);
}

// The width 172 is the children's 100 + 60 plus b's offset of 8 and 4 more from the margins; the
// row is centred at (1024 - 172) / 2 = 426, and b sits after a's 100 and its own offset of 8.
TEST(Layout, RowCentresAndOffsets) {
    GroupControl row;
    FrameItem a, b;
    row.SetAlignment(0x111);
    row.SetSize(0x48, 0, 0);
    row.SetMargins(4, 2);
    a.SetSize(0, 100, 40);
    b.SetSize(0, 60, 20);
    a.SetAlignment(0x22);
    b.SetAlignment(0x42);
    b.SetOffset(8, 0, false);
    row.AddChild(&a, false);
    row.AddChild(&b, false);
    row.Measure(ItemRect{0, 0, 1024, 768});
    row.Layout(ItemRect{0, 0, 1024, 768});
    EXPECT_EQ(row.GetRect().width, 172);
    EXPECT_EQ(row.GetRect().height, 42);
    EXPECT_EQ(row.GetRect().x, (1024 - 172) / 2);
    EXPECT_EQ(b.GetRect().x, row.GetRect().x + 100 + 8);
    EXPECT_EQ(b.GetRect().y, row.GetRect().y + 42 - 20) << "bottom aligned in the running area";
}

// The child covers x and y from 20 to 29, so 30 already lies outside it, and 100 lies outside the
// 100-wide group. Once opaque, the group answers for its child; indexes outside the one child give
// null.
TEST(Layout, HitTestExcludesRightAndBottomEdgesAndFindsChildrenFirst) {
    GroupControl group;
    FrameItem child;
    group.SetSize(0, 100, 100);
    group.SetAlignment(0x22);
    child.SetSize(0, 10, 10);
    child.SetAlignment(0x22);
    child.SetOffset(20, 20, false);
    group.AddChild(&child, false);
    group.Layout(ItemRect{0, 0, 1024, 768});
    EXPECT_EQ(group.HitTest(25, 25), &child);
    EXPECT_EQ(group.HitTest(30, 25), &group) << "x + width is outside the child";
    EXPECT_EQ(group.HitTest(25, 30), &group);
    EXPECT_EQ(group.HitTest(100, 50), nullptr);
    group.SetOpaque(true);
    EXPECT_EQ(group.HitTest(25, 25), &group) << "an opaque group answers as one item";
    EXPECT_EQ(group.GetChild(1), nullptr);
    EXPECT_EQ(group.GetChild(-1), nullptr);
    // Index 5 does not exist; the test only needs the call to return.
    group.SetChildText(5, "ignored");
}

}  // namespace
