/*
 * Tests the labelled switch and the image patterns: the switch through a shared dialog registered
 * on first use and clicked with gui_test::Click, the counter, sign and coin balance patterns as
 * standalone items. Clicks on the switch reach TestApplication, which records each command as a
 * pair in TestApp().commands. The helper functions turn a pattern's children into short strings of
 * visibility, texts or images, so each table case compares one string per property.
 */
#include "GuiDriver.h"
#include "GuiTestEnvironment.h"
#include "lobby/gui/GCounterPattern.h"
#include "lobby/gui/GSwitchPattern.h"
#include "lobby/gui/GTriggerPattern.h"
#include "lobby/gui/GuiManager.h"
#include "lobby/gui/SignedSwitchControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lobby::FrameItem;
using lobby::GuiManager;

// A screen with a labelled switch that reports its clicks to the application.
class SwitchDialog : public lobby::Dialog {
public:
    static constexpr int kId = 3;
    static constexpr int kSwitchCommand = 60;

    SwitchDialog() : limit(false) {
        image = 22;
        limit.SetLabel("Time");
        limit.SetSizes(120, 40, 160, 40);
        limit.SetAlignment(0x22);
        limit.SetOffset(100, 100, false);
        // With this id a click on the switch reaches the application as the command (60, 0), as
        // the click test checks.
        limit.SetId(kSwitchCommand);
        AddChild(&limit, false);
    }

    lobby::SignedSwitchControl limit;
};

// The lambda runs only on the first call: it registers the resources and then adds and lays out
// the dialog, so every test in this file shares one dialog and must reset what it changes.
SwitchDialog& TheSwitchDialog() {
    static SwitchDialog dialog;
    static const bool registered = [] {
        RegisterTestResources();
        GuiManager::Instance().AddDialog(&dialog, SwitchDialog::kId, "Switch");
        GuiManager::Instance().LayoutDialogs();
        return true;
    }();
    (void)registered;
    return dialog;
}

TEST(Switch, ClicksCycleThroughTheChoicesAndReachTheDialog) {
    SwitchDialog& dialog = TheSwitchDialog();
    lobby::SignedSwitchControl& limit = dialog.limit;
    // The dialog is shared between tests, so the choices are cleared before new ones are added.
    limit.ClearChoices();
    EXPECT_EQ(limit.GetText(), "");
    for (const char* choice : {"1 min", "2 min", "3 min"})
        limit.AddChoice(choice);
    EXPECT_EQ(limit.GetIndex(), 0) << "the first choice is taken when nothing was selected";
    limit.SelectText("3 min");
    EXPECT_EQ(limit.GetText(), "3 min");
    limit.SelectText("4 min");
    EXPECT_EQ(limit.GetText(), "3 min") << "a text that is no choice changes nothing";

    // The dialog is shown so the click's hit test finds the switch, and the command list is
    // cleared so only this test's click is counted.
    GuiManager::Instance().ShowDialog(SwitchDialog::kId, false);
    TestApp().commands.clear();
    // "3 min" is index 2, the last choice, so one click wraps round to index 0.
    gui_test::Click(*limit.GetSwitch());
    EXPECT_EQ(limit.GetText(), "1 min") << "after the last choice the first";
    ASSERT_EQ(TestApp().commands.size(), 1u);
    EXPECT_EQ(TestApp().commands[0], std::make_pair(SwitchDialog::kSwitchCommand, 0));
    gui_test::Click(*limit.GetSwitch());
    EXPECT_EQ(limit.GetText(), "2 min");

    limit.SetChoiceText(1, "2 minutes");
    EXPECT_EQ(limit.GetText(), "2 minutes") << "renaming the current choice shows the new text";
    // Index 7 lies past the three choices; the Select(9) check below still finds the last index at
    // 2, so the choice count stays three.
    limit.SetChoiceText(7, "none");
    limit.Select(9);
    EXPECT_EQ(limit.GetIndex(), 2) << "clamped to the last choice";
    // Any negative index selects nothing: the index becomes -1 and the text empty.
    limit.Select(-5);
    EXPECT_EQ(limit.GetIndex(), -1);
    EXPECT_EQ(limit.GetText(), "");
    EXPECT_EQ(limit.IndexOf("2 minutes"), 1);
}

TEST(Switch, WithoutChoicesAClickLeavesItEmpty) {
    // A switch without choices still answers the click with true, but its index stays -1.
    lobby::SwitchStringFrame empty;
    EXPECT_TRUE(empty.Click());
    EXPECT_EQ(empty.GetIndex(), -1);
    EXPECT_EQ(empty.GetText(), "");
}

// Visible cells as a string of '#' (shown) and '.' (hidden), and the shown cells' texts.
std::string Shown(const lobby::GImagePattern& pattern) {
    // One character per child in child order, hidden cells included, so the string length is the
    // cell count.
    std::string shown;
    for (int i = 0; i < pattern.ChildCount(); ++i)
        shown += pattern.GetChild(i)->IsVisible() ? '#' : '.';
    return shown;
}

// Only the visible cells add their text, so hidden cells leave no gap.
std::string CellTexts(const lobby::GImagePattern& pattern) {
    std::string texts;
    for (int i = 0; i < pattern.ChildCount(); ++i)
        if (pattern.GetChild(i)->IsVisible())
            texts += pattern.GetChild(i)->GetText();
    return texts;
}

