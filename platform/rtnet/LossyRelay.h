// For tests and benchmarks: a relay on loopback between one client and one target interface that
// drops, duplicates, reorders and delays datagrams, so that recovery and handshakes run for real.
// The client sends to GetAddress(); the target's answers come back to the client from there.
#pragma once

#include "platform/rtnet/IPAddress.h"

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace rtnet {

class LossyRelay {
public:
    struct Settings {
        double loss = 0.0;  // chance a datagram is dropped
        double duplicate = 0.0;  // chance a datagram is sent twice
        double reorder = 0.0;  // chance a datagram is held back behind later ones
        uint32_t maxDelayMs = 0;  // each datagram is delayed by 0 to this many ms
        uint32_t seed = 1;
    };
    // Sees (and may change) every datagram that passes, in either direction, before the dice.
    using Tamper = std::function<void(std::vector<uint8_t>& datagram, bool towardTarget)>;

    LossyRelay(const IPAddress& target, const Settings& settings);
    ~LossyRelay();
    LossyRelay(const LossyRelay&) = delete;
    LossyRelay& operator=(const LossyRelay&) = delete;

    IPAddress GetAddress() const;
    void SetSettings(const Settings& settings) { m_settings = settings; }
    void SetTamper(Tamper tamper) { m_tamper = std::move(tamper); }
    // Reads what arrived on both sides and sends what is due.
    void Pump();

private:
    struct Pending {
        uint32_t due;
        bool towardTarget;
        std::vector<uint8_t> bytes;
    };

    void Receive(int socket, bool towardTarget);
    void Schedule(std::vector<uint8_t> bytes, bool towardTarget);
    void SendDue();
    bool Chance(double probability);

    IPAddress m_target;
    IPAddress m_client;
    bool m_clientKnown = false;
    Settings m_settings;
    Tamper m_tamper;
    std::minstd_rand m_dice;
    int m_front = -1;
    int m_back = -1;
    std::vector<Pending> m_pending;
};

}  // namespace rtnet
