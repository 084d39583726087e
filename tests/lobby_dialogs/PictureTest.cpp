/*
 * Builds a lobby-like dialog, fills its player list, chat board, switch and coin balance, shows it
 * in the main window and saves the back buffer as PNG pictures beside the test executable. The
 * saved screen is read back and compared pixel by pixel with the background image, so a control
 * that drew nothing shows up as a region equal to the background. A message box is then shown over
 * the screen and checked for dimming, a light panel and dark text, and a longer update text is
 * shown for a last picture. The order matters: the dialog is registered and laid out before rows
 * are written, the window exists before any dialog is shown, and messages are pumped after each
 * show so the paint has reached the back buffer.
 */
#include "DialogsTestEnvironment.h"
#include "tests/support/lobby/MessagePump.h"
#include "lobby/gui/GList.h"
#include "lobby/gui/GListScroll.h"
#include "lobby/gui/GSwitchPattern.h"
#include "lobby/gui/GuiManager.h"
#include "lobby/gui/SignedSwitchControl.h"
#include "platform/draw2d/Image.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using lobby::GuiManager;

// A lobby-like screen: a paged player list with header, a chat board with its slider, a labelled
// switch and the coin balance.
class ControlsDialog : public lobby::Dialog {
public:
    static constexpr int kId = 40;

    // The columns are added in order, so the test's GetColumn(0), (1) and (2) reach the name,
    // rating and sign columns, and the chat's GetColumn(1) is its second text column.
    ControlsDialog() : players(8, 26, 26, true, true, true), chat(6, 20, false, 50), limit(true) {
        image = 22;
        players.AddTextColumn(220, "player", true, false, true);
        players.AddNumberColumn(110, "rating", true, 4, 31, 2);
        players.AddSignColumn(100, "plays", false, {27, 28, 29, 26}, 2);
        players.SetAlignment(0x22);
        players.SetOffset(40, 60, false);
        chat.AddTextColumn(120, "", false, true, true);
        chat.AddTextColumn(300, "", false, true, true);
        chat.SetAlignment(0x22);
        chat.SetOffset(40, 480, false);
        limit.SetLabel("shot time");
        limit.SetSizes(180, 44, 160, 44);
        limit.SetAlignment(0x22);
        limit.SetOffset(560, 80, false);
        for (const char* choice : {"1 min", "2 min", "3 min"})
            limit.AddChoice(choice);
        limit.SelectText("2 min");
        // Thirteen images over nine cells with end caps; with the same images ControlsTest expects
        // 12345 to show as "[_12345_]", one blank on each side.
        coins.SetImages({32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44}, 9, true);
        coins.SetNumber(12345);
        coins.SetAlignment(0x22);
        coins.SetOffset(600, 200, false);
        // The four controls become the dialog's children here; the rows and lines are written only
        // after the dialog is registered.
        for (lobby::FrameItem* item : std::initializer_list<lobby::FrameItem*>{&players, &chat, &limit, &coins})
            AddChild(item, false);
    }

    lobby::GList players;
    lobby::GListScroll chat;
    lobby::SignedSwitchControl limit;
    lobby::GSwitchPattern coins;
};

// The pictures go next to the test executable, found through the /proc/self/exe link, so the
// output folder does not depend on the current folder.
std::string PicturePath(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// Drops the alpha byte so colour checks ignore transparency.
uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFF; }

// Sums the three colour channels, giving 0 for black up to 765 for white; the thresholds 500 and
// 450 below are on this scale.
int Brightness(uint32_t argb) { return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)); }

