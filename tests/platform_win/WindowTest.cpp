// Windows by class name: creation, styles, visibility, placement, painting and destruction.
#include <gtest/gtest.h>

#include "RecordingWindow.h"
#include "platform/sys/Clock.h"

using namespace win;

TEST(Window, ClassesAreRegisteredOnceAndFoundByName) {
    RecordingWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    WNDCLASS again;
    again.lpfnWndProc = &DefWindowProc;
    again.lpszClassName = "RecordingWindowClass";
    EXPECT_FALSE(RegisterClass(again));
    EXPECT_FALSE(UnregisterClass("RecordingWindowClass")) << "a class with windows stays";
    EXPECT_EQ(FindWindow("RecordingWindowClass"), window.Handle());
    EXPECT_EQ(FindWindow("NoSuchClass"), nullptr);
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "x", 0, 0, 0, 10, 10, nullptr), nullptr);
    EXPECT_EQ(window.Of(WM_CREATE).size(), 1u);
}

TEST(Window, ShowHideAndPaintFollowVisibility) {
    RecordingWindow window;
    EXPECT_FALSE(IsWindowVisible(window.Handle()));
    window.Pump();
    EXPECT_TRUE(window.Of(WM_PAINT).empty()) << "a hidden window is not painted";

    EXPECT_FALSE(ShowWindow(window.Handle(), SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
    window.Pump();
    EXPECT_EQ(window.Of(WM_PAINT).size(), 1u) << "the default procedure validates after one paint";
    EXPECT_EQ(window.Of(WM_SHOWWINDOW).size(), 1u);

    InvalidateRect(window.Handle(), nullptr, true);
    window.Pump();
    EXPECT_EQ(window.Of(WM_PAINT).size(), 2u);

    EXPECT_TRUE(ShowWindow(window.Handle(), SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(window.Handle()));
}

TEST(Window, PlacementIsSavedAndRestored) {
    RecordingWindow window;
    ShowWindow(window.Handle(), SW_SHOW);
    SetWindowPos(window.Handle(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    WINDOWPLACEMENT saved;
    ASSERT_TRUE(GetWindowPlacement(window.Handle(), &saved));
    EXPECT_EQ(saved.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(saved.rcNormalPosition.left, 40);
    EXPECT_EQ(saved.rcNormalPosition.top, 30);

    SetWindowPos(window.Handle(), nullptr, 0, 0, 500, 400, SWP_NOZORDER);
    RECT moved;
    GetWindowRect(window.Handle(), &moved);
    EXPECT_EQ(moved, (RECT{0, 0, 500, 400}));

    WINDOWPLACEMENT hidden = saved;
    hidden.showCmd = SW_HIDE;
    ASSERT_TRUE(SetWindowPlacement(window.Handle(), &hidden));
    RECT restored;
    GetWindowRect(window.Handle(), &restored);
    EXPECT_EQ(restored, saved.rcNormalPosition);
    EXPECT_FALSE(IsWindowVisible(window.Handle()));
    EXPECT_FALSE(window.Of(WM_WINDOWPOSCHANGED).empty());
}

TEST(Window, StyleAndClientGeometry) {
    RecordingWindow window;
    EXPECT_EQ(GetWindowLong(window.Handle(), GWL_STYLE), WS_OVERLAPPED | WS_CAPTION);
    EXPECT_EQ(SetWindowLong(window.Handle(), GWL_STYLE, WS_POPUP), WS_OVERLAPPED | WS_CAPTION);
    EXPECT_EQ(GetWindowLong(window.Handle(), GWL_STYLE), WS_POPUP);
    RECT client;
    ASSERT_TRUE(GetClientRect(window.Handle(), &client));
    EXPECT_EQ(client, (RECT{0, 0, 320, 200}));
    POINT p{5, 6};
    ClientToScreen(window.Handle(), &p);
    ScreenToClient(window.Handle(), &p);
    EXPECT_EQ(p, (POINT{5, 6}));
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, &work));
    EXPECT_GT(work.right - work.left, 0);
    EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), 0);
}

TEST(Window, DestroySendsDestroyAndInvalidatesTheHandle) {
    RecordingWindow window;
    HWND handle = window.Handle();
    PostMessage(handle, WM_USER, 1, 2);
    SetTimer(handle, 7, 1, nullptr);
    SendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window.Of(WM_DESTROY).size(), 1u);
    size_t before = RecordingWindow::log.size();
    sys::SleepMs(5);
    window.Pump();
    EXPECT_EQ(RecordingWindow::log.size(), before) << "nothing reaches a destroyed window";
    EXPECT_FALSE(PostMessage(handle, WM_USER, 0, 0));
}

TEST(Window, MessageOnlyWindowsTakeMessagesWithoutScreenPresence) {
    RecordingWindow classOwner;
    HWND window = CreateWindowEx(0, "RecordingWindowClass", "link", 0, 0, 0, 0, 0, HWND_MESSAGE);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SendMessage(window, WM_USER + 5, 3, 4), 0);
    EXPECT_EQ(classOwner.Of(WM_USER + 5).size(), 1u);
    ShowWindow(window, SW_SHOW);
    DestroyWindow(window);
}
