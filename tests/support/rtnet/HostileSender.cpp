/*
 * Drives a UDP socket bound on localhost that plays a misbehaving client against a server under
 * test. A random nonce is made at construction; SendChallengeRequest sends it, and Drain
 * recognises the answer that echoes it and keeps four bytes of that answer as the cookie word. The
 * one-argument SendConnect then puts that word into hand-built ENet connect commands. Drain also
 * walks every other reply for verify-connect commands and records their connect identifiers, while
 * counting datagrams and bytes. The random engine has a fixed seed, so nonces, identifiers and
 * garbage repeat from run to run.
 */
#include "tests/support/rtnet/HostileSender.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// The handshake's datagrams as a client speaks them.
constexpr uint8_t kChallengeRequest = 1;
constexpr uint8_t kChallengeResponse = 2;
constexpr uint8_t kProtocolVersion = 1;
// The transport's header: peer word, then the checksum the layer switches on.
constexpr size_t kHeaderBytes = 2 + sizeof(enet_uint32);

// netNum and port are treated as host order and converted to network order for the socket API.
sockaddr_in ToSocket(const rtnet::IPAddress& address) {
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_addr.s_addr = htonl(address.netNum);
    out.sin_port = htons(address.port);
    return out;
}

}  // namespace

HostileSender::HostileSender() : m_fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    // Port 0 lets the system choose a free port; getsockname then reads back which one, and that
    // address becomes Address().
    sockaddr_in bound = ToSocket(rtnet::IPAddress::Localhost(0));
    socklen_t length = sizeof bound;
    // On any failure the constructor returns early, and m_address keeps its default.
    if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return;
    m_address = {ntohl(bound.sin_addr.s_addr), ntohs(bound.sin_port)};
    for (uint8_t& byte : m_nonce)
        byte = static_cast<uint8_t>(m_random());
}

HostileSender::~HostileSender() {
    if (m_fd >= 0)
        close(m_fd);
}

