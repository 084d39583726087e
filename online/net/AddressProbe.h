// Learns the own address as the master server sees it from a fresh port, without holding the caller:
// a temporary interface sends one address query and is read in later steps until an answer came or
// the time is up. One probe runs at a time; asking again while it runs joins it.
#pragma once

#include "online/net/MyNetInterface.h"

#include <memory>

class AddressProbe {
public:
    static constexpr uint32_t kTimeoutMs = 2000;

    explicit AddressProbe(ClientOnlineManagerTnl* owner);
    ~AddressProbe();

    void Start(const rtnet::IPAddress& master);
    bool IsRunning() const { return Interface != nullptr; }
    // Reads the temporary interface; an answer reaches the owner's HandleAddressReply.
    void Process();
    bool HasTimedOut() const;
    void Stop();

private:
    ClientOnlineManagerTnl* Owner;
    std::unique_ptr<MyNetInterface> Interface;
    uint32_t StartTime = 0;
};
