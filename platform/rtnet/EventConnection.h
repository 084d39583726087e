// A connection between two network interfaces that carries guaranteed, ordered remote procedures,
// encrypted and authenticated from the first handshake packet on. A program derives one class per
// kind of connection; it names the class, gives its procedure table, writes and reads its own part
// of the connect request and accept, and hears the three connection events.
//
// Two ways to connect:
//  - Connect: client to server. A stateless cookie exchange first (spoofed requests cost the server
//    nothing), then an elliptic-curve key exchange; the connect request already travels encrypted.
//    The server side creates its object through the factory it gave NetInterface::AllowConnections.
//  - ConnectArranged: two peers that a third party introduced punch to each other's candidate
//    addresses until one answers; the handshake is authenticated with the 32-byte shared secret.
//
// Events: exactly one of OnConnectTerminated (the attempt ended) or OnConnectionEstablished; after the
// latter, OnConnectionTerminated once. Events and procedure bodies run inside the interface's
// ProcessIncoming/ProcessConnections (or inside Disconnect), on the owner's thread.
#pragma once

#include "platform/rtnet/BitStream.h"
#include "platform/rtnet/IPAddress.h"
#include "platform/rtnet/RefObject.h"
#include "platform/rtnet/RpcEvent.h"
#include "platform/rtnet/RpcTable.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace rtnet {

class NetInterface;
class ConnectionLink;
class InterfaceCore;

enum class TerminationReason : uint8_t {
    TimedOut,  // no answer to the handshake, to the punches or to the pings
    HandshakeFailed,  // the handshake did not read or did not authenticate
    Rejected,  // the other side refused the request (its text is passed on)
    RemoteDisconnect,  // the other side called Disconnect (its text is passed on)
    SelfDisconnect,  // Disconnect was called on this side
    ProtocolError,  // the other side sent what this side cannot accept ("Invalid packet.")
    InterfaceClosed,  // the interface was destroyed under the connection
};

using ArrangedNonce = std::array<uint8_t, 8>;
using ArrangedSecret = std::array<uint8_t, 32>;

class EventConnection : public RefObject {
public:
    enum class State : uint8_t {
        NotConnected,
        AwaitingChallenge,  // client: waiting for the server's cookie
        Punching,  // arranged: punching the candidate addresses
        Connecting,  // the transport connects and the request waits for its answer
        Connected,
        Disconnected,
        TimedOut,
    };

    // Defaults of a new connection; both are changed by the setters below.
    static constexpr uint32_t kDefaultPingIdleMs = 10000;
    static constexpr uint32_t kDefaultPingCount = 12;

    virtual const char* GetClassName() const = 0;
    virtual const RpcTable& GetRpcTable() const = 0;

    void Connect(NetInterface& netInterface, const IPAddress& server);
    // Both sides pass the two nonces in the same order (as the introducer handed them out) and the
    // same secret; the layer gives each nonce its role from isInitiator. Candidates are tried all at
    // once; the first that answers an authenticated punch becomes the remote address.
    void ConnectArranged(NetInterface& netInterface, const std::vector<IPAddress>& candidates,
                         const ArrangedNonce& firstNonce, const ArrangedNonce& secondNonce,
                         const ArrangedSecret& secret, bool isInitiator);

    // Ends the connection (or the attempt): the reason text goes to the other side, and the end is
    // reported here (OnConnectionTerminated or OnConnectTerminated, SelfDisconnect) before it returns.
    void Disconnect(const std::string& reason);

    // Queues the event for guaranteed, ordered delivery (sent once connected). False when the
    // connection has ended, the event belongs to another table, or this side may not send it.
    bool PostEvent(const RpcEventPtr& event);

    // At most one packet per max(own minimum send period, other side's minimum receive period) ms,
    // and min(own send bandwidth, other side's receive bandwidth) bytes per second.
    void SetFixedRateParameters(uint32_t minPacketSendPeriodMs, uint32_t minPacketRecvPeriodMs,
                                uint32_t maxSendBandwidth, uint32_t maxRecvBandwidth);
    // A ping after idleMs without traffic; the connection times out after unansweredPings of them.
    void SetPingTimeouts(uint32_t idleMs, uint32_t unansweredPings);

    State GetConnectionState() const { return m_state; }
    bool IsEstablished() const { return m_state == State::Connected; }
    // True on the side that called Connect, or ConnectArranged with isInitiator.
    bool IsInitiator() const { return m_initiator; }
    // The address the connection uses (for an arranged one: the candidate that answered).
    const IPAddress& GetRemoteAddress() const { return m_remoteAddress; }
    NetInterface* GetInterface() const { return m_interface; }

protected:
    EventConnection();
    ~EventConnection() override;

    // This class's own part of the handshake, after the layer's.
    virtual void WriteConnectRequest(BitStream& stream);
    // False refuses the connection; refusal is the text the other side is given.
    virtual bool ReadConnectRequest(BitStream& stream, std::string& refusal);
    virtual void WriteConnectAccept(BitStream& stream);
    virtual bool ReadConnectAccept(BitStream& stream, std::string& refusal);

    virtual void OnConnectTerminated(TerminationReason reason, const std::string& text);
    virtual void OnConnectionEstablished();
    virtual void OnConnectionTerminated(TerminationReason reason, const std::string& text);

private:
    friend class NetInterface;
    friend class InterfaceCore;

    NetInterface* m_interface = nullptr;
    State m_state = State::NotConnected;
    bool m_initiator = false;
    IPAddress m_remoteAddress;
    uint32_t m_minSendPeriod = 48;
    uint32_t m_minRecvPeriod = 48;
    uint32_t m_maxSendBandwidth = 5000;
    uint32_t m_maxRecvBandwidth = 5000;
    uint32_t m_pingIdleMs = kDefaultPingIdleMs;
    uint32_t m_pingCount = kDefaultPingCount;
    // The transport side of the connection (handshake, keys, pacing queue); owned by the interface's
    // implementation and reached only through it.
    std::unique_ptr<ConnectionLink> m_link;
};

using EventConnectionPtr = RefPtr<EventConnection>;

}  // namespace rtnet
