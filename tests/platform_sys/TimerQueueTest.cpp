#include "platform/sys/TimerQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(TimerQueue, FiresOnceOnItsOwnThread) {
    sys::TimerQueue queue;
    std::atomic<int> fired{0};
    std::thread::id where;
    queue.Create(10, [&] {
        where = std::this_thread::get_id();
        ++fired;
    });
    for (int i = 0; i < 200 && fired == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(fired, 1);
    EXPECT_NE(where, std::this_thread::get_id());
}

TEST(TimerQueue, DeletedTimerNeverFires) {
    sys::TimerQueue queue;
    std::atomic<int> fired{0};
    const auto id = queue.Create(30, [&] { ++fired; });
    EXPECT_TRUE(queue.Delete(id, false));
    EXPECT_FALSE(queue.Delete(id, false));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(fired, 0);
}

TEST(TimerQueue, DeleteWithWaitOutlastsARunningCallback) {
    sys::TimerQueue queue;
    std::atomic<bool> started{false}, finished{false};
    const auto id = queue.Create(0, [&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    while (!started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(queue.Delete(id, true));
    EXPECT_TRUE(finished);
}

TEST(TimerQueue, EarlierTimerFiresFirst) {
    sys::TimerQueue queue;
    std::atomic<int> order{0}, first{0}, second{0};
    queue.Create(40, [&] { second = ++order; });
    queue.Create(5, [&] { first = ++order; });
    for (int i = 0; i < 200 && order < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}
