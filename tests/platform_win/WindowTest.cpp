// Windows by class name: creation, styles, visibility, placement, sizing limits, painting and destruction.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "RecordingWindow.h"
#include "platform/sys/Clock.h"
#include "platform/win/SdlBackEnd.h"

using namespace win;

TEST(Window, ClassesAreRegisteredOnceAndFoundByName) {
    RecordingWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    WNDCLASS again;
    again.lpfnWndProc = &DefWindowProc;
    again.lpszClassName = "RecordingWindowClass";
    // Registering a name that is already registered fails, even with a different procedure.
    EXPECT_FALSE(RegisterClass(again));
    EXPECT_FALSE(UnregisterClass("RecordingWindowClass")) << "a class with windows stays";
    EXPECT_EQ(FindWindow("RecordingWindowClass"), window.Handle());
    EXPECT_EQ(FindWindow("NoSuchClass"), nullptr);
    // An unknown class name gives no window.
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "x", 0, 0, 0, 10, 10, nullptr), nullptr);
    // WM_CREATE shows up in the log without pumping, so it is sent during CreateWindowEx.
    EXPECT_EQ(window.Of(WM_CREATE).size(), 1u);
}

TEST(Window, ShowHideAndPaintFollowVisibility) {
    RecordingWindow window;
    EXPECT_FALSE(IsWindowVisible(window.Handle()));
    window.Pump();
    EXPECT_TRUE(window.Of(WM_PAINT).empty()) << "a hidden window is not painted";

    // ShowWindow returns whether the window was visible before, so it returns false for a window
    // that starts hidden.
    EXPECT_FALSE(ShowWindow(window.Handle(), SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
    window.Pump();
    EXPECT_EQ(window.Of(WM_PAINT).size(), 1u) << "the default procedure validates after one paint";
    EXPECT_EQ(window.Of(WM_SHOWWINDOW).size(), 1u);

    // A null rectangle invalidates the whole client area, which gives exactly one more WM_PAINT.
    InvalidateRect(window.Handle(), nullptr, true);
    window.Pump();
    EXPECT_EQ(window.Of(WM_PAINT).size(), 2u);

    EXPECT_TRUE(ShowWindow(window.Handle(), SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(window.Handle()));
}

TEST(Window, PlacementIsSavedAndRestored) {
    RecordingWindow window;
    ShowWindow(window.Handle(), SW_SHOW);
    // With SWP_NOSIZE only the position changes, and the normal placement then records left 40 and
    // top 30.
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

    // Restoring the saved placement with SW_HIDE moves the window back from {0,0,500,400} to the
    // saved rectangle and hides it in the same call.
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
    // SetWindowLong returns the style it replaces.
    EXPECT_EQ(SetWindowLong(window.Handle(), GWL_STYLE, WS_POPUP), WS_OVERLAPPED | WS_CAPTION);
    EXPECT_EQ(GetWindowLong(window.Handle(), GWL_STYLE), WS_POPUP);
    RECT client;
    ASSERT_TRUE(GetClientRect(window.Handle(), &client));
    // The client area stays 320 by 200, the size the constructor asked for, under both styles.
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
    // A 1 ms timer and a posted message are both waiting when the window closes; the default
    // procedure destroys the window on WM_CLOSE.
    SetTimer(handle, 7, 1, nullptr);
    SendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window.Of(WM_DESTROY).size(), 1u);
    size_t before = RecordingWindow::log.size();
    // Sleeping 5 ms lets the timer come due, so the pump below would deliver it if anything still
    // reached the dead handle.
    sys::SleepMs(5);
    window.Pump();
    EXPECT_EQ(RecordingWindow::log.size(), before) << "nothing reaches a destroyed window";
    EXPECT_FALSE(PostMessage(handle, WM_USER, 0, 0));
}

TEST(Window, MessageOnlyWindowsTakeMessagesWithoutScreenPresence) {
    RecordingWindow classOwner;
    // This window shares the class, and so the class's static log, which is why classOwner sees
    // its messages.
    HWND window = CreateWindowEx(0, "RecordingWindowClass", "link", 0, 0, 0, 0, 0, HWND_MESSAGE);
    ASSERT_NE(window, nullptr);
    // The default procedure returns 0 for an unhandled user message.
    EXPECT_EQ(SendMessage(window, WM_USER + 5, 3, 4), 0);
    EXPECT_EQ(classOwner.Of(WM_USER + 5).size(), 1u);
    ShowWindow(window, SW_SHOW);
    DestroyWindow(window);
}

// The procedure's smallest size is handed to the window manager; a size below it that the window manager
// gives anyway is taken back, while the program's own sizes are not held to it.
TEST(Window, SizesBelowTheProceduresSmallestAreTakenBackFromTheWindowManagerOnly) {
    RecordingWindow window(WS_OVERLAPPEDWINDOW);
    // The answer widens any asked rectangle to at least 400 by 300, the same limit the desktop
    // cases use.
    RecordingWindow::answer = [](const Recorded& message) -> LRESULT {
        if (message.message != WM_SIZING)
            return DefWindowProc(message.window, message.message, message.wParam, message.lParam);
        auto* rect = reinterpret_cast<RECT*>(message.lParam);
        rect->right = std::max(rect->right, rect->left + 400);
        rect->bottom = std::max(rect->bottom, rect->top + 300);
        return 1;
    };
    // The underlying SDL window stands in for what a window manager sees and does.
    SDL_Window* sdl = SdlWindowOf(window.Handle());
    // Taking the sizing frame away and giving it back makes the layer ask the procedure for its
    // smallest size; the desktop cases see this as a WM_SIZING with an empty rectangle.
    SetWindowLong(window.Handle(), GWL_STYLE, WS_OVERLAPPED | WS_CAPTION);
    SetWindowLong(window.Handle(), GWL_STYLE, WS_OVERLAPPEDWINDOW);
    ShowWindow(window.Handle(), SW_SHOW);
    MoveWindow(window.Handle(), 10, 10, 640, 480);
    window.Pump();
    int minWidth = 0, minHeight = 0;
    // An empty rectangle widened by the answer comes back 400 by 300 wide and tall, and that is
    // the limit handed to SDL.
    SDL_GetWindowMinimumSize(sdl, &minWidth, &minHeight);
    EXPECT_EQ(minWidth, 400);
    EXPECT_EQ(minHeight, 300);

    // A window manager that ignores the limit.
    SDL_SetWindowMinimumSize(sdl, 1, 1);
    // Lowering SDL's minimum and resizing to 200 by 100, then pushing a resize event, plays a
    // window manager that gives a size below the limit.
    SDL_SetWindowSize(sdl, 200, 100);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_RESIZED;
    event.window.windowID = SDL_GetWindowID(sdl);
    event.window.data1 = 200;
    event.window.data2 = 100;
    SDL_PushEvent(&event);
    // The log is cleared so that only the messages caused by the resize are counted.
    RecordingWindow::log.clear();
    window.Pump();
    // The 200 by 100 size reaches the procedure as one WM_SIZING; the answer widens it to 400 by
    // 300 and the layer applies that.
    ASSERT_EQ(window.Of(WM_SIZING).size(), 1u);
    RECT rect;
    GetWindowRect(window.Handle(), &rect);
    EXPECT_EQ(rect.right - rect.left, 400);
    EXPECT_EQ(rect.bottom - rect.top, 300);

    // MoveWindow is the program's own sizing, so it sends no WM_SIZING and keeps 150 by 120.
    MoveWindow(window.Handle(), 10, 10, 150, 120);
    window.Pump();
    GetWindowRect(window.Handle(), &rect);
    EXPECT_EQ(rect.right - rect.left, 150) << "the program may size its window as it likes";
    EXPECT_EQ(rect.bottom - rect.top, 120);
    // The count is still the single WM_SIZING from the simulated resize.
    ASSERT_EQ(window.Of(WM_SIZING).size(), 1u) << "the program's own size is not the player's";
}
