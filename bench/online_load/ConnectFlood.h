// One hostile source beside the load: on a thread of its own it fetches a cookie from the master as a
// client would (again every few seconds, as cookies age), then sends a burst of transport connects
// carrying it (each under a new connect identifier, none acknowledged) and of garbage every
// millisecond until stopped.
#pragma once

#include "platform/rtnet/IPAddress.h"

#include <atomic>
#include <cstddef>
#include <thread>

class ConnectFlood {
public:
    static constexpr int kConnectsPerMs = 10;
    static constexpr int kGarbagePerMs = 10;

    explicit ConnectFlood(const rtnet::IPAddress& master);
    ~ConnectFlood();

    void Stop();
    size_t DatagramsSent() const { return m_sent; }
    // Connects the master verified: the slots the flood ever held.
    size_t SlotsTaken() const { return m_slots; }
    bool HadCookie() const { return m_hadCookie; }

private:
    void Run();

    rtnet::IPAddress m_master;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_sent{0};
    std::atomic<size_t> m_slots{0};
    std::atomic<bool> m_hadCookie{false};
    std::thread m_thread;
};