TEST(ControlsPicture, ListSwitchAndCoinBalanceUnderAMessageBox) {
    // Static, so the object registered with the manager by its address stays alive for the rest of
    // the run.
    static ControlsDialog dialog;
    lobby::MsgBox& box = TheBox(16);
    lobby::MsgBox& update = TheBox(20);
    GuiManager& gui = GuiManager::Instance();
    gui.AddDialog(&dialog, ControlsDialog::kId, "Controls");
    gui.LayoutDialogs();

    // In the sign column an 'x' shows the sign in that place and any other character hides it, as
    // ImagePatterns.TriggerShowsTheSignsOfTheMask checks, so "xxxx" on row 2 shows four signs.
    const char* players[][3] = {{"Mirela", "1842", "xx x"},
                                {"Otto K.", "1510", " x"},
                                {"Bot Expert", "2100", "xxxx"},
                                {"fenwick", "987", "x"},
                                {"Jasna", "1333", "  xx"}};
    for (int row = 0; row < 5; ++row)
        dialog.players.SetRow(row, {players[row][0], players[row][1], players[row][2]});
    dialog.players.SetPagerText("page 1 from 3", false);
    dialog.players.SetNextPageDisabled(false, false);
    // Twelve lines are more than the board shows at once, so its slider has a thumb to draw; the
    // test later reads cell 5 as the last chat line.
    for (int line = 1; line <= 12; ++line)
        dialog.chat.AddLine("Mirela:", "line " + std::to_string(line) + " of the chat", false);

    ASSERT_TRUE(TestApp().CreateMainWindow());
    win::HWND window = TestApp().GetMainWindow();
    win::ShowWindow(window, win::SW_SHOWNORMAL);
    win::MoveWindow(window, 0, 0, 1024, 768);
    // Each pump dispatches the waiting messages, paints included, so the back buffer holds the
    // drawn screen before it is saved.
    PumpWindowMessages();
    gui.ShowDialog(ControlsDialog::kId, true);
    PumpWindowMessages();
    // Showing a dialog resets its items' marks; the selection is made on the shown screen.
    dialog.players.SelectRow(2, true);
    PumpWindowMessages();
    // The picture is saved and read back, so the checks look at the same pixels the PNG holds.
    ASSERT_TRUE(gui.GetBackBuffer().SavePng(PicturePath("lobby_controls.png")));
    const draw2d::Image screen = draw2d::Image::FromFile(PicturePath("lobby_controls.png"));

    const draw2d::Image background = draw2d::Image::FromFile("Images/screen_lobby.jpg");
    // Without the background every comparison in differs would be meaningless, so the test stops
    // here.
    ASSERT_FALSE(background.IsEmpty());
    const lobby::ItemRect& selected = dialog.players.GetColumn(0)->GetCell(2)->GetRect();
    // Samples a pixel three pixels inside the top-right corner of the selected row's first cell
    // and expects the selection colour there.
    EXPECT_EQ(Rgb(screen.Pixel(selected.x + selected.width - 3, selected.y + 3)), 0xA89A6Fu) << "selected row";
    // Counts the pixels inside r that differ from the background at the same position; a region
    // where nothing was drawn counts 0, so each threshold below only asks that something was
    // painted there.
    auto differs = [&](const lobby::ItemRect& r) {
        int count = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                count += screen.Pixel(x, y) != background.Pixel(x, y);
        return count;
    };
    EXPECT_GT(differs(dialog.players.GetColumn(1)->GetCell(0)->GetRect()), 20) << "the rating digits";
    EXPECT_GT(differs(dialog.players.GetColumn(2)->GetCell(2)->GetRect()), 40) << "the signs";
    EXPECT_GT(differs(dialog.coins.GetRect()), 200) << "the coin balance";
    EXPECT_GT(differs(dialog.limit.GetSwitch()->GetRect()), 30) << "the switch's text";
    EXPECT_GT(differs(dialog.chat.GetSlider()->GetThumb().GetRect()), 10) << "the slider's thumb";
    EXPECT_GT(differs(dialog.chat.GetColumn(1)->GetCell(5)->GetRect()), 20) << "the last chat line";

    // The box goes over the controls dialog already shown, so the pixels around it still come from
    // the controls screen.
    gui.ShowDialog(box.GetId(), true);
    PumpWindowMessages();
    ASSERT_TRUE(gui.GetBackBuffer().SavePng(PicturePath("lobby_controls_box.png")));
    const draw2d::Image boxed = draw2d::Image::FromFile(PicturePath("lobby_controls_box.png"));
    const lobby::ItemRect& panel = box.GetRect();
    EXPECT_LT(Brightness(boxed.Pixel(20, 20)), Brightness(screen.Pixel(20, 20)))
        << "the screen under the box is dimmed";
    // 500 of the 765 maximum, so the panel must be clearly light.
    EXPECT_GT(Brightness(boxed.Pixel(panel.x + 40, panel.y + 40)), 500) << "the box's light panel";
    const lobby::ItemRect& text = box.GetTextLine().GetRect();
    int dark = 0;
    // Scans the middle row of the box's text line and counts pixels darker than 450; more than ten
    // means text was drawn on the light panel.
    for (int x = text.x; x < text.x + text.width; ++x)
        dark += Brightness(boxed.Pixel(x, text.y + text.height / 2)) < 450;
    EXPECT_GT(dark, 10) << "the box's text";

    // The longest box text the controller writes stands on two lines of the box.
    gui.ShowDialog(ControlsDialog::kId, true);
    PumpWindowMessages();
    update.SetText("A new update is found. Download size 1234 KB. Press Yes to start download.");
    gui.ShowDialog(update.GetId(), true);
    PumpWindowMessages();
    ASSERT_TRUE(gui.GetBackBuffer().SavePng(PicturePath("lobby_controls_box_update.png")));

    // The main window is closed and the close is pumped so it is handled before the test ends.
    win::SendMessage(window, win::WM_CLOSE, 0, 0);
    PumpWindowMessages();
}

}  // namespace
