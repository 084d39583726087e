// The help screen: the text split into its two columns at the first part marker, and the screen as
// a player sees it with the installed help text.
#include "DialogsTestEnvironment.h"
#include "HelpNewsScreens.h"
#include "lobby/gui/GuiManager.h"
#include "platform/draw2d/Image.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes column 0 of the rows on the current page, stopping at whichever is smaller, LineCount or
// rows per page, so empty trailing cells are left out.
std::vector<std::string> Lines(const lobby::GListScroll& list)
{
    std::vector<std::string> lines;
    for (int row = 0; row < list.LineCount() && row < list.GetRowsPerPage(); ++row)
        lines.push_back(list.GetColumn(0)->GetCell(row)->GetText());
    return lines;
}

TEST(HelpScreen, TextIsSplitIntoTwoColumnsAtTheFirstMarker)
{
    struct Case {
        const char* text;
        std::vector<std::string> left;
        std::vector<std::string> right;
    };
    // Empty text gives no lines, and "\r\n" ends a line like "\n". A blank line is kept, but a
    // trailing newline adds no empty line. After the first marker everything goes right: later
    // markers vanish, the blank line before the third marker stays, and the tab and control byte
    // after "d" are dropped.
    const std::vector<Case> cases{
        {"", {}, {}},
        {"first\nsecond\r\n\nlast", {"first", "second", "", "last"}, {}},
        {"rules\n[--NEXT_TARGET_PART--]\r\ngames\nrooms\n", {"rules"}, {"games", "rooms"}},
        {"a\n[--NEXT_TARGET_PART--]\nb\n[--NEXT_TARGET_PART--]\r\nc\n\n[--NEXT_TARGET_PART--]\nd\t\x01",
         {"a"},
         {"b", "c", "", "d"}},
    };
    lobby::DlgHelp& help = Screens().help;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The lists are checked after the screen is shown, so setting the text and showing the
        // screen together fill them.
        help.SetHelpText(c.text);
        lobby::GuiManager::Instance().ShowDialog(lobby::DlgHelp::kId, false);
        EXPECT_EQ(Lines(help.GetLeftList()), c.left);
        EXPECT_EQ(Lines(help.GetRightList()), c.right);
        // Showing the screen again neither repeats nor loses a line.
        lobby::GuiManager::Instance().ShowDialog(1, false);
        lobby::GuiManager::Instance().ShowDialog(lobby::DlgHelp::kId, false);
        EXPECT_EQ(help.GetLeftList().LineCount(), static_cast<int>(c.left.size()));
        EXPECT_EQ(help.GetRightList().LineCount(), static_cast<int>(c.right.size()));
    }
    lobby::GuiManager::Instance().ShowDialog(1, false);
}

TEST(HelpScreen, InstalledHelpIsShownFromItsFirstLinesAndBackLeadsToTheStart)
{
    lobby::DlgHelp& help = Screens().help;
    const std::string text = InstalledHelpText();
    ASSERT_FALSE(text.empty());
    help.SetHelpText(text);
    ASSERT_TRUE(TestApp().CreateMainWindow());
    const win::HWND window = TestApp().GetMainWindow();
    win::ShowWindow(window, win::SW_SHOWNORMAL);
    // The window is shown and sized to 1024 by 768 before the screen is shown and shot.
    win::MoveWindow(window, 0, 0, 1024, 768);
    PumpMessages();
    ShowAndShoot(lobby::DlgHelp::kId, "lobby_help.png");
    EXPECT_GT(help.GetLeftList().LineCount(), 27);
    EXPECT_GT(help.GetRightList().LineCount(), 27);
    EXPECT_EQ(help.GetLeftList().GetFirstLine(), 0);
    EXPECT_EQ(help.GetLeftList().GetColumn(0)->GetCell(0)->GetText(), "STARTING A GAME");
    EXPECT_EQ(help.GetRightList().GetColumn(0)->GetCell(0)->GetText(), "THE GAMES");

    // Text was drawn into both columns over the screen's picture.
    const draw2d::Image& surface = lobby::GuiManager::Instance().GetBackBuffer();
    // A relative path, read from the working folder the dialog test environment prepares.
    const draw2d::Image background = draw2d::Image::FromFile("Images/screen_lobby.jpg");
    for (const lobby::GListScroll* list : {&help.GetLeftList(), &help.GetRightList()}) {
        const lobby::ItemRect& cell = list->GetColumn(0)->GetCell(0)->GetRect();
        int changed = 0;
        // Counts the pixels of the first cell that differ from the screen's picture; more than 30
        // means text was drawn there.
        for (int y = cell.y; y < cell.y + cell.height; ++y)
            for (int x = cell.x; x < cell.x + cell.width; ++x)
                changed += surface.Pixel(x, y) != background.Pixel(x, y);
        EXPECT_GT(changed, 30);
    }

    lobby::GuiManager::Instance().ShowDialog(lobby::DlgHelp::kId, false);
    // With the help screen current, the command of item 33 must make the start screen current.
    help.OnCommand(help.FindItem(33));
    EXPECT_EQ(lobby::GuiManager::Instance().GetCurrentDialog(), &Screens().start);
    // The main window is closed and the messages pumped so its close handling has run before the
    // next test.
    win::SendMessage(window, win::WM_CLOSE, 0, 0);
    PumpMessages();
}

}  // namespace