TEST(ImagePatterns, CounterLaysCharactersRightAligned) {
    struct Case {
        int cells;
        const char* text;
        const char* shown;
        const char* texts;
    };
    // Each case traces right alignment: "42" in four cells shows the last two cells, "123456"
    // keeps its last four characters "3456", "" hides every cell and the '-' of "-5" takes a cell
    // of its own.
    const Case cases[] = {
        {4, "42", "..##", "42"}, {4, "1234", "####", "1234"}, {4, "123456", "####", "3456"},
        {4, "", "....", ""},     {1, "7", "#", "7"},          {3, "-5", ".##", "-5"},
    };
    for (const Case& c : cases) {
        lobby::GCounterPattern counter;
        counter.AddCounterCells(c.cells, 31);
        // Filling every cell first shows that a shorter text hides the cells a previous text used;
        // GetText still returns the whole text, even where cells cut it.
        counter.SetText("999999");
        counter.SetText(c.text);
        EXPECT_EQ(Shown(counter), c.shown) << c.text;
        EXPECT_EQ(CellTexts(counter), c.texts) << c.text;
        EXPECT_EQ(counter.GetText(), c.text);
    }
}

TEST(ImagePatterns, TriggerShowsTheSignsOfTheMask) {
    struct Case {
        const char* mask;
        const char* shown;
    };
    // An 'x' shows the cell at its place and any other character hides it; a short mask leaves the
    // rest hidden and a mask longer than five cells shows just the five.
    const Case cases[] = {{"x x", "#.#.."}, {"xxxxx", "#####"}, {"", "....."}, {"  x", "..#.."}, {"xxxxxxx", "#####"}};
    for (const Case& c : cases) {
        lobby::GTriggerPattern signs;
        // Five cells, and an image may be used by more than one cell (26 appears twice).
        signs.AddSignCells({26, 27, 28, 31, 26});
        signs.SetText("xxxxx");
        signs.SetText(c.mask);
        EXPECT_EQ(Shown(signs), c.shown) << "'" << c.mask << "'";
    }
}

// The images of a coin balance as text: digits, '_' blank, '[' and ']' the end caps.
std::string Balance(const lobby::GSwitchPattern& pattern) {
    std::string text;
    for (int i = 0; i < pattern.ChildCount(); ++i) {
        const int image = pattern.GetChild(i)->image;
        // The mapping follows kBalanceImages: images 32 to 41 print as '0' to '9', 42 as '_', 43
        // as '[' and 44 as ']'.
        text += image == 43 ? '[' : image == 44 ? ']' : image == 42 ? '_' : static_cast<char>('0' + image - 32);
    }
    return text;
}

const std::vector<int> kBalanceImages = {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44};

TEST(ImagePatterns, CoinBalanceIsCentredBetweenItsEnds) {
    struct Case {
        uint64_t value;
        const char* shown;
    };
    // Nine cells with two end caps leave seven for digits, blanks shared out with the odd one on
    // the left: 1250 leaves three blanks, two left and one right, giving "[__1250_]". A value
    // longer than seven digits shows its first seven.
    const Case cases[] = {
        {0, "[___0___]"},     {5, "[___5___]"},       {1250, "[__1250_]"},
        {12345, "[_12345_]"}, {1234567, "[1234567]"}, {123456789, "[1234567]"},
    };
    for (const Case& c : cases) {
        lobby::GSwitchPattern balance;
        balance.SetImages(kBalanceImages, 9, true);
        balance.SetNumber(c.value);
        EXPECT_EQ(Balance(balance), c.shown) << c.value;
    }
}

TEST(ImagePatterns, PatternWithoutEndsUsesEveryCellForDigits) {
    lobby::GSwitchPattern balance;
    // Without end caps all four cells hold digits: 7 leaves three blanks, two left and one right,
    // giving "__7_".
    balance.SetImages(kBalanceImages, 4, false);
    balance.SetNumber(7);
    EXPECT_EQ(Balance(balance), "__7_") << "the odd blank goes to the left";
    // SetImages was never called, so the pattern has no cells at all.
    lobby::GSwitchPattern unset;
    unset.SetNumber(5);
    EXPECT_EQ(unset.ChildCount(), 0) << "no images, no cells";
}

TEST(ImagePatterns, APatternAnswersAsOneItem) {
    // Called only for its side effect of registering the resources.
    TheSwitchDialog();  // the cells measure themselves by the registered images
    lobby::GCounterPattern counter;
    counter.SetId(0x1003);
    counter.AddCounterCells(3, 31);
    // Measured and laid out in a 200 by 40 area so the cells have real rectangles to hit.
    counter.Measure(lobby::ItemRect{0, 0, 200, 40});
    counter.Layout(lobby::ItemRect{0, 0, 200, 40});
    ASSERT_GT(counter.GetRect().width, 0);
    const lobby::ItemRect& cell = counter.GetChild(1)->GetRect();
    // A hit inside a cell returns the pattern itself, and FindItem by the pattern's id returns it
    // too, so callers never see the cells.
    EXPECT_EQ(counter.HitTest(cell.x + 1, cell.y + 1), &counter);
    EXPECT_EQ(counter.FindItem(0x1003), &counter);
}

}  // namespace
