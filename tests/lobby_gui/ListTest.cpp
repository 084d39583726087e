/*
 * Tests the paged list, the scrolling lists and the slider against one shared ListDialog that is
 * registered on first use and records every list callback as "<list> <event>". The ListTest
 * fixture shows the dialog, clears its events, rows and lines, and installs a ManualClock as the
 * repeat clock, so arrow and track repeats fire only when a test calls Advance. TearDown releases
 * the button, lets any running repeat reach its stopping tick and removes the clock before the
 * fixture destroys it. Mouse input goes through gui_test at item centres; the two Slider tests
 * build a slider without the dialog.
 */
#include "GuiDriver.h"
#include "GuiTestEnvironment.h"
#include "lobby/gui/GListScroll.h"
#include "lobby/gui/GuiManager.h"
#include "lobby/gui/RepeatClock.h"
#include "platform/win/Win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lobby::GList;
using lobby::GListScroll;
using lobby::GSlider;
using lobby::GuiManager;
using namespace gui_test;

// A screen with a paged list (header, text, number and sign columns) and two scrolling lists; it
// records what the lists report.
class ListDialog : public lobby::Dialog {
public:
    static constexpr int kId = 4;

    // The board is the list whose line count the scroll test finds capped at six; the chat keeps
    // every line.
    ListDialog() : players(10, 24, 26, true, true, true), chat(5, 20, true, 0), board(5, 20, false, 6) {
        image = 22;
        players.AddTextColumn(200, "name", true, false, true);
        players.AddNumberColumn(90, "rating", true, 4, 31, 1);
        // The title flag is true for name and rating but false for plays, and the header test
        // finds the plays title reporting nothing.
        players.AddSignColumn(80, "plays", false, {26, 27, 28}, 2);
        players.SetAlignment(0x22);
        players.SetOffset(40, 40, false);
        chat.AddTextColumn(160, "", false, true, true);
        chat.AddTextColumn(300, "", false, true, true);
        chat.SetAlignment(0x22);
        chat.SetOffset(500, 40, false);
        board.AddTextColumn(160, "", false, true, true);
        board.AddTextColumn(300, "", false, true, true);
        board.SetAlignment(0x22);
        board.SetOffset(500, 300, false);
        for (lobby::FrameItem* item : std::initializer_list<lobby::FrameItem*>{&players, &chat, &board})
            AddChild(item, false);
    }

    // Each callback appends one string, so a test can compare the whole sequence of events in
    // order.
    void OnListSelect(lobby::FrameItem* list) override { events.push_back(Name(list) + " select"); }
    void OnListPrevPage(lobby::FrameItem* list) override { events.push_back(Name(list) + " prev"); }
    void OnListNextPage(lobby::FrameItem* list) override { events.push_back(Name(list) + " next"); }
    void OnListHeader(lobby::FrameItem* list, int column) override {
        events.push_back(Name(list) + " header " + std::to_string(column));
    }

    // Any list that is neither players nor chat is named "board".
    std::string Name(lobby::FrameItem* list) const {
        return list == &players ? "players" : list == &chat ? "chat" : "board";
    }

    GList players;
    GListScroll chat;
    GListScroll board;
    std::vector<std::string> events;
};

// The same pattern as in ControlsTest: the lambda registers resources and the dialog on the first
// call only.
ListDialog& TheListDialog() {
    static ListDialog dialog;
    static const bool registered = [] {
        RegisterTestResources();
        GuiManager::Instance().AddDialog(&dialog, ListDialog::kId, "Lists");
        GuiManager::Instance().LayoutDialogs();
        return true;
    }();
    (void)registered;
    return dialog;
}

