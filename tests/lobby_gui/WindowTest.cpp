/*
 * Runs the real main window on an offscreen driver. It checks how the GUI surface is scaled into
 * the window, how posted window messages reach the dialog's items, full-screen switching, minimum
 * sizing and hiding. One window is created before all tests and closed after them, so the tests
 * share its size and mode; each test that changes them puts them back. Posted input is handled
 * only when the queue is pumped. That is why each test pumps after posting or showing and before
 * it reads any state.
 */
#include "GuiDriver.h"
#include "GuiTestEnvironment.h"
#include "TestDialog.h"
#include "lobby/gui/GuiManager.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

namespace {

using lobby::GuiManager;
using namespace gui_test;

// The main window on SDL's offscreen driver; input arrives as posted window messages.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Windowed mode is set before the window is created, so the suite starts out of full
        // screen.
        TestApp().SetFullScreen(false);
        ASSERT_TRUE(TestApp().CreateMainWindow());
        win::ShowWindow(TestApp().GetMainWindow(), win::SW_SHOWNORMAL);
        // Taller than 4:3, so that black bars lie above and below the surface.
        win::MoveWindow(TestApp().GetMainWindow(), 0, 0, 1280, 1024);
        // Pumping lets the move and resize be handled before the first test reads the surface.
        Pump();
    }
    static void TearDownTestSuite() {
        // The close is sent directly and then pumped, so that any messages it posts are handled
        // too.
        win::SendMessage(TestApp().GetMainWindow(), win::WM_CLOSE, 0, 0);
        Pump();
    }
    void SetUp() override {
        dialog = &TheTestDialog();
        TestApp().commands.clear();
    }

    static win::HWND Window() { return TestApp().GetMainWindow(); }
    static void Post(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
        ASSERT_TRUE(win::PostMessage(Window(), message, wParam, lParam));
    }

    TestDialog* dialog = nullptr;
};

TEST_F(WindowTest, SurfaceIsScaledIntoTheClientAreaWithBlackBars) {
    ASSERT_NE(Window(), nullptr);
    GuiManager& gui = GuiManager::Instance();
    win::RECT client;
    ASSERT_TRUE(win::GetClientRect(Window(), &client));
    ASSERT_EQ(client.right, 1280);
    ASSERT_EQ(client.bottom, 1024);
    // A 4:3 surface in a 1280 by 1024 client area fills the width. Its height is 1280 * 3 / 4 =
    // 960, which leaves (1024 - 960) / 2 = 32 rows of black bar above and below.
    const lobby::ItemRect& surface = gui.GetSurfaceRect();
    EXPECT_EQ(surface.x, 0);
    EXPECT_EQ(surface.y, 32);
    EXPECT_EQ(surface.width, 1280);
    EXPECT_EQ(surface.height, 960);

    gui.ShowDialog(TestDialog::kId, true);
    Pump();
    dialog->swatch.SetSelected(true);
    gui.InvalidateItem(&dialog->swatch);
    Pump();
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    // Reads back the scaled image presented to the window, not the back buffer, so the bars can be
    // checked.
    ASSERT_TRUE(gui.ReadPresentedPixels(pixels, width, height));
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 1024);
    // Masking with 0xFFFFFF drops the top byte, so only the colour bits are compared.
    auto at = [&](win::POINT p) { return pixels[static_cast<size_t>(p.y) * width + p.x] & 0xFFFFFF; };
    EXPECT_EQ(at({640, 10}), 0u) << "the bar above the surface";
    EXPECT_EQ(at({640, 1015}), 0u) << "the bar below";
    EXPECT_EQ(at(CentreOf(dialog->swatch)), 0xA89A6Fu) << "the selected swatch, scaled";
}

