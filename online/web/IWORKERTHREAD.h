// Base of a class that owns one worker thread running its Run.
#pragma once

#include <atomic>
#include <thread>

class IWORKERTHREAD {
public:
    enum State { Running = 0, Stopped = 2 };

    IWORKERTHREAD() = default;
    IWORKERTHREAD(const IWORKERTHREAD&) = delete;
    IWORKERTHREAD& operator=(const IWORKERTHREAD&) = delete;

    // The thread body; the state returns to Stopped when it returns or throws.
    virtual void Run() = 0;
    // The owner stops its thread first; a thread still joinable here is waited for.
    virtual ~IWORKERTHREAD();

    bool ThreadRunning() const { return m_state == Running; }

protected:
    // Starts the thread; false (and still stopped) when it cannot be created.
    bool StartThread();
    // Waits until the thread has ended.
    void JoinThread();

private:
    void ThreadMain();

    std::thread m_thread;
    std::atomic<int> m_state{Stopped};
};
