// One-shot timers whose callbacks run on the queue's own thread. Cancelling never waits for a running
// callback, except where the owner asks (before it goes away), so a callback never runs on a dead owner.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sys {

class TimerQueue {
public:
    using TimerId = uint64_t;

    TimerQueue();
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Runs `callback` once on the queue's thread after `delayMs`.
    TimerId Create(uint32_t delayMs, std::function<void()> callback);
    // Removes a timer that has not fired; returns false when it already fired or ran. With `wait`, also
    // waits until a callback of this timer that is running right now has returned.
    bool Delete(TimerId id, bool wait);

private:
    struct Timer {
        TimerId id;
        int64_t dueNs;
        std::function<void()> callback;
    };

    void Run();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Timer> m_timers;
    TimerId m_nextId = 1;
    TimerId m_running = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace sys
