// The message queue: order and filters, quit, timers, and messages sent from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "RecordingWindow.h"
#include "platform/sys/Clock.h"

using namespace win;

// The quit request is posted first yet must come out last, and a message posted with no window is
// still queued, with a null hwnd.
TEST(MessageQueue, PostedMessagesComeInOrderThenQuit) {
    RecordingWindow window;
    window.Pump();
    PostQuitMessage(3);
    PostMessage(window.Handle(), WM_USER + 1, 0, 0);
    PostMessage(nullptr, WM_USER + 2, 0, 0);
    PostMessage(window.Handle(), WM_USER + 3, 0, 0);

    MSG msg;
    // PM_NOREMOVE with a range of just WM_USER + 3 reports that message while leaving all four
    // queued.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3) << "a range filter skips other messages";
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT) << "the quit request comes after what was posted";
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

namespace {
std::atomic<int> g_ticks{0};
// Timer callback with the TIMERPROC signature; a plain function cannot capture, so it counts into
// the global g_ticks.
void CountTick(HWND, UINT message, UINT_PTR, DWORD) {
    if (message == WM_TIMER)
        ++g_ticks;
}
}  // namespace

TEST(MessageQueue, TimersFireToTheWindowOrTheCallbackUntilKilled) {
    RecordingWindow window;
    window.Pump();
    SetTimer(window.Handle(), 42, 1, nullptr);
    // With no window, SetTimer makes a new id and returns it; nonzero means success.
    UINT_PTR free = SetTimer(nullptr, 0, 1, &CountTick);
    EXPECT_NE(free, 0u);
    // Timers with a 1 ms period are due after the 3 ms sleep; pumping dispatches the window's
    // WM_TIMER with id 42 in wParam and calls CountTick.
    sys::SleepMs(3);
    window.Pump();
    ASSERT_FALSE(window.Of(WM_TIMER).empty());
    EXPECT_EQ(window.Of(WM_TIMER)[0].wParam, 42u);
    EXPECT_GE(g_ticks.load(), 1);

    EXPECT_TRUE(KillTimer(window.Handle(), 42));
    EXPECT_TRUE(KillTimer(nullptr, free));
    // A timer already killed cannot be killed again.
    EXPECT_FALSE(KillTimer(nullptr, free));
    size_t fired = window.Of(WM_TIMER).size();
    int ticks = g_ticks.load();
    // Another sleep and pump after the kills must add no ticks to either count.
    sys::SleepMs(3);
    window.Pump();
    EXPECT_EQ(window.Of(WM_TIMER).size(), fired);
    EXPECT_EQ(g_ticks.load(), ticks);
}

TEST(MessageQueue, SendFromAnotherThreadIsAnsweredByTheOwnerThread) {
    RecordingWindow window;
    RecordingWindow::answer = [](const Recorded& r) -> LRESULT {
        return r.message == WM_COPYDATA ? static_cast<LRESULT>(r.wParam * 2) : 0;
    };
    std::atomic<bool> done{false};
    LRESULT answer = 0;
    std::thread sender([&] {
        answer = SendMessage(window.Handle(), WM_COPYDATA, 21, 0);
        done = true;
    });
    MSG msg;
    // SendMessage from the other thread blocks until this thread looks at its queue; PeekMessage
    // handles the pending send, and the procedure answers 21 × 2 = 42.
    while (!done) {
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_EQ(answer, 42);
    ASSERT_EQ(window.Of(WM_COPYDATA).size(), 1u);
}

TEST(MessageQueue, SendWithTimeoutGivesUpWhenTheOwnerDoesNotLook) {
    RecordingWindow window;
    bool delivered = true;
    std::thread sender([&] {
        LRESULT result = 0;
        delivered = SendMessageTimeout(window.Handle(), WM_COPYDATA, 1, 0, SMTO_BLOCK, 20, &result);
    });
    // The test thread joins without pumping, so the owner never looks during the 20 ms and the
    // send gives up.
    sender.join();
    EXPECT_FALSE(delivered);
    window.Pump();
    EXPECT_TRUE(window.Of(WM_COPYDATA).empty()) << "a message that timed out is not delivered later";
}
