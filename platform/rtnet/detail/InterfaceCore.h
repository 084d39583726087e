// The working part of a NetInterface: the ENet host on the UDP port, the raw datagrams that pass by
// ENet (handshake, punches, information packets), the handshakes with their keys, the pacing of
// events into packets, and the connection events.
#pragma once

#include "platform/rtnet/AnswerLimiter.h"
#include "platform/rtnet/BitStream.h"
#include "platform/rtnet/ConnectAdmission.h"
#include "platform/rtnet/detail/EccKey.h"
#include "platform/rtnet/EventConnection.h"
#include "platform/rtnet/NetInterface.h"

#include <enet/enet.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rtnet {

class ConnectionLink;

class InterfaceCore {
public:
    InterfaceCore(NetInterface& owner, const IPAddress& bindAddress);
    ~InterfaceCore();

    // Looks only at m_host, so binding counts as done exactly when an ENet host object exists; no
    // other member changes the answer.
    bool IsBound() const { return m_host != nullptr; }
    IPAddress GetBoundAddress() const;
    IPAddress GetFirstBoundAddress() const;
    void ProcessIncoming();
    void ProcessConnections();
    bool SendInfoPacket(const IPAddress& to, const BitStream& packet);
    void AllowConnections(const std::string& className, NetInterface::ConnectionFactory factory);
    void SetPeersPerAddress(size_t count);
    bool MayAnswer(const IPAddress& to);
    EventConnection* FindConnection(const IPAddress& remote) const;

    void StartConnect(EventConnection& connection, const IPAddress& server);
    // Unlike StartConnect, which takes one server address, this takes a list of candidate
    // addresses, two nonces, a shared secret and a flag for which side this end is.
    void StartArranged(EventConnection& connection, const std::vector<IPAddress>& candidates,
                       const ArrangedNonce& firstNonce, const ArrangedNonce& secondNonce, const ArrangedSecret& secret,
                       bool isInitiator);
    void Disconnect(EventConnection& connection, const std::string& reason);
    void SendRates(EventConnection& connection);
    // Static, as it uses only the connection passed in and none of the core's host, tables or
    // keys.
    static void ApplyPingTimeouts(EventConnection& connection);

private:
    // One raw UDP datagram and its sender, with the bytes copied into a vector of their own so
    // they stay valid after ENet reuses its receive buffer.
    struct Datagram {
        IPAddress from;
        std::vector<uint8_t> bytes;
    };

    // Static because ENet's intercept hook is a plain function taking the host and the event. ENet
    // calls it for each received datagram before its own processing, and the result tells ENet the
    // datagram was handled (1), an error occurred (-1) or it should process it normally (0).
    static int Intercept(ENetHost* host, ENetEvent* event);
    int InterceptDatagram();
    bool AdmitConnect(const IPAddress& from, uint32_t data, uint32_t connectId);
    bool HoldsSlot(const IPAddress& from, uint32_t connectId) const;
    void PrepareSlotForConnect();
    Nonce16 Cookie(const IPAddress& address, uint32_t epoch) const;
    bool CookieValid(const IPAddress& address, const uint8_t* cookie) const;

    void Register(EventConnection& connection, bool initiator, const IPAddress& remote);
    void HandleEvent(const ENetEvent& event);
    void HandleDatagram(const Datagram& datagram);
    void HandleChallengeRequest(const Datagram& datagram);
    void HandleChallengeResponse(const Datagram& datagram);
    void HandlePunch(const Datagram& datagram);
    void SendPunches(EventConnection& connection);
    void SendPunch(EventConnection& connection, const IPAddress& to);
    void SendRaw(const IPAddress& to, const std::vector<uint8_t>& bytes);

    void HandleIncomingPeer(ENetPeer* peer, uint32_t data);
    void HandleTransportConnected(EventConnection& connection);
    void HandleReceive(ENetPeer* peer, std::vector<uint8_t> bytes);
    void HandleIncomingRequest(ENetPeer* peer, const std::vector<uint8_t>& bytes);
    void HandleArrangedRequest(EventConnection& connection, const std::vector<uint8_t>& bytes);
    void HandleAnswer(EventConnection& connection, const std::vector<uint8_t>& bytes);
    void HandleData(EventConnection& connection, const std::vector<uint8_t>& bytes);
    bool DispatchEvents(EventConnection& connection, BitStream& stream);

    void SendRequest(EventConnection& connection);
    void AnswerRequest(EventConnection& connection, BitStream& body, const std::string& className, uint32_t signature);
    void DeriveTrafficKeys(ConnectionLink& link, const Nonce16& acceptorRandom, bool initiator);
    void SendSealed(EventConnection& connection, uint8_t type, const BitStream& body, const Nonce16* prefix = nullptr);
    // Static and given a bare ENetPeer, so it can refuse a transport peer without needing an
    // EventConnection for it.
    static void SendPlainReject(ENetPeer* peer);
    void Establish(EventConnection& connection);
    void Terminate(EventConnection& connection, TerminationReason reason, const std::string& text, bool notifyRemote);
    void FailProtocol(EventConnection& connection);

    // These take the current time from their caller, so a caller can pass one clock reading to all
    // of them in a pass.
    void ProcessConnection(EventConnection& connection, uint32_t now);
    void SendQueuedEvents(EventConnection& connection, uint32_t now);
    void ExpireIncomingPeers(uint32_t now);

    // Held by reference, so the NetInterface must outlive this core.
    NetInterface& m_owner;
    ENetHost* m_host = nullptr;
    IPAddress m_bindAddress;
    // The connections this core keeps alive through EventConnectionPtr, while the public calls
    // take and return plain references and pointers.
    std::vector<EventConnectionPtr> m_connections;
    // One factory per class name, since std::map holds one value per key; AllowConnections is the
    // public way to add them.
    std::map<std::string, NetInterface::ConnectionFactory> m_factories;
    EccKey m_serverKey;
    std::vector<uint8_t> m_serverPublic;
    Digest32 m_cookieSecret{};
    // Transport peers that connected with a valid cookie and have not sent their request yet.
    std::map<ENetPeer*, uint32_t> m_incoming;
    // Raw datagrams waiting for HandleDatagram, each stored with its sender.
    std::vector<Datagram> m_datagrams;
    ConnectAdmission m_admission;
    AnswerLimiter m_answers;
};

}  // namespace rtnet
