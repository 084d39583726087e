// Posted and cross-thread sent messages. Procedures are always called without the lock held.
#include "platform/win/detail/MessageQueue.h"

#include <chrono>

#include "platform/sys/Clock.h"
#include "platform/win/Messages.h"
#include "platform/win/Win.h"
#include "platform/win/detail/WindowSystem.h"

namespace win {

namespace {
// A null window matches every window, and the pair 0, 0 matches every message. Otherwise the range
// is inclusive at both ends, so a filter of 0x100 to 0x108 takes 0x100 and 0x108 but not 0x109.
bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    if (window && msg.hwnd != window)
        return false;
    if (filterMin == 0 && filterMax == 0)
        return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}
}  // namespace

void MessageQueue::Post(const MSG& msg) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_posted.push_back(msg);
    }
    m_changed.notify_all();
}

void MessageQueue::PostQuit(int exitCode) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The quit request is a flag, not a queued message: posting it twice keeps one request
        // with the later exit code.
        m_quitPending = true;
        m_quitCode = exitCode;
    }
    m_changed.notify_all();
}

bool MessageQueue::TakePosted(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Scans in posting order so the oldest matching message comes out first. With remove false the
    // message is only copied and stays queued.
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
        if (!Matches(*it, window, filterMin, filterMax))
            continue;
        *msg = *it;
        if (remove)
            m_posted.erase(it);
        return true;
    }
    return false;
}

bool MessageQueue::TakeQuit(MSG* msg, bool remove) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_quitPending)
        return false;
    *msg = MSG{};
    // The WM_QUIT message is built when it is taken and is stamped with that time, not the time of
    // PostQuit.
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(m_quitCode);
    msg->time = sys::TimeGetTime();
    if (remove)
        m_quitPending = false;
    return true;
}

void MessageQueue::Forget(HWND window) {
    std::lock_guard<std::mutex> lock(m_lock);
    std::erase_if(m_posted, [window](const MSG& msg) { return msg.hwnd == window; });
}

bool MessageQueue::SendAndWait(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int timeoutMs,
                               LRESULT* result) {
    // The record is shared so that it outlives the sender's wait when the owner has already taken
    // it from m_sent.
    auto sent = std::make_shared<Sent>();
    sent->msg.hwnd = window;
    sent->msg.message = message;
    sent->msg.wParam = wParam;
    sent->msg.lParam = lParam;
    std::unique_lock<std::mutex> lock(m_lock);
    m_sent.push_back(sent);
    // The owner learns of the message through the same condition variable that Wait blocks on.
    // done is written and read only under m_lock.
    m_changed.notify_all();
    auto answered = [&sent] { return sent->done; };
    if (timeoutMs < 0)
        m_changed.wait(lock, answered);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), answered)) {
        // Removing the record on time-out keeps an owner that has not yet looked from answering it
        // later. If the owner already took it, erase finds nothing.
        std::erase(m_sent, sent);
        return false;
    }
    if (result)
        *result = sent->result;
    return true;
}

std::shared_ptr<MessageQueue::Sent> MessageQueue::TakeSentFor(std::thread::id owner) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_sent.begin(); it != m_sent.end(); ++it) {
        // A window that is gone answers 0 at once rather than leaving its sender waiting.
        std::thread::id windowOwner = WindowSystem::Get().OwnerOf((*it)->msg.hwnd);
        if (windowOwner != owner && windowOwner != std::thread::id())
            continue;
        std::shared_ptr<Sent> sent = *it;
        m_sent.erase(it);
        return sent;
    }
    return nullptr;
}

void MessageQueue::DeliverSent() {
    std::thread::id self = std::this_thread::get_id();
    // Loops until none is left for this thread, so a message sent while another is being answered
    // is handled in the same call. SendMessage runs with m_lock released.
    while (std::shared_ptr<Sent> sent = TakeSentFor(self)) {
        LRESULT result = SendMessage(sent->msg.hwnd, sent->msg.message, sent->msg.wParam, sent->msg.lParam);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            sent->result = result;
            sent->done = true;
        }
        m_changed.notify_all();
    }
}

void MessageQueue::Wait(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_lock);
    // Returns early when anything is pending, for any window or thread.
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                       [this] { return !m_posted.empty() || !m_sent.empty() || m_quitPending; });
}

}  // namespace win
