/*
 * Tests sys::TimerQueue, which runs each callback once after a delay in milliseconds on a thread
 * of its own; Create returns an id that Delete takes. Tests observe firing through atomics because
 * callbacks run on another thread.
 */
#include "platform/sys/TimerQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Waits (at most a few seconds) until the flag is set; the queue fires in due order, so a later timer
// having fired shows that every earlier one had its chance.
bool WaitFor(const std::atomic<bool>& flag) {
    for (int i = 0; i < 1000 && !flag; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return flag;
}

}  // namespace

TEST(TimerQueue, FiresOnceOnItsOwnThread) {
    sys::TimerQueue queue;
    std::atomic<int> fired{0};
    std::atomic<bool> later{false};
    std::thread::id where;
    queue.Create(10, [&] {
        where = std::this_thread::get_id();
        ++fired;
    });
    queue.Create(40, [&] { later = true; });
    ASSERT_TRUE(WaitFor(later));
    // Exactly once: the queue does not repeat a timer.
    EXPECT_EQ(fired, 1);
    EXPECT_NE(where, std::this_thread::get_id());
}

TEST(TimerQueue, DeletedTimerNeverFires) {
    sys::TimerQueue queue;
    std::atomic<int> fired{0};
    std::atomic<bool> kept{false};
    const auto id = queue.Create(30, [&] { ++fired; });
    queue.Create(60, [&] { kept = true; });
    // Delete reports true only while the timer is still queued; the second call finds nothing.
    EXPECT_TRUE(queue.Delete(id, false));
    EXPECT_FALSE(queue.Delete(id, false));
    ASSERT_TRUE(WaitFor(kept)) << "the timer left in the queue fires";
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
    // The callback is already running, so Delete returns false, but with waiting requested it
    // returns only after the callback finished, as the check of finished confirms.
    EXPECT_FALSE(queue.Delete(id, true));
    EXPECT_TRUE(finished);
}

TEST(TimerQueue, EarlierTimerFiresFirst) {
    sys::TimerQueue queue;
    std::atomic<int> order{0}, first{0}, second{0};
    // Created in reverse of their due order; the loop waits up to 200 × 5 ms = 1 s for both.
    queue.Create(40, [&] { second = ++order; });
    queue.Create(5, [&] { first = ++order; });
    for (int i = 0; i < 200 && order < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}