void HostileSender::Send(const rtnet::IPAddress& to, const std::vector<uint8_t>& bytes) {
    const sockaddr_in address = ToSocket(to);
    // MSG_DONTWAIT means a full socket buffer fails the send instead of blocking it, and the
    // result is ignored, so a flood goes on regardless.
    sendto(m_fd, bytes.data(), bytes.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

void HostileSender::SendChallengeRequest(const rtnet::IPAddress& server) {
    // Zero-filled to the full challenge size: the type byte, the version, the 16-byte nonce, then
    // padding.
    std::vector<uint8_t> request(kChallengeBytes, 0);
    request[0] = kChallengeRequest;
    request[1] = kProtocolVersion;
    std::memcpy(&request[2], m_nonce, sizeof m_nonce);
    Send(server, request);
}

// Uses the cookie word kept by Drain, so SendChallengeRequest and a Drain that sees its answer
// must come first.
uint32_t HostileSender::SendConnect(const rtnet::IPAddress& server) { return SendConnect(server, m_cookieWord); }

uint32_t HostileSender::SendConnect(const rtnet::IPAddress& server, uint32_t data) {
    std::vector<uint8_t> datagram(kHeaderBytes + sizeof(ENetProtocolConnect), 0);
    // The peer word has no flag bits set, so no sent-time field follows it and the checksum sits
    // right after it, as kHeaderBytes assumes.
    const uint16_t peerWord = htons(ENET_PROTOCOL_MAXIMUM_PEER_ID);
    std::memcpy(datagram.data(), &peerWord, 2);
    ENetProtocolConnect connect{};
    connect.header.command = static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_CONNECT) |
                             static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
    connect.header.channelID = 0xFF;
    // Multi-byte fields go out in network order, except connectID, which is copied unconverted,
    // the same way ReadVerifies reads it back from a verify.
    connect.header.reliableSequenceNumber = htons(1);
    connect.outgoingPeerID = htons(0);
    connect.incomingSessionID = 0xFF;
    connect.outgoingSessionID = 0xFF;
    connect.mtu = htonl(ENET_HOST_DEFAULT_MTU);
    connect.windowSize = htonl(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    connect.channelCount = htonl(1);
    connect.packetThrottleInterval = htonl(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    connect.packetThrottleAcceleration = htonl(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    connect.packetThrottleDeceleration = htonl(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    // Each call draws a new identifier, so the server sees every connect as a separate attempt.
    const uint32_t connectId = static_cast<uint32_t>(m_random());
    connect.connectID = connectId;
    connect.data = htonl(data);
    std::memcpy(&datagram[kHeaderBytes], &connect, sizeof connect);
    // The checksum of a connect is taken with its own field zero.
    ENetBuffer whole{datagram.data(), datagram.size()};
    // The CRC covers the whole datagram while its checksum bytes are still zero, and is then
    // written over them in place.
    const enet_uint32 checksum = enet_crc32(&whole, 1);
    std::memcpy(&datagram[2], &checksum, sizeof checksum);
    Send(server, datagram);
    return connectId;
}

void HostileSender::SendGarbage(const rtnet::IPAddress& server) {
    // Lengths run from 1 to 200 bytes.
    std::vector<uint8_t> bytes(1 + m_random() % 200);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(m_random());
    // Every third one claims to come from the transport (peer word for no peer, or a low peer).
    if (bytes.size() >= 2 && m_random() % 3 == 0) {
        // The four outcomes are the peer words 0x0FFF, 0x0F00, 0x00FF and 0x0000.
        bytes[0] = static_cast<uint8_t>(m_random() % 2 ? 0x0F : 0x00);
        bytes[1] = static_cast<uint8_t>(m_random() % 2 ? 0xFF : 0x00);
    }
    Send(server, bytes);
}

void HostileSender::Drain() {
    uint8_t buffer[2048];
    for (;;) {
        const ssize_t size = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        // The first failed recv ends the loop, and for this non-blocking call that includes an
        // empty queue.
        if (size < 0)
            return;
        ++m_datagramsReceived;
        m_bytesReceived += static_cast<size_t>(size);
        m_largestReceived = std::max(m_largestReceived, static_cast<size_t>(size));
        // An answer is recognised by its exact size, its type byte and the echoed nonce; anything
        // else goes to ReadVerifies.
        if (static_cast<size_t>(size) == HostileSender::kChallengeBytes && buffer[0] == kChallengeResponse &&
            std::memcmp(&buffer[1], m_nonce, sizeof m_nonce) == 0) {
            // The four bytes after the nonce (17 to 20) become the cookie word; a later answer
            // replaces it.
            std::memcpy(&m_cookieWord, &buffer[17], 4);
            m_hasCookie = true;
            ++m_challengesAnswered;
            continue;
        }
        ReadVerifies(buffer, static_cast<size_t>(size));
    }
}

// The transport's answers to a connect: acknowledgements and the connect's verification.
void HostileSender::ReadVerifies(const uint8_t* data, size_t size) {
    if (size < 2)
        return;
    // Read big-endian, the order the peer word has on the wire.
    const uint16_t peerWord = static_cast<uint16_t>(data[0] << 8 | data[1]);
    // With the sent-time flag, a 2-byte sent time follows the peer word before the 4-byte
    // checksum, so commands start at byte 8; otherwise they start at byte 6.
    size_t at = ((peerWord & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2) + sizeof(enet_uint32);
    while (at + sizeof(ENetProtocolCommandHeader) <= size) {
        const uint8_t command = data[at] & ENET_PROTOCOL_COMMAND_MASK;
        const size_t commandSize = enet_protocol_command_size(command);
        // A size of 0 or a command running past the datagram's end stops the walk.
        if (commandSize == 0 || at + commandSize > size)
            return;
        if (command == ENET_PROTOCOL_COMMAND_VERIFY_CONNECT) {
            ENetProtocolVerifyConnect verify;
            std::memcpy(&verify, data + at, sizeof verify);
            // The set folds duplicates together, so a verify sent twice is recorded once.
            m_verified.insert(verify.connectID);
        }
        at += commandSize;
    }
}
