/*
 * NetInterface forwards each of its public calls to an InterfaceCore, which is built with a
 * reference to this interface. The class itself implements only the default information-packet
 * handler.
 */
#include "platform/rtnet/NetInterface.h"

#include "platform/rtnet/detail/InterfaceCore.h"

namespace rtnet {

NetInterface::NetInterface(const IPAddress& bindAddress)
    : m_core(std::make_unique<InterfaceCore>(*this, bindAddress)) {}

NetInterface::~NetInterface() = default;

bool NetInterface::IsBound() const { return m_core->IsBound(); }

IPAddress NetInterface::GetBoundAddress() const { return m_core->GetBoundAddress(); }

IPAddress NetInterface::GetFirstBoundAddress() const { return m_core->GetFirstBoundAddress(); }

void NetInterface::ProcessIncoming() { m_core->ProcessIncoming(); }

void NetInterface::ProcessConnections() { m_core->ProcessConnections(); }

bool NetInterface::SendInfoPacket(const IPAddress& to, const BitStream& packet) {
    return m_core->SendInfoPacket(to, packet);
}

void NetInterface::AllowConnections(const std::string& className, ConnectionFactory factory) {
    m_core->AllowConnections(className, std::move(factory));
}

void NetInterface::SetPeersPerAddress(size_t count) { m_core->SetPeersPerAddress(count); }

bool NetInterface::MayAnswer(const IPAddress& to) { return m_core->MayAnswer(to); }

EventConnection* NetInterface::FindConnection(const IPAddress& remote) const { return m_core->FindConnection(remote); }

// By default, information packets are ignored. A derived interface overrides this to handle types
// 8 to 14.
void NetInterface::HandleInfoPacket(const IPAddress&, uint8_t, BitStream&) {}

}  // namespace rtnet
