/*
 * Drives the shared test dialog with synthetic keys, typed text and mouse events. It checks focus
 * movement, text limits, the default Enter action, the routing of button commands and hover fades,
 * and then the painted back buffer. SetUp empties both fields, shows the dialog again and clears
 * the recorded application and group commands. So each test starts with nothing focused and
 * nothing recorded. The fade and edit-field tests build their own items and do not use the dialog.
 */
#include "GuiDriver.h"
#include "GuiTestEnvironment.h"
#include "TestDialog.h"
#include "lobby/gui/EditStringFrame.h"
#include "lobby/gui/GuiManager.h"
#include "platform/sys/Clock.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using lobby::GuiManager;
using namespace gui_test;

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = &TheTestDialog();
        dialog->name.SetValue("");
        dialog->password.SetValue("");
        // Showing again resets the item states, so focus or hover left by an earlier test does not
        // leak. The tab test's first assertion depends on this.
        GuiManager::Instance().ShowDialog(TestDialog::kId, false);
        TestApp().commands.clear();
        dialog->holder.childCommands.clear();
    }

    lobby::FrameItem* Focused() { return GuiManager::Instance().GetFocusedItem(); }

    TestDialog* dialog = nullptr;
};

TEST_F(ToolkitTest, TabMovesTheFocusThroughTheFieldsAndWraps) {
    ASSERT_EQ(Focused(), nullptr);
    // The first Tab, with nothing focused, lands on the first field.
    Key(win::VK_TAB);
    EXPECT_EQ(Focused(), dialog->name.GetField());
    Key(win::VK_TAB);
    EXPECT_EQ(Focused(), dialog->password.GetField());
    Key(win::VK_TAB);
    EXPECT_EQ(Focused(), dialog->name.GetField()) << "wraps to the first tab stop";
    EXPECT_EQ(dialog->name.GetField()->GetState(), lobby::StateFocused);
    EXPECT_EQ(dialog->password.GetField()->GetState(), lobby::StateNormal);
}

TEST_F(ToolkitTest, FieldTakesTypedCharactersUpToItsLimit) {
    Key(win::VK_TAB);
    lobby::EditStringFrame* field = dialog->name.GetField();
    Type("abcdefg");
    EXPECT_EQ(field->GetText(), "abcde") << "maximum length 5";
    Type("\x08\x1b");
    EXPECT_EQ(field->GetText(), "abcde") << "control characters are refused";
    // Trace from "abcde" with the caret at the end. Backspace gives "abcd". Home then Backspace
    // changes nothing. Delete removes the "a", giving "bcd". End then Delete changes nothing. Z is
    // appended, giving "bcdZ" with the caret at 4.
    Key(win::VK_BACK);
    Key(win::VK_HOME);
    Key(win::VK_BACK);
    Key(win::VK_DELETE);
    Key(win::VK_END);
    Key(win::VK_DELETE);
    Type("Z");
    EXPECT_EQ(field->GetText(), "bcdZ");
    EXPECT_EQ(field->GetCaret(), 4);
}

TEST_F(ToolkitTest, EnterRunsTheDefaultItemUnlessItIsDisabled) {
    Key(win::VK_RETURN);
    ASSERT_EQ(TestApp().commands.size(), 1u);
    EXPECT_EQ(TestApp().commands[0], std::make_pair(TestDialog::kGo, 0));
    // The default item is enabled again at the end so that later tests on the shared dialog can
    // still use Enter.
    dialog->SetItemDisabled(TestDialog::kGo, true, false);
    Key(win::VK_RETURN);
    EXPECT_EQ(TestApp().commands.size(), 1u) << "swallowed without a command";
    dialog->SetItemDisabled(TestDialog::kGo, false, false);
}