TEST_F(WindowTest, InputPostedAsMessagesReachesTheItems) {
    GuiManager& gui = GuiManager::Instance();
    gui.ShowDialog(TestDialog::kId, true);
    Pump();
    // The field is emptied so that the two typed characters are its whole text.
    dialog->name.SetValue("");
    Post(win::WM_KEYDOWN, win::VK_TAB, 0);
    Post(win::WM_CHAR, 'o', 0);
    Post(win::WM_CHAR, 'k', 0);
    Pump();
    EXPECT_EQ(dialog->name.GetField()->GetText(), "ok");

    const win::POINT go = CentreOf(*dialog->menu.GetChild(0));
    Post(win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MakeLParam(go.x, go.y));
    Post(win::WM_LBUTTONUP, 0, win::MakeLParam(go.x, go.y));
    Pump();
    ASSERT_EQ(TestApp().commands.size(), 1u);
    EXPECT_EQ(TestApp().commands[0], std::make_pair(TestDialog::kGo, 0));

    const lobby::ItemRect& surface = gui.GetSurfaceRect();
    ASSERT_GT(surface.y, 0);
    // Half the bar's height (for example y = 16 with the surface at y = 32) lies in the top bar,
    // so the click must be dropped.
    Post(win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MakeLParam(go.x, surface.y / 2));
    Post(win::WM_LBUTTONUP, 0, win::MakeLParam(go.x, surface.y / 2));
    Pump();
    EXPECT_EQ(TestApp().commands.size(), 1u) << "points in the black bars are ignored";
}

TEST_F(WindowTest, FullScreenFitsTheSameClientAreaAndATinyWindowTakesNoInput) {
    GuiManager& gui = GuiManager::Instance();
    gui.ShowDialog(TestDialog::kId, true);
    Pump();
    TestApp().SetFullScreen(true);
    // Relayout recomputes the surface for the full-screen flag without a real mode change, and
    // must give the same rectangle as in windowed mode.
    ASSERT_TRUE(gui.Relayout());
    EXPECT_EQ(gui.GetSurfaceRect().y, 32) << "full screen scales to the window's client area too";
    EXPECT_EQ(gui.GetSurfaceRect().height, 960);
    TestApp().SetFullScreen(false);

    // A window too small for one surface row leaves a surface of no size: nothing maps onto it.
    win::MoveWindow(Window(), 0, 0, 1, 1);
    Pump();
    EXPECT_EQ(gui.GetSurfaceRect().height, 0);
    // The click is posted while the surface has no height, and the dialog is shown again before
    // the pump; no command may result.
    Post(win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MakeLParam(0, 0));
    Post(win::WM_LBUTTONUP, 0, win::MakeLParam(0, 0));
    gui.ShowDialog(TestDialog::kId, true);
    Pump();
    EXPECT_TRUE(TestApp().commands.empty());
    // The normal size is restored for the tests that follow.
    win::MoveWindow(Window(), 0, 0, 1280, 1024);
    Pump();
    EXPECT_EQ(gui.GetSurfaceRect().height, 960);
}

TEST_F(WindowTest, AltEnterSwitchesModesBothWaysAndSystemKeysCloseNothing) {
    GuiManager& gui = GuiManager::Instance();
    gui.ShowDialog(TestDialog::kId, true);
    Pump();
    win::RECT windowed;
    ASSERT_TRUE(win::GetWindowRect(Window(), &windowed));
    // Item 71 is the close button, which the test expects to be visible only in full screen.
    lobby::FrameItem* closeButton = dialog->FindItem(71);
    ASSERT_NE(closeButton, nullptr);
    EXPECT_FALSE(closeButton->IsVisible()) << "no window buttons in a window";

    // KF_ALTDOWN_BIT in lParam marks Alt as held, which turns this Return into Alt+Enter.
    Post(win::WM_SYSKEYDOWN, win::VK_RETURN, win::KF_ALTDOWN_BIT);
    Pump();
    EXPECT_TRUE(TestApp().IsFullScreen());
    EXPECT_TRUE(closeButton->IsVisible());
    win::RECT full;
    ASSERT_TRUE(win::GetWindowRect(Window(), &full));
    EXPECT_EQ(full, TestApp().GetFullScreenRect(0));

    Post(win::WM_SYSKEYDOWN, win::VK_RETURN, win::KF_ALTDOWN_BIT);
    Pump();
    EXPECT_FALSE(TestApp().IsFullScreen());
    EXPECT_FALSE(closeButton->IsVisible());
    win::RECT back;
    ASSERT_TRUE(win::GetWindowRect(Window(), &back));
    EXPECT_EQ(back, windowed) << "the windowed placement comes back";

    // Alt+F4 and a Return without the Alt bit, both sent as system keys: the window must survive
    // and the mode must stay windowed.
    Post(win::WM_SYSKEYDOWN, win::VK_F4, win::KF_ALTDOWN_BIT);
    Post(win::WM_SYSKEYDOWN, win::VK_RETURN, 0);
    Pump();
    EXPECT_TRUE(win::IsWindow(Window())) << "Alt+F4 does not close the lobby";
    EXPECT_FALSE(TestApp().IsFullScreen()) << "Enter without Alt switches nothing";
}

