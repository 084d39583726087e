/*
 * The public side of a connection checks its own state and then hands the work to the interface's
 * core, which runs handshakes, disconnects and rate changes. The default handshake hooks write
 * nothing and accept everything, and the default event handlers do nothing.
 */
#include "platform/rtnet/EventConnection.h"

#include "platform/rtnet/detail/ConnectionLink.h"
#include "platform/rtnet/detail/InterfaceCore.h"
#include "platform/rtnet/NetInterface.h"

namespace rtnet {

EventConnection::EventConnection() = default;
EventConnection::~EventConnection() = default;

void EventConnection::Connect(NetInterface& netInterface, const IPAddress& server) {
    // Only a connection that never started can begin; during or after a connection the call does
    // nothing.
    if (m_state == State::NotConnected)
        netInterface.m_core->StartConnect(*this, server);
}

void EventConnection::ConnectArranged(NetInterface& netInterface, const std::vector<IPAddress>& candidates,
                                      const ArrangedNonce& firstNonce, const ArrangedNonce& secondNonce,
                                      const ArrangedSecret& secret, bool isInitiator) {
    if (m_state == State::NotConnected)
        netInterface.m_core->StartArranged(*this, candidates, firstNonce, secondNonce, secret, isInitiator);
}

void EventConnection::Disconnect(const std::string& reason) {
    // Before the connection belongs to an interface there is nothing to end.
    if (m_interface)
        m_interface->m_core->Disconnect(*this, reason);
}

bool EventConnection::PostEvent(const RpcEventPtr& event) {
    // The event's table must be this connection's own table object, compared by address, so an
    // event built for another connection class is refused.
    if (!event || !m_link || &event->GetTable() != &GetRpcTable())
        return false;
    // Events may be queued while the handshake is still running as well as once connected; they
    // wait in the link's queue.
    if (m_state == State::Disconnected || m_state == State::TimedOut || m_state == State::NotConnected)
        return false;
    const RpcDirection direction = GetRpcTable().GetProcedure(event->GetIndex()).direction;
    // ToServer procedures go only from the initiator and ToClient only from the other side; any
    // other direction passes.
    if ((direction == RpcDirection::ToServer && !m_initiator) || (direction == RpcDirection::ToClient && m_initiator))
        return false;
    m_link->queue.push_back(event);
    return true;
}

void EventConnection::SetFixedRateParameters(uint32_t minPacketSendPeriodMs, uint32_t minPacketRecvPeriodMs,
                                             uint32_t maxSendBandwidth, uint32_t maxRecvBandwidth) {
    m_minSendPeriod = minPacketSendPeriodMs;
    m_minRecvPeriod = minPacketRecvPeriodMs;
    m_maxSendBandwidth = maxSendBandwidth;
    m_maxRecvBandwidth = maxRecvBandwidth;
    // Before the connection is up the values are only stored; once connected they go at once to
    // the core's SendRates.
    if (m_interface && m_state == State::Connected)
        m_interface->m_core->SendRates(*this);
}

void EventConnection::SetPingTimeouts(uint32_t idleMs, uint32_t unansweredPings) {
    m_pingIdleMs = idleMs;
    m_pingCount = unansweredPings;
    // Applied at once only when the link already has a transport peer; otherwise the values are
    // only stored.
    if (m_interface && m_link && m_link->peer)
        InterfaceCore::ApplyPingTimeouts(*this);
}

void EventConnection::WriteConnectRequest(BitStream&) {}

// The default accepts every request and leaves the refusal text untouched.
bool EventConnection::ReadConnectRequest(BitStream&, std::string&) { return true; }

void EventConnection::WriteConnectAccept(BitStream&) {}

bool EventConnection::ReadConnectAccept(BitStream&, std::string&) { return true; }

void EventConnection::OnConnectTerminated(TerminationReason, const std::string&) {}
void EventConnection::OnConnectionEstablished() {}
void EventConnection::OnConnectionTerminated(TerminationReason, const std::string&) {}

}  // namespace rtnet
