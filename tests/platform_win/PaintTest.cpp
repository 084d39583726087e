// Device contexts: what they paint is shown in the window, for a plain window and for a window of a
// CS_OWNDC class that carries no OpenGL context yet.
#include <gtest/gtest.h>

#include "RecordingWindow.h"
#include "platform/win/Paint.h"
#include "tests/support/window/ShownPixels.h"

using namespace win;

namespace {

constexpr uint32_t kGrey = 0x9B9B9B;

// Each case runs once with class style 0 and once with CS_OWNDC, so both kinds of window are
// checked to show what their device context paints.
class PaintInWindow : public testing::TestWithParam<UINT> {};

}  // namespace

TEST_P(PaintInWindow, ShowsGreyTextCentredInItsStripOnBlack) {
    RecordingWindow window(WS_OVERLAPPED | WS_CAPTION, GetParam());
    ShowWindow(window.Handle(), SW_SHOW);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window.Handle(), &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(paint.hdc, dc);
    // The window has just been shown and nothing has validated it, so the paint rectangle covers
    // the whole 320 by 200 client area.
    EXPECT_EQ(paint.rcPaint, (RECT{0, 0, 320, 200}));
    EXPECT_TRUE(FillRect(dc, &paint.rcPaint, RGB(0, 0, 0)));
    // SetTextColor returns the colour it replaces, so this checks that a fresh context starts with
    // black text.
    EXPECT_EQ(SetTextColor(dc, RGB(155, 155, 155)), RGB(0, 0, 0));
    RECT strip{0, 160, 320, 200};
    EXPECT_TRUE(
        DrawText(dc, "PellowVuva Billiards\r\nInitialization. Please wait...", &strip, DT_CENTER | DT_WORDBREAK));
    EXPECT_TRUE(EndPaint(window.Handle(), &paint));
    window.Pump();
    // BeginPaint has validated the window, so pumping afterwards must dispatch no further
    // WM_PAINT.
    EXPECT_TRUE(window.Of(WM_PAINT).empty()) << "BeginPaint validates the window";

    ShownPixels shown = ShownPixels::OfWindowSurface(window.Handle());
    ASSERT_EQ(shown.width, 320);
    ASSERT_EQ(shown.height, 200);
    EXPECT_TRUE(shown.LitRows(0, 160).empty()) << "nothing outside the strip";
    EXPECT_EQ(shown.LineCount(160, 200), 2) << "the line break splits the text";
    // The lit pixels' leftmost and rightmost columns start outside the picture, so the first lit
    // pixel sets both.
    int left = shown.width, right = -1;
    bool fullGrey = false;
    for (int y = 160; y < 200; ++y)
        for (int x = 0; x < shown.width; ++x) {
            uint32_t p = shown.At(x, y);
            if (p == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            fullGrey |= p == kGrey;
            // A lit pixel passes when its top and bottom bytes match and do not exceed 155, as a
            // blend of the grey text over black would: 0x4D4D4D passes, while 0xFF0000 or 0xA0A0A0
            // fail.
            EXPECT_TRUE((p >> 16) == (p & 0xFF) && (p & 0xFF) <= 155) << std::hex << p << " is no shade of the grey";
        }
    EXPECT_TRUE(fullGrey);
    // The strip spans columns 0 to 320, so the midpoint of the lit columns must lie within 3 of
    // 160.
    EXPECT_NEAR((left + right) / 2, 160, 3) << "centred across the strip";
}

INSTANTIATE_TEST_SUITE_P(PlainAndOwnDc, PaintInWindow, testing::Values(UINT{0}, CS_OWNDC));

TEST(Paint, WordsWrapInANarrowRectangleAndTextIsClippedToIt) {
    RecordingWindow window;
    ShowWindow(window.Handle(), SW_SHOW);
    HDC dc = GetDC(window.Handle());
    ASSERT_NE(dc, nullptr);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT narrow{10, 10, 90, 190};
    // The 80-pixel-wide rectangle cannot hold two words side by side, so word breaking puts each
    // of the three words on its own line.
    DrawText(dc, "Paused... Paused... Paused...", &narrow, DT_CENTER | DT_WORDBREAK);
    RECT low{100, 100, 300, 108};
    // This rectangle is only 8 rows tall (rows 100 to 107), so text taller than that must be cut
    // at its bottom edge.
    DrawText(dc, "Initialization. Please wait...", &low, DT_LEFT);
    ASSERT_TRUE(ReleaseDC(window.Handle(), dc));

    ShownPixels shown = ShownPixels::OfWindowSurface(window.Handle());
    EXPECT_EQ(shown.LineCount(10, 100), 3) << "one word a line";
    std::vector<int> clipped = shown.LitRows(100, 200);
    ASSERT_FALSE(clipped.empty());
    EXPECT_GE(clipped.front(), 100);
    EXPECT_LT(clipped.back(), 108) << "cut at the rectangle's bottom";
    // Columns 90 to 99 lie between the narrow rectangle's right edge and the low rectangle's left
    // edge, so any lit pixel there was drawn outside both rectangles.
    for (int y = 0; y < shown.height; ++y)
        for (int x = 90; x < 100; ++x)
            EXPECT_EQ(shown.At(x, y), 0u) << "nothing between the rectangles at " << x << "," << y;
}

TEST(Paint, ContextsOnlyForWindowsWithPixels) {
    RecordingWindow window;
    PAINTSTRUCT paint;
    EXPECT_EQ(BeginPaint(nullptr, &paint), nullptr);
    EXPECT_EQ(BeginPaint(window.Handle(), nullptr), nullptr);
    // The address of a local PAINTSTRUCT names no window, so GetDC must refuse it as a handle.
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(&paint)), nullptr) << "no such window";
    // A message-only window has no pixels, so GetDC must give it no context.
    HWND messageOnly = CreateWindowEx(0, "RecordingWindowClass", "", 0, 0, 0, 0, 0, HWND_MESSAGE);
    ASSERT_NE(messageOnly, nullptr);
    EXPECT_EQ(GetDC(messageOnly), nullptr);
    DestroyWindow(messageOnly);

    HDC dc = GetDC(window.Handle());
    ASSERT_NE(dc, nullptr);
    EXPECT_FALSE(FillRect(dc, nullptr, RGB(1, 2, 3)));
    EXPECT_FALSE(DrawText(dc, "x", nullptr, DT_LEFT));
    EXPECT_FALSE(DrawText(nullptr, "x", &paint.rcPaint, DT_LEFT));
    EXPECT_FALSE(ReleaseDC(nullptr, dc)) << "handed back for another window";
    EXPECT_TRUE(ReleaseDC(window.Handle(), dc)) << "a hidden window still shows what was painted";
}