TEST_F(WindowTest, SizingKeepsTheSmallestSurfaceAndTellsTheDialogs) {
    const int frame = win::GetSystemMetrics(win::SM_CYFRAME);
    const int caption = win::GetSystemMetrics(win::SM_CYCAPTION);
    const int before = dialog->sizings;
    win::RECT dragged{100, 50, 300, 150};
    // WM_SIZING passes the dragged rectangle by pointer, and the handler corrects it in place.
    // Dragged from the bottom right, only the right and bottom edges move. The width grows to 512
    // plus one frame and the height to 384 plus frame and caption.
    win::SendMessage(Window(), win::WM_SIZING, win::WMSZ_BOTTOMRIGHT, reinterpret_cast<win::LPARAM>(&dragged));
    EXPECT_EQ(dragged, (win::RECT{100, 50, 100 + 512 + frame, 50 + 384 + frame + caption}))
        << "the right and bottom edges give way";
    EXPECT_EQ(dialog->sizings, before + 1);

    win::RECT wide{0, 0, 1400, 390};
    win::SendMessage(Window(), win::WM_SIZING, win::WMSZ_BOTTOMRIGHT, reinterpret_cast<win::LPARAM>(&wide));
    // A width of 1400 is already enough and stays as it is; only the too-short height of 390 is
    // raised.
    EXPECT_EQ(wide, (win::RECT{0, 0, 1400, 384 + frame + caption})) << "only the edge that is too short moves";
    EXPECT_EQ(dialog->sizings, before + 2);
}

TEST_F(WindowTest, TheModeSwitchAnswersWithTheCurrentDialogsAnswer) {
    GuiManager& gui = GuiManager::Instance();
    gui.ShowDialog(TestDialog::kId, true);
    Pump();
    // ToggleFullScreen returns the current dialog's answer. Toggling twice ends back in windowed
    // mode.
    EXPECT_TRUE(TestApp().ToggleFullScreen()) << "a screen shows its window buttons for the new mode";
    EXPECT_TRUE(TestApp().ToggleFullScreen());
    EXPECT_FALSE(TestApp().IsFullScreen());
}

TEST_F(WindowTest, TheTitleIsTheGamesName) { EXPECT_EQ(win::GetWindowText(Window()), "PellowVuva Billiards"); }

TEST_F(WindowTest, HiddenWindowComesBackToTheFront) {
    // Hiding the window also clears the focused item.
    TestApp().HideMainWindow();
    EXPECT_FALSE(win::IsWindowVisible(Window()));
    EXPECT_EQ(GuiManager::Instance().GetFocusedItem(), nullptr) << "animations and states stopped";
    // Brought back with true, the window must be visible and not minimised.
    lobby::BringMainWindowToFront(true);
    EXPECT_TRUE(win::IsWindowVisible(Window()));
    EXPECT_FALSE(win::IsIconic(Window()));
}

}  // namespace
