/*
 * Checks each message box that the test environment registers against a table of its expected id,
 * text, button labels, the command each button reports, and its offsets. Boxes and table rows are
 * paired by position, so both must list the boxes in the same order. Buttons are clicked through
 * the GUI manager's mouse input, after their surface coordinates are scaled into the window, and
 * each click must record exactly one (box id, button id) command in the test application.
 */
#include "DialogsTestEnvironment.h"
#include "lobby/dialogs/MessageText.h"
#include "lobby/dialogs/MsgBox.h"
#include "lobby/gui/GuiManager.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lobby::GuiManager;
using lobby::MsgBox;

// buttonIds runs parallel to buttons: entry b is the id reported when button b is clicked.
struct BoxCase {
    int id;
    const char* text;
    std::vector<std::string> buttons;
    std::vector<int> buttonIds;
    int offsetX;
    int offsetY;
};

const BoxCase kBoxes[] = {
    {11, "Are you sure to exit?", {"no", "yes"}, {26, 25}, -70, 50},
    {12, "Connecting to server. Please wait...", {"abort"}, {30}, 15, -75},
    {13, "Internet connection not available.", {"cancel", "retry"}, {27, 31}, 15, -75},
    {14, "Login failure. Plase check login and password.", {"back", "retry"}, {28, 31}, 15, -75},
    {15, "Connecting to server. Please wait...", {"cancel"}, {27}, 10, -55},
    {16, "Server not available.", {"back", "retry"}, {28, 31}, 10, -55},
    {17, "Invitation rejected by peer.", {"ok"}, {24}, 10, -55},
    {18, "Spectator rejected by peer.", {"ok"}, {24}, 10, -55},
    {19, "Connecting to players. Please wait...", {"abort"}, {30}, 10, -55},
    {20, "New updates were found. Would you like to download them?", {"yes", "no"}, {25, 26}, 10, -55},
    {21, "Downloading updates. Please wait...", {"cancel"}, {27}, 10, -55},
    {22, "Finished downloading updates.", {"ok"}, {24}, 10, -55},
    {23, "3D Module failure.", {"abort"}, {30}, 10, -55},
};

// Presses and releases the left button over the item, through the GUI manager's window input.
void ClickItem(const lobby::FrameItem& item) {
    GuiManager& gui = GuiManager::Instance();
    const lobby::ItemRect& s = gui.GetSurfaceRect();
    const lobby::ItemRect& r = item.GetRect();
    // Maps the item's centre from the kSurfaceWidth by kSurfaceHeight surface into the on-screen
    // surface rect, adding half the on-screen size before dividing. For example, with a centre at
    // 120 and an on-screen width equal to kSurfaceWidth, x is s.x + 120.
    const int x = s.x + ((r.x + r.width / 2) * s.width + s.width / 2) / GuiManager::kSurfaceWidth;
    const int y = s.y + ((r.y + r.height / 2) * s.height + s.height / 2) / GuiManager::kSurfaceHeight;
    // The move comes before the press, so the item under the cursor is known when the button goes
    // down.
    gui.OnMouse(win::WM_MOUSEMOVE, x, y, 0);
    gui.OnMouse(win::WM_LBUTTONDOWN, x, y, win::MK_LBUTTON);
    gui.OnMouse(win::WM_LBUTTONUP, x, y, 0);
}

TEST(MsgBox, EveryBoxHasItsTextAndButtonsAndReportsEachButtonWithItsId) {
    const std::vector<MsgBox*>& boxes = TheBoxes();
    ASSERT_EQ(boxes.size(), std::size(kBoxes));
    for (size_t i = 0; i < boxes.size(); ++i) {
        const BoxCase& c = kBoxes[i];
        MsgBox& box = *boxes[i];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(box.GetId(), c.id);
        EXPECT_TRUE(box.HasStyle(lobby::DialogStyle::Box));
        EXPECT_EQ(box.GetText(), c.text);
        EXPECT_EQ(box.OffsetX(), c.offsetX);
        EXPECT_EQ(box.OffsetY(), c.offsetY);
        const lobby::SelectMenu& row = box.GetButtons();
        ASSERT_EQ(row.ChildCount(), static_cast<int>(c.buttons.size()));
        GuiManager::Instance().ShowDialog(c.id, false);
        for (int b = 0; b < row.ChildCount(); ++b) {
            EXPECT_EQ(row.GetChild(b)->GetText(), c.buttons[static_cast<size_t>(b)]);
            // Commands are cleared before each click, so the single recorded pair belongs to this
            // button.
            TestApp().commands.clear();
            ClickItem(*row.GetChild(b));
            ASSERT_EQ(TestApp().commands.size(), 1u) << c.buttons[static_cast<size_t>(b)];
            EXPECT_EQ(TestApp().commands[0], std::make_pair(c.id, c.buttonIds[static_cast<size_t>(b)]));
        }
    }
}

TEST(MsgBox, TwoButtonsStandAHundredPixelsApart) {
    for (MsgBox* box : TheBoxes()) {
        const lobby::SelectMenu& row = box->GetButtons();
        if (row.ChildCount() != 2)
            continue;
        const lobby::ItemRect& left = row.GetChild(0)->GetRect();
        const lobby::ItemRect& right = row.GetChild(1)->GetRect();
        // Measures the gap from the left button's right edge to the right button's left edge.
        // Boxes with one button are skipped.
        EXPECT_EQ(right.x - (left.x + left.width), 100) << box->GetId();
    }
}

TEST(MsgBox, AnEmptyTextBringsBackTheTableText) {
    // Index 1 is box 12. Setting an empty text restores its table text, which also leaves the
    // shared box as the other tests expect.
    MsgBox& box = *TheBoxes()[1];
    box.SetText("Connecting to server 'Bramble'. Please wait...");
    EXPECT_EQ(box.GetText(), "Connecting to server 'Bramble'. Please wait...");
    box.SetText("");
    EXPECT_EQ(box.GetText(), "Connecting to server. Please wait...");
}

TEST(MessageText, ButtonLabelsAndUnknownIds) {
    // Ids 29 and 32 are labels no table box uses. 99 and 10 show that unknown ids give an empty
    // text.
    EXPECT_EQ(lobby::GetMessageText(29), "next");
    EXPECT_EQ(lobby::GetMessageText(32), "ignore");
    EXPECT_EQ(lobby::GetMessageText(99), "") << "an unknown id yields an empty text";
    EXPECT_EQ(lobby::GetMessageText(10), "");
}

}  // namespace