// A repeat clock the test advances by hand: ticks fire at every whole interval passed.
class ManualClock : public lobby::RepeatClock {
public:
    // Starting resets the elapsed count, so a restart times a full interval again, and the
    // interval is logged in starts.
    void Start(uint32_t intervalMs, Tick tick) override {
        interval = intervalMs;
        m_tick = tick;
        m_sinceTick = 0;
        starts.push_back(intervalMs);
    }
    // Clearing the tick makes Running false and ends any Advance loop at its next step.
    void Stop() override {
        interval = 0;
        m_tick = nullptr;
    }
    // Returns how many ticks fired.
    int Advance(uint32_t ms) {
        // Time moves one millisecond per step and a tick fires whenever the count reaches the
        // interval: with 50, Advance(49) fires 0 and a following Advance(1) fires 1. The loop
        // checks m_tick each step, so a tick that stops the clock ends the advance at once.
        int fired = 0;
        for (uint32_t i = 0; i < ms && m_tick; ++i)
            if (++m_sinceTick == interval) {
                m_sinceTick = 0;
                ++fired;
                m_tick();
            }
        return fired;
    }
    bool Running() const { return m_tick != nullptr; }

    uint32_t interval = 0;
    std::vector<uint32_t> starts;

private:
    Tick m_tick = nullptr;
    uint32_t m_sinceTick = 0;
};

class ListTest : public ::testing::Test {
protected:
    // The dialog is shown so hit tests reach its lists, and everything the previous test left in
    // the shared dialog is cleared before the clock is installed.
    void SetUp() override {
        dialog = &TheListDialog();
        GuiManager::Instance().ShowDialog(ListDialog::kId, false);
        dialog->events.clear();
        dialog->players.ClearRows(false);
        dialog->chat.ClearLines(false);
        dialog->board.ClearLines(false);
        lobby::RepeatClock::Set(&clock);
    }
    void TearDown() override {
        // A repeat still running ends at its next tick once the button is up.
        Mouse(win::WM_LBUTTONUP, ToWindow(0, 0));
        // A thousand milliseconds are more than one interval of either repeat, so a repeat still
        // running reaches its stopping tick before the clock is removed.
        clock.Advance(1000);
        lobby::RepeatClock::Set(nullptr);
    }

    lobby::FrameItem* Cell(GList& list, int column, int row) { return list.GetColumn(column)->GetCell(row); }
    // The rows the scrolling list shows, by their first texts.
    static std::vector<std::string> Shown(GListScroll& list) {
        std::vector<std::string> shown;
        for (int row = 0; row < list.GetRowsPerPage(); ++row)
            shown.push_back(list.GetColumn(0)->GetCell(row)->GetText());
        return shown;
    }
    static void AddLines(GListScroll& list, int from, int to) {
        for (int i = from; i <= to; ++i)
            list.AddLine("line " + std::to_string(i), "text", false);
    }
    // Press and Release send only the button message at the item's centre, without the move that
    // Click sends first.
    static void Press(const lobby::FrameItem& item) { Mouse(win::WM_LBUTTONDOWN, CentreOf(item)); }
    static void Release(const lobby::FrameItem& item) { Mouse(win::WM_LBUTTONUP, CentreOf(item)); }

    ListDialog* dialog = nullptr;
    ManualClock clock;
};