TEST_F(ToolkitTest, ButtonRowReportsToTheDialogOrToItsParent) {
    // Child 0 is Go (51), outside the child id range, so its command goes to the application.
    // Child 1 is More (4096), which goes only to the holder.
    Click(*dialog->menu.GetChild(0));
    ASSERT_EQ(TestApp().commands.size(), 1u);
    EXPECT_EQ(TestApp().commands[0], std::make_pair(TestDialog::kGo, 0));
    Click(*dialog->menu.GetChild(1));
    EXPECT_EQ(dialog->holder.childCommands, std::vector<int>{TestDialog::kMore});
    EXPECT_EQ(TestApp().commands.size(), 1u) << "child ids go to the parent, not to the dialog";
    Click(*dialog->menu.GetChild(2));
    EXPECT_EQ(TestApp().commands.size(), 1u) << "a disabled button does nothing";

    // The press and the release must both fall on the same button for a command to be sent.
    Mouse(win::WM_LBUTTONDOWN, CentreOf(*dialog->menu.GetChild(0)));
    Mouse(win::WM_LBUTTONUP, CentreOf(dialog->box));
    EXPECT_EQ(TestApp().commands.size(), 1u) << "released outside the button";
}

TEST_F(ToolkitTest, HoverFollowsTheMouseAndStartsTheFade) {
    lobby::FrameItem* go = dialog->menu.GetChild(0);
    Mouse(win::WM_MOUSEMOVE, CentreOf(*go));
    EXPECT_EQ(go->GetState(), lobby::StateHover);
    EXPECT_TRUE(go->GetFade().running);
    Mouse(win::WM_MOUSEMOVE, CentreOf(dialog->box));
    EXPECT_EQ(go->GetState(), lobby::StateNormal);
    // Leaving hover while pressed goes straight back to Normal with no fade, unlike the plain
    // hover exit above.
    go->SetPressed(true);
    go->SetHover(false);
    EXPECT_EQ(go->GetState(), lobby::StateNormal);
    EXPECT_FALSE(go->GetFade().running) << "leaving the pressed state starts no fade";
}

// A lone glowing text item painted on an offscreen image, so that the fade advances one step per
// paint with no dialog and no timer.
TEST(FadeTest, GlowFadesInAndOutByAtLeastOneHundredthPerPaint) {
    RegisterTestResources();
    lobby::FrameItem item;
    item.SetText("Play");
    item.SetStyle(lobby::Style::Text | lobby::Style::Glow | lobby::Style::Active, false);
    item.fontSet = 3;
    item.colourSet = 14;
    item.SetSize(0, 120, 40);
    item.Layout(lobby::ItemRect{0, 0, 200, 60});
    draw2d::Image image(200, 60);
    draw2d::Graphics g(image);

    item.SetHover(true);
    ASSERT_TRUE(item.GetFade().running);
    EXPECT_EQ(item.GetFade().level, 0.0f);
    // Five paints at the minimum step of 0.01 each give a level of 0.05.
    for (int i = 0; i < 5; ++i)
        item.Paint(g, false);
    EXPECT_NEAR(item.GetFade().level, 0.05f, 1e-4f) << "no timer runs: the minimum step";
    item.SetHover(false);
    EXPECT_TRUE(item.GetFade().running) << "a running fade keeps its level and turns";
    EXPECT_NEAR(item.GetFade().level, 0.05f, 1e-4f);
    int paints = 0;
    // From 0.05 at 0.01 per paint, the level takes five paints to reach zero, with one more
    // allowed for float rounding. The cap of 100 only stops a fade that never ends.
    while (item.GetFade().running && paints < 100) {
        item.Paint(g, false);
        ++paints;
    }
    EXPECT_GE(paints, 5) << "down by 0.01 a paint";
    EXPECT_LE(paints, 6);
    EXPECT_EQ(item.GetFade().level, 0.0f);
}

