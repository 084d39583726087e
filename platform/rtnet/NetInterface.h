// A UDP port of the real-time layer: it carries the connections of its owner and the information
// packets (single datagrams outside any connection), and does all its work inside ProcessIncoming and
// ProcessConnections, called by the owner on its own thread.
//
// First byte of a datagram: 1 to 7 are the layer's own handshake datagrams (challenge, cookie,
// punch), 8 to 14 information packets handed to HandleInfoPacket, every other value the connection
// protocol.
#pragma once

#include "platform/rtnet/BitStream.h"
#include "platform/rtnet/EventConnection.h"
#include "platform/rtnet/IPAddress.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rtnet {

class InterfaceCore;

class NetInterface {
public:
    static constexpr uint8_t kFirstInfoPacketType = 8;
    static constexpr uint8_t kLastInfoPacketType = 14;
    static constexpr size_t kMaxInfoPacketBytes = 1500;
    // Transport slots that one IP address may hold (its connections to here and from here together).
    static constexpr size_t kDefaultPeersPerAddress = 8;

    // Binds the UDP port (port 0: the system chooses). IsBound tells whether that worked.
    explicit NetInterface(const IPAddress& bindAddress);
    virtual ~NetInterface();
    NetInterface(const NetInterface&) = delete;
    NetInterface& operator=(const NetInterface&) = delete;

    bool IsBound() const;
    // The address and port as bound (the port filled in when the system chose it).
    IPAddress GetBoundAddress() const;
    // The address to announce to others: the bound one, or for an interface bound to any address the
    // machine's first IPv4 address (127.0.0.1 in test mode, PV_TEST_MODE=1, and when it has none).
    IPAddress GetFirstBoundAddress() const;

    // Receives everything waiting: information packets, handshakes, procedures, connection events.
    void ProcessIncoming();
    // Sends what the pacing allows, repeats handshakes and punches, ends attempts that ran out of time.
    void ProcessConnections();

    // Sends one information packet; its first 8 bits must be a type from 8 to 14.
    bool SendInfoPacket(const IPAddress& to, const BitStream& packet);

    // Lets connect requests for the named class create connections here. The factory's class may have
    // a name of its own, but must have the same procedure table as the requesting class.
    using ConnectionFactory = std::function<EventConnectionPtr()>;
    void AllowConnections(const std::string& className, ConnectionFactory factory);
    // Sets how many transport slots one IP address may hold. Players behind one router share an
    // address; so do the tests' clients on 127.0.0.1, which raise it. Each source port gets at most one
    // slot per cookie whatever this says.
    void SetPeersPerAddress(size_t count);

    // A live connection (connecting or established) whose remote address is this one, or null.
    EventConnection* FindConnection(const IPAddress& remote) const;

protected:
    // An information packet: type is its first byte, the stream stands after it.
    virtual void HandleInfoPacket(const IPAddress& from, uint8_t type, BitStream& stream);
    // Whether an answer to an information packet from this source may go out now: answers to one
    // source (address and port) are limited to a few a second, as the handshake's challenges are.
    bool MayAnswer(const IPAddress& to);

private:
    friend class EventConnection;
    friend class InterfaceCore;

    std::unique_ptr<InterfaceCore> m_core;
};

}  // namespace rtnet