TEST_F(ListTest, RowsAreWrittenPerColumnAndOnlyFilledRowsSelect) {
    GList& list = dialog->players;
    list.SetRow(0, {"Anna", "1520", "x x"});
    // A row with two texts leaves the third column empty; writing row 3 makes four filled rows,
    // counting the unwritten rows 1 and 2 above it.
    list.SetRow(3, {"Bert", "98"});
    EXPECT_EQ(list.GetFilledRows(), 4);
    EXPECT_EQ(Cell(list, 0, 3)->GetText(), "Bert");
    EXPECT_EQ(Cell(list, 2, 3)->GetText(), "") << "a missing text empties the cell";
    // Row 10 is one past the last of the page's indexes and row -1 is before the first; neither
    // changes the filled count.
    list.SetRow(10, {"Past the page"});
    list.SetRow(-1, {"Nobody"});
    EXPECT_EQ(list.GetFilledRows(), 4) << "rows outside the page are ignored";

    // Row 2 was never written but lies below the written row 3, so it counts as filled and
    // selects.
    Click(*Cell(list, 0, 2));
    EXPECT_EQ(list.GetSelectedRow(), 2) << "an empty row below a written one selects";
    EXPECT_TRUE(Cell(list, 1, 2)->IsSelected()) << "the whole row";
    Click(*Cell(list, 2, 2));
    EXPECT_EQ(dialog->events, std::vector<std::string>{"players select"}) << "the same row again reports nothing";
    Click(*Cell(list, 0, 4));
    EXPECT_EQ(list.GetSelectedRow(), 2) << "row 4 was never written";

    // SelectRow(-1) clears the selection and returns true only when a row was selected, which is
    // why the second call returns false.
    list.RepaintRow(-1);
    EXPECT_TRUE(list.SelectRow(-1, true));
    EXPECT_FALSE(Cell(list, 0, 2)->IsSelected());
    EXPECT_FALSE(list.SelectRow(-1, true)) << "nothing selected: nothing changes";
    EXPECT_EQ(list.GetColumn(0)->GetCell(-1), nullptr);
}

TEST_F(ListTest, HeaderAndPagerReportToTheDialog) {
    GList& list = dialog->players;
    lobby::FrameItem* rating = list.GetHeader()->GetChild(1);
    ASSERT_NE(rating, nullptr);
    Click(*rating);
    EXPECT_EQ(list.GetHeaderColumn(), 1);
    Click(*list.GetHeader()->GetChild(2));
    EXPECT_EQ(list.GetHeaderColumn(), 1) << "a title that is not clickable reports nothing";

    lobby::FrameItem* prev = list.GetPagerItem(GList::kPrevPageId);
    lobby::FrameItem* next = list.GetPagerItem(GList::kNextPageId);
    ASSERT_NE(prev, nullptr);
    ASSERT_NE(next, nullptr);
    // A fresh list starts with both pager buttons disabled, so the click on next below reports
    // nothing.
    EXPECT_TRUE(prev->IsDisabled());
    EXPECT_TRUE(next->IsDisabled());
    EXPECT_EQ(list.GetPagerItem(GList::kPageTextId)->GetText(), "page 0 from 0");
    Click(*next);

    // First of three pages: only "next page"; last page: only "prev page".
    list.SetPagerText("page 1 from 3", true);
    list.SetNextPageDisabled(false, true);
    Click(*prev);
    Click(*next);
    list.SetPrevPageDisabled(false, true);
    list.SetNextPageDisabled(true, true);
    Click(*next);
    Click(*prev);
    EXPECT_EQ(dialog->events, (std::vector<std::string>{"players header 1", "players next", "players prev"}));

    // Clearing with true resets the pager text and disables both buttons again.
    list.ClearRows(true);
    EXPECT_EQ(list.GetPagerItem(GList::kPageTextId)->GetText(), "page 0 from 0");
    EXPECT_TRUE(prev->IsDisabled());
    EXPECT_TRUE(next->IsDisabled());
}