TEST(EditStringFrameTest, ScrollingFieldShowsTheCharactersBeforeTheCaret) {
    // A limit of 55 admits the 30 characters below. The field built with 0 further down gets the
    // default limit instead.
    lobby::EditStringFrame field(55);
    field.SetVisibleLength(10);
    field.SetText(std::string(30, 'x'));
    field.SetFocused(true);
    EXPECT_EQ(field.GetCaret(), 30);
    // With 10 visible characters and the caret at 30, the visible part starts at 30 - 10 = 20.
    EXPECT_EQ(field.GetFirstVisible(), 20);
    field.OnKey(win::VK_HOME, false);
    EXPECT_EQ(field.GetFirstVisible(), 0);
    EXPECT_FALSE(field.OnKey(win::VK_BACK, false)) << "Backspace at the start changes nothing";
    field.OnKey(win::VK_END, false);
    EXPECT_FALSE(field.OnKey(win::VK_DELETE, false)) << "Delete at the end changes nothing";
    lobby::EditStringFrame standard(0);
    standard.SetText(std::string(25, 'y'));
    // Typing into a field already past the default limit of 20 is refused.
    EXPECT_FALSE(standard.OnKey('z', true)) << "the default maximum is 20";
}

TEST_F(ToolkitTest, ScreenshotOfTheDialogShowsItsItems) {
    GuiManager& gui = GuiManager::Instance();
    gui.ShowDialog(TestDialog::kId, true);
    // Showing a dialog resets its items' states, the selection included.
    dialog->swatch.SetSelected(true);
    gui.InvalidateItem(&dialog->swatch);
    Key(win::VK_TAB);
    Type("Ab");
    Key(win::VK_TAB);
    Type("xyz");
    const draw2d::Image background = draw2d::Image::FromFile("Images/screen_lobby.jpg");
    ASSERT_FALSE(background.IsEmpty());
    const draw2d::Image& surface = gui.GetBackBuffer();
    // Counts the pixels inside a rectangle that differ from the background, comparing the same
    // coordinates in both images at 1:1.
    auto changed = [&](const lobby::ItemRect& r) {
        int count = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                count += surface.Pixel(x, y) != background.Pixel(x, y);
        return count;
    };
    // The focus changes repaint through the animation timer, which runs in the message loop: pump until
    // the last field typed into shows its text, or a time-out.
    const uint32_t until = sys::TimeGetTime() + 5000;
    // The signed difference keeps the deadline check right even if the millisecond clock wraps
    // between the two readings.
    while (changed(dialog->password.GetField()->GetRect()) <= 40 && static_cast<int32_t>(sys::TimeGetTime() - until) < 0) {
        Pump();
        sys::SleepMs(10);
    }
    // The PNG is written beside the test executable, whose path /proc/self/exe gives on Linux.
    const std::string path =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lobby_gui_dialog.png").string();
    ASSERT_TRUE(surface.SavePng(path));

    EXPECT_EQ(surface.Pixel(1000, 700), background.Pixel(1000, 700)) << "the background image at 1:1";
    const lobby::ItemRect& swatch = dialog->swatch.GetRect();
    EXPECT_EQ(surface.Pixel(swatch.x + 30, swatch.y + 20), 0xFFA89A6Fu) << "the fill of a selected item";
    const lobby::ItemRect& box = dialog->box.GetRect();
    // One pixel on the box's top edge must differ from the background and one in its middle must
    // not, so the Frame style draws only an outline.
    EXPECT_NE(surface.Pixel(box.x + 100, box.y), background.Pixel(box.x + 100, box.y)) << "the frame's top edge";
    EXPECT_EQ(surface.Pixel(box.x + 100, box.y + 50), background.Pixel(box.x + 100, box.y + 50)) << "inside";

    EXPECT_GT(changed(dialog->name.GetField()->GetRect()), 40) << "typed text and the dotted line";
    EXPECT_GT(changed(dialog->password.GetField()->GetRect()), 40) << "asterisks and the caret";
    EXPECT_GT(changed(dialog->menu.GetChild(0)->GetRect()), 20) << "button text";
}

}  // namespace
