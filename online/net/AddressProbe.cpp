/*
 * Runs the probe: one query from a temporary interface on a system-chosen port, read by Process
 * and ended by Stop.
 */
#include "online/net/AddressProbe.h"

#include "platform/rtnet/Clock.h"

AddressProbe::AddressProbe(ClientOnlineManagerTnl* owner) : Owner(owner) {}

AddressProbe::~AddressProbe() = default;

void AddressProbe::Start(const rtnet::IPAddress& master) {
    if (Interface)
        return;
    StartTime = rtnet::Clock::Now();
    Interface = std::make_unique<MyNetInterface>(rtnet::IPAddress::Any(0), Owner, nullptr);
    Interface->SendAddressQuery(master);
}

void AddressProbe::Process() {
    if (Interface)
        Interface->ProcessIncoming();
}

// Unsigned subtraction keeps the elapsed time right across a clock wrap.
bool AddressProbe::HasTimedOut() const { return rtnet::Clock::Now() - StartTime >= kTimeoutMs; }

void AddressProbe::Stop() { Interface.reset(); }