TEST_F(ListTest, ScrollingListKeepsTheViewAtTheEnd) {
    GListScroll& chat = dialog->chat;
    AddLines(chat, 0, 6);
    EXPECT_EQ(Shown(chat), (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5", "line 6"}));
    EXPECT_EQ(chat.GetSlider()->GetPosition(), 2);
    Click(chat.GetSlider()->GetUpArrow());
    EXPECT_EQ(Shown(chat), (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4", "line 5"}));
    chat.SetFirstLine(100, true);
    EXPECT_EQ(chat.GetFirstLine(), 2);

    GListScroll& board = dialog->board;
    AddLines(board, 0, 6);
    EXPECT_EQ(board.LineCount(), 6) << "the limit drops the oldest line";
    EXPECT_EQ(Shown(board), (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5", "line 6"}));
    AddLines(board, 7, 20);
    EXPECT_EQ(board.LineCount(), 6);
    EXPECT_EQ(Shown(board).back(), "line 20");
}

TEST_F(ListTest, ALineIsSelectedUntilTheNextButtonEventAnywhere) {
    GListScroll& chat = dialog->chat;
    AddLines(chat, 0, 2);
    // The press alone selects row 1 and reports it; any later button event, here a release over
    // the player list, clears the selection.
    Press(*chat.GetColumn(1)->GetCell(1));
    EXPECT_EQ(chat.GetSelectedRow(), 1);
    EXPECT_EQ(dialog->events, std::vector<std::string>{"chat select"});
    Release(*dialog->players.GetColumn(0)->GetCell(0));
    EXPECT_EQ(chat.GetSelectedRow(), -1);
    EXPECT_FALSE(chat.GetColumn(0)->GetCell(1)->IsSelected());
}

TEST_F(ListTest, HeldArrowRepeatsEveryFiftyMillisecondsUntilTheEnd) {
    GListScroll& chat = dialog->chat;
    AddLines(chat, 0, 9);
    chat.SetFirstLine(0, true);
    GSlider& slider = *chat.GetSlider();
    ASSERT_TRUE(slider.IsActive());

    Press(slider.GetDownArrow());
    EXPECT_EQ(chat.GetFirstLine(), 1) << "one line at once";
    ASSERT_TRUE(clock.Running());
    EXPECT_EQ(clock.interval, GSlider::kArrowRepeatMs);
    EXPECT_EQ(clock.Advance(49), 0);
    EXPECT_EQ(chat.GetFirstLine(), 1);
    EXPECT_EQ(clock.Advance(1), 1);
    EXPECT_EQ(chat.GetFirstLine(), 2);
    clock.Advance(150);
    EXPECT_EQ(chat.GetFirstLine(), 5) << "the last page";
    EXPECT_TRUE(clock.Running());
    EXPECT_EQ(clock.Advance(50), 1);
    EXPECT_FALSE(clock.Running()) << "the list answered that it is at the end";
    Release(slider.GetDownArrow());
    EXPECT_EQ(slider.GetPosition(), 5);

    // Trace: the press moves 5 to 4, one tick moves 4 to 3, the release follows, and the next tick
    // within the 500 ms only ends the repeat, so the first line stays 3.
    Press(slider.GetUpArrow());
    clock.Advance(50);
    Release(slider.GetUpArrow());
    EXPECT_EQ(clock.Advance(500), 1) << "a released button ends the repeat at its next tick";
    EXPECT_EQ(chat.GetFirstLine(), 3);
    EXPECT_FALSE(clock.Running());
}

TEST_F(ListTest, HeldTrackPagesEveryHundredFiftyMillisecondsUpToTheMouse) {
    GListScroll& chat = dialog->chat;
    // Thirty lines with five shown give positions 0 to 25.
    AddLines(chat, 0, 29);
    chat.SetFirstLine(0, true);
    GSlider& slider = *chat.GetSlider();
    const lobby::ItemRect& track = slider.GetRect();
    // A point 20 surface pixels above the track's bottom, below the thumb's start, so each track
    // press pages downwards.
    const win::POINT nearBottom = ToWindow(track.x + track.width / 2, track.y + track.height - 20);

    // The press pages by five at once and starts the clock with the track interval; the 150th
    // millisecond pages to 10, and up to ten more ticks page on until the thumb reaches the mouse,
    // which stops between 21 and 25.
    Mouse(win::WM_LBUTTONDOWN, nearBottom);
    EXPECT_EQ(slider.GetPosition(), 5) << "one page at once";
    EXPECT_EQ(clock.interval, GSlider::kTrackRepeatMs);
    EXPECT_EQ(clock.Advance(149), 0);
    clock.Advance(1);
    EXPECT_EQ(slider.GetPosition(), 10);
    clock.Advance(150 * 10);
    EXPECT_FALSE(clock.Running()) << "stops where the thumb reaches the mouse";
    const int reached = slider.GetPosition();
    EXPECT_GT(reached, 20);
    EXPECT_LE(reached, 25);
    EXPECT_EQ(chat.GetFirstLine(), reached);
    Mouse(win::WM_LBUTTONUP, nearBottom);
}

TEST_F(ListTest, ThumbDragReportsOnlyAChangedPosition) {
    GListScroll& chat = dialog->chat;
    AddLines(chat, 0, 29);
    chat.SetFirstLine(0, true);
    GSlider& slider = *chat.GetSlider();
    const lobby::FrameItem& thumb = slider.GetThumb();
    const win::POINT start = CentreOf(thumb);
    Mouse(win::WM_MOUSEMOVE, start);
    // Pressed and released at the same place, the thumb's position does not change, so the list is
    // not moved.
    Press(thumb);
    Release(thumb);
    EXPECT_EQ(chat.GetFirstLine(), 0) << "released at its start position: nothing sent";

    Mouse(win::WM_MOUSEMOVE, start);
    Press(thumb);
    const lobby::ItemRect& track = slider.GetRect();
    const win::POINT middle = ToWindow(track.x + track.width / 2, track.y + track.height / 2);
    // Mouse passes MK_LBUTTON only with a press, so the move is sent straight to the manager with
    // the button flag to make it a drag.
    GuiManager::Instance().OnMouse(win::WM_MOUSEMOVE, middle.x, middle.y, win::MK_LBUTTON);
    EXPECT_GT(thumb.GetRect().y, track.y + 16) << "the thumb follows the mouse";
    Mouse(win::WM_LBUTTONUP, middle);
    // Released at the track's middle, the thumb's position lands between 9 and 16 and the list
    // follows it exactly.
    EXPECT_GT(chat.GetFirstLine(), 8);
    EXPECT_LT(chat.GetFirstLine(), 17);
    EXPECT_EQ(chat.GetFirstLine(), slider.GetPosition());
}

TEST(Slider, RangeClampsThePositionAndPlacesTheThumb) {
    // The slider is placed in a group of its own, without any dialog, before it is measured and
    // laid out.
    GSlider slider(5);
    lobby::GroupControl holder;
    holder.AddChild(&slider, false);
    slider.Measure(lobby::ItemRect{0, 0, 100, 200});
    slider.Layout(lobby::ItemRect{0, 0, 100, 200});
    // The requested position 10 clamps to 2, the last position for seven lines with five shown,
    // and the thumb sits 32 pixels above the track's bottom.
    slider.SetRange(6, 10);
    EXPECT_EQ(slider.GetPosition(), 2) << "seven lines, five shown: positions 0 to 2";
    EXPECT_EQ(slider.GetThumb().GetRect().y, slider.GetRect().y + slider.GetRect().height - 32) << "at the track's end";
    // Content that fits the page leaves position 0 and makes the slider inactive.
    slider.SetRange(3, 1);
    EXPECT_EQ(slider.GetPosition(), 0) << "content that fits the page";
    EXPECT_FALSE(slider.IsActive());
}

TEST(Slider, ASliderTooLowForATrackShowsNoThumbAndTakesNoInput) {
    // Heights of 0, 20 and 48 are each too low for a track: the slider stays inactive, hides its
    // thumb and refuses a click, yet still claims the thumb-moved command with true.
    for (int height : {0, 20, 48}) {
        GSlider slider(5);
        slider.Measure(lobby::ItemRect{0, 0, 100, height});
        slider.Layout(lobby::ItemRect{0, 0, 100, height});
        slider.SetRange(30, 10);
        EXPECT_FALSE(slider.IsActive()) << height;
        EXPECT_FALSE(slider.GetThumb().IsVisible()) << height;
        EXPECT_FALSE(slider.Click()) << height;
        EXPECT_TRUE(slider.OnChildCommand(GSlider::kThumbMoved | 2)) << height;
    }
}

}  // namespace
