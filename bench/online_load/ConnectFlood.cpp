/*
 * Run loops on m_thread, started in the constructor; the header declares m_thread last, so the
 * atomics it writes exist before Run begins. Each pass refreshes the challenge when due, drains
 * replies and publishes cookie and slot count, then sends a burst each millisecond.
 */
#include "bench/online_load/ConnectFlood.h"

#include "tests/support/rtnet/HostileSender.h"

#include <chrono>

namespace {
constexpr std::chrono::seconds kCookieRefresh(4);
}

ConnectFlood::ConnectFlood(const rtnet::IPAddress& master) : m_master(master), m_thread([this] { Run(); }) {}

ConnectFlood::~ConnectFlood() { Stop(); }

// Callable twice: the destructor's call finds the thread no longer joinable after a join.
void ConnectFlood::Stop() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void ConnectFlood::Run() {
    using Clock = std::chrono::steady_clock;
    HostileSender sender;
    Clock::time_point nextBurst = Clock::now();
    Clock::time_point nextCookie = nextBurst;
    while (!m_stop) {
        const Clock::time_point now = Clock::now();
        if (now >= nextCookie) {
            sender.SendChallengeRequest(m_master);
            nextCookie = now + kCookieRefresh;
        }
        sender.Drain();
        m_hadCookie = sender.HasCookie();
        m_slots = sender.VerifiedConnects().size();
        if (now < nextBurst) {
            std::this_thread::yield();
            continue;
        }
        for (int i = 0; i < kConnectsPerMs && sender.HasCookie(); ++i, ++m_sent)
            sender.SendConnect(m_master);
        for (int i = 0; i < kGarbagePerMs; ++i, ++m_sent)
            sender.SendGarbage(m_master);
        // Fixed 1 ms steps keep the average rate; a schedule over 50 ms behind restarts from now.
        nextBurst += std::chrono::milliseconds(1);
        // A thread that fell behind does not make up for it in one great burst.
        if (Clock::now() - nextBurst > std::chrono::milliseconds(50))
            nextBurst = Clock::now();
    }
}
