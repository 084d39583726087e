/*
 * Runs one-shot timers on a worker thread that the constructor starts. Create and Delete change
 * the timer list under the mutex and wake the thread through the condition variable. Run sleeps
 * until the earliest due time and fires that callback with the mutex released. The destructor
 * stops and joins the thread.
 */
#include "platform/sys/TimerQueue.h"

#include "platform/sys/Clock.h"

#include <algorithm>
#include <chrono>

namespace sys {

namespace {
int64_t NowNs() {
    int64_t ticksPerSecond = 0;
    int64_t ticks = 0;
    QueryPerformanceFrequency(&ticksPerSecond);
    QueryPerformanceCounter(&ticks);
    // Whole seconds are split from the remainder so the multiplication cannot overflow: 25,000,000
    // ticks at 10,000,000 per second give 2,000,000,000 + 500,000,000 ns.
    return ticks / ticksPerSecond * 1000000000 + ticks % ticksPerSecond * 1000000000 / ticksPerSecond;
}
}  // namespace

TimerQueue::TimerQueue() : m_thread([this] { Run(); }) {}

TimerQueue::~TimerQueue() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        // Pending timers are dropped so none fires during shutdown; join still waits for a
        // callback that is already running.
        m_timers.clear();
    }
    m_changed.notify_all();
    m_thread.join();
}

TimerQueue::TimerId TimerQueue::Create(uint32_t delayMs, std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(m_lock);
    const TimerId id = m_nextId++;
    m_timers.push_back({id, NowNs() + static_cast<int64_t>(delayMs) * 1000000, std::move(callback)});
    m_changed.notify_all();
    return id;
}

bool TimerQueue::Delete(TimerId id, bool wait) {
    std::unique_lock<std::mutex> lock(m_lock);
    const auto it = std::find_if(m_timers.begin(), m_timers.end(), [id](const Timer& t) { return t.id == id; });
    if (it != m_timers.end()) {
        m_timers.erase(it);
        m_changed.notify_all();
        return true;
    }
    // On the queue's own thread the wait would be for the caller's own callback and would never
    // end, so it is skipped.
    if (wait && m_thread.get_id() != std::this_thread::get_id())
        m_changed.wait(lock, [this, id] { return m_running != id; });
    return false;
}

void TimerQueue::Run() {
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stopping) {
        if (m_timers.empty()) {
            m_changed.wait(lock);
            continue;
        }
        const auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                           [](const Timer& a, const Timer& b) { return a.dueNs < b.dueNs; });
        const int64_t wait = next->dueNs - NowNs();
        if (wait > 0) {
            m_changed.wait_for(lock, std::chrono::nanoseconds(wait));
            continue;
        }
        // The timer leaves the list before the mutex is released, so a Delete during its callback
        // returns false and, with wait, blocks on m_running.
        Timer fired = std::move(*next);
        m_timers.erase(next);
        m_running = fired.id;
        lock.unlock();
        fired.callback();
        lock.lock();
        m_running = 0;
        m_changed.notify_all();
    }
}

}  // namespace sys
