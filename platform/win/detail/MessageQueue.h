// The process's message queue: posted messages, the quit request, and messages sent from other threads
// that wait for the owning thread to answer them.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win/Types.h"

namespace win {

class MessageQueue {
public:
    void Post(const MSG& msg);
    void PostQuit(int exitCode);
    // First posted message for the window filter (null: any) in the range (0, 0: any).
    bool TakePosted(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove);
    bool TakeQuit(MSG* msg, bool remove);
    // Drops what is still posted to a window that goes away.
    void Forget(HWND window);

    // From a thread that does not own the window: queue the message and wait up to timeoutMs
    // (negative: for ever) for the owner to answer. False on time-out.
    bool SendAndWait(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int timeoutMs, LRESULT* result);
    // Answers every message sent to windows of the calling thread.
    void DeliverSent();

    // Blocks until something is posted or sent, at most timeoutMs.
    void Wait(int timeoutMs);

private:
    struct Sent {
        MSG msg;
        LRESULT result = 0;
        bool done = false;
    };

    std::shared_ptr<Sent> TakeSentFor(std::thread::id owner);

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<Sent>> m_sent;
    bool m_quitPending = false;
    int m_quitCode = 0;
};

}  // namespace win
