// The frame loop's failure count and the filters that the default render states choose from the
// device's capabilities.
#include "game3d/module/RenderSystem.h"

#include "platform/win/Win.h"

#include <gtest/gtest.h>

namespace {

using namespace gfx;

struct FilterCase {
    DWORD caps;
    D3DTEXTUREFILTERTYPE mag, min, mip;
};

TEST(RenderSystemTest, FiltersFollowEachCapabilityBitOnItsOwn) {
    const FilterCase cases[] = {
        {D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
             D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MIPFPOINT,
         D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR},
        {D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MIPFPOINT, D3DTEXF_POINT,
         D3DTEXF_POINT, D3DTEXF_POINT},
        {0, D3DTEXF_NONE, D3DTEXF_NONE, D3DTEXF_NONE},
        {D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MIPFPOINT, D3DTEXF_LINEAR, D3DTEXF_NONE, D3DTEXF_POINT},
        {D3DPTFILTERCAPS_MINFLINEAR, D3DTEXF_NONE, D3DTEXF_LINEAR, D3DTEXF_NONE},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(RenderSystem::MagFilter(c.caps), c.mag) << std::hex << c.caps;
        EXPECT_EQ(RenderSystem::MinFilter(c.caps), c.min) << std::hex << c.caps;
        EXPECT_EQ(RenderSystem::MipFilter(c.caps), c.mip) << std::hex << c.caps;
    }
}

// Passes of the loop while the device stays lost, then good passes.
int LoseFor(int failures, int failedPasses, int goodPasses) {
    for (int i = 0; i < failedPasses; ++i)
        failures = RenderSystem::CountFailures(failures, false, false);
    for (int i = 0; i < goodPasses; ++i)
        failures = RenderSystem::CountFailures(failures, true, i == 0);
    return failures;
}

TEST(RenderSystemTest, OnlyALongLossReachesTheCloseAndShortOnesDoNotAddUp) {
    // About 51 failed passes in a row (7.7 s of a lost device) close the module.
    EXPECT_LE(LoseFor(0, 50, 0), RenderSystem::kFailureLimit);
    EXPECT_GT(LoseFor(0, 51, 0), RenderSystem::kFailureLimit);
    // Two losses of five seconds (34 failed passes each) with a few good frames between them.
    int failures = LoseFor(0, 34, 5);
    EXPECT_EQ(failures, 0);
    failures = LoseFor(failures, 34, 0);
    EXPECT_LE(failures, RenderSystem::kFailureLimit);
    // A failed pass that is not a lost device (a frame that could not be drawn) is worked off slowly.
    EXPECT_EQ(RenderSystem::CountFailures(10, true, false), 9);
    EXPECT_EQ(RenderSystem::CountFailures(0, true, false), 0);
}

int g_dispatched = 0;

win::LRESULT CountingProcedure(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == win::WM_USER)
        ++g_dispatched;
    return win::DefWindowProc(window, message, wParam, lParam);
}

TEST(RenderSystemTest, AFrameFollowsAtMostFortyNineMessages) {
    win::WNDCLASS windowClass;
    windowClass.lpfnWndProc = CountingProcedure;
    windowClass.lpszClassName = "MessageBudgetWindowClass";
    win::RegisterClass(windowClass);
    const win::HWND window = win::CreateWindowEx(0, "MessageBudgetWindowClass", "", 0, 0, 0, 0, 0, win::HWND_MESSAGE);
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 60; ++i)
        win::PostMessage(window, win::WM_USER, 0, 0);
    int exitCode = 0;
    EXPECT_FALSE(RenderSystem::DispatchMessages(&exitCode));
    EXPECT_EQ(g_dispatched, 49);
    EXPECT_FALSE(RenderSystem::DispatchMessages(&exitCode));
    EXPECT_EQ(g_dispatched, 60);
    EXPECT_FALSE(RenderSystem::DispatchMessages(&exitCode)) << "an empty queue: a frame at once";
    win::PostMessage(window, win::WM_USER, 0, 0);
    win::PostQuitMessage(-7);
    EXPECT_TRUE(RenderSystem::DispatchMessages(&exitCode));
    EXPECT_EQ(exitCode, -7);
    EXPECT_EQ(g_dispatched, 61);
    win::DestroyWindow(window);
}

}  // namespace
