/*
 * Runs one ENet host for a NetInterface and builds the layer's handshakes on top of it. Every
 * received datagram passes Intercept first: the layer's own datagrams are queued for
 * ProcessIncoming, and ENet connects are admitted only with a valid cookie or an arranged token.
 * Client-to-server connections move from AwaitingChallenge to Connecting to Connected through a
 * cookie round trip, ECDH and a sealed request. Arranged ones move from Punching to Connecting to
 * Connected from a shared secret. Both sides derive keys from HMACs over a master secret and a
 * transcript built in the same order. ProcessConnections drives retries, timeouts and event
 * sending, and Terminate removes a connection from m_connections.
 */
#include "platform/rtnet/detail/InterfaceCore.h"

#include "platform/rtnet/Clock.h"
#include "platform/rtnet/detail/ConnectionLink.h"
#include "platform/rtnet/Random.h"
#include "platform/sys/Clock.h"

#include <enet/protocol.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace rtnet {

namespace {

// First bytes of the layer's own datagrams (low nibble never 0 or 15, which ENet's headers use).
enum DatagramType : uint8_t { kChallengeRequest = 1, kChallengeResponse = 2, kPunch = 3 };
// First bytes of the messages inside the transport's reliable channel.
enum MessageType : uint8_t { kRequest = 1, kAccept = 2, kReject = 3, kPlainReject = 4, kData = 5 };
// This is the second byte of a kRequest message. It decides whether the acceptor expects a public
// key, nonce and cookie, or only an initiator random.
enum RequestKind : uint8_t { kClientServer = 1, kArranged = 2 };
// Kinds of the sealed data messages.
enum DataKind : uint8_t { kEvents = 1, kDisconnect = 2, kRates = 3 };

// This is the second byte of a challenge request. A server answers only this version.
constexpr uint8_t kProtocolVersion = 1;
// A request is padded to the size of its answer, so the cookie exchange cannot amplify a spoofed flood.
constexpr size_t kChallengeRequestSize = 1 + 16 + 16 + EccKey::kPublicSize;
// This value is passed with our ENet disconnects. A disconnect event carrying it counts as the
// remote ending on purpose; any other counts as a timeout.
constexpr uint32_t kDisconnectCode = 0x52544E54;
constexpr size_t kMaxPeers = 250;
// This caps the datagrams Intercept queues between two ProcessIncoming calls; datagrams beyond it
// are dropped.
constexpr size_t kMaxQueuedDatagrams = 512;
// This caps the per-send byte budget in SendQueuedEvents.
constexpr size_t kMaxPacketBytes = 1200;
// Challenge requests are resent every 500 ms until link.retries reaches kChallengeTries.
constexpr uint32_t kChallengeRetryMs = 500;
constexpr uint32_t kChallengeTries = 12;
// Punches go to every candidate every 500 ms for at most 10 s. Connecting has its own 10 s
// deadline, set on entry.
constexpr uint32_t kPunchRetryMs = 500;
constexpr uint32_t kPunchTimeoutMs = 10000;
constexpr uint32_t kConnectTimeoutMs = 10000;
// A transport slot whose connect is not acknowledged is freed after this long: a forged or abandoned
// connect cannot hold a slot for the transport's own 30 s.
constexpr uint32_t kHalfOpenMs = 5000;
// Cookies are keyed by TimeGetTime() / 8192, and the current and previous epochs are both
// accepted. For example, at 20000 ms the epoch is 2, so cookies from epochs 2 and 1 pass.
constexpr uint32_t kCookieEpochMs = 8192;
// This replaces ENet's 500 ms start round trip for new slots.
constexpr uint32_t kStartRoundTripMs = 50;
// This is the minimum sealed payload length checked on receive, and the length of the truncated
// punch tag.
constexpr size_t kTagBytes = 16;

const char kTimedOut[] = "Timed out.";
const char kHandshakeFailed[] = "Handshake failed.";
const char kInvalidPacket[] = "Invalid packet.";
const char kNotBound[] = "The network port is not open.";

// This is the interface whose host is being serviced on this thread. Intercept is a plain function
// pointer without context, so it finds its interface here.
thread_local InterfaceCore* t_current = nullptr;

// Makes the interface current for the intercept callback and ENet's clock follow ours.
class ServiceScope {
public:
    // The previous value is restored on exit, so nested scopes unwind correctly.
    explicit ServiceScope(InterfaceCore* core) : m_previous(t_current) {
        t_current = core;
        // ENet's clock is set to Clock::Now, so its timeouts and the layer's deadlines use one
        // time base.
        enet_time_set(Clock::Now());
    }
    ~ServiceScope() { t_current = m_previous; }

private:
    InterfaceCore* m_previous;
};

void StartTransport() {
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

// ENet holds the host in network byte order and the port in host order; IPAddress holds both in
// host order.
ENetAddress ToEnet(const IPAddress& address) {
    ENetAddress out{};
    out.host = htonl(address.netNum);
    out.port = address.port;
    return out;
}

IPAddress FromEnet(const ENetAddress& address) { return {ntohl(address.host), address.port}; }

// This is a wrap-safe comparison that reads the difference as signed. For example, now = 5 and
// when = 0xFFFFFFFE give 7, which counts as reached. It holds while the two are within 2^31 ms.
bool TimeReached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }

std::span<const uint8_t> Bytes(const void* data, size_t size) { return {static_cast<const uint8_t*>(data), size}; }

void Append(std::vector<uint8_t>& out, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

bool TestMode() {
    const char* mode = std::getenv("PV_TEST_MODE");
    return mode && std::strcmp(mode, "1") == 0;
}

uint32_t FirstMachineAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return IPAddress::kLocalhost;
    uint32_t found = IPAddress::kLocalhost;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const uint32_t address = ntohl(reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
        if ((address >> 24) != 127) {
            found = address;
            break;
        }
    }
    freeifaddrs(list);
    return found;
}

// An empty reason is replaced by the fixed fallback message.
std::string Text(const std::string& text, const char* fallback) { return text.empty() ? fallback : text; }

}  // namespace

InterfaceCore::InterfaceCore(NetInterface& owner, const IPAddress& bindAddress)
    : m_owner(owner), m_bindAddress(bindAddress) {
    StartTransport();
    // The cookie secret is random per interface, so cookies made by another interface or an
    // earlier run do not validate.
    Random::GetBytes(m_cookieSecret.data(), m_cookieSecret.size());
    const ENetAddress address = ToEnet(bindAddress);
    m_host = enet_host_create(&address, kMaxPeers, 1, 0, 0);
    // If binding fails, m_host stays null, and most methods check it and do nothing or fail.
    if (!m_host)
        return;
    // Every packet carries a CRC32, and Intercept sees each datagram before ENet does.
    m_host->checksum = enet_crc32;
    m_host->intercept = &InterfaceCore::Intercept;
    m_host->duplicatePeers = NetInterface::kDefaultPeersPerAddress;
}

// The count is clamped to 1..ENET_PROTOCOL_MAXIMUM_PEER_ID, so 0 becomes 1.
void InterfaceCore::SetPeersPerAddress(size_t count) {
    if (m_host)
        m_host->duplicatePeers = std::clamp<size_t>(count, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
}

// Asks m_answers whether another unauthenticated answer may go to this address now.
bool InterfaceCore::MayAnswer(const IPAddress& to) { return m_answers.Allow(to, Clock::Now()); }

InterfaceCore::~InterfaceCore() {
    // Connections the owner still holds outlive the interface as ended ones; no event is raised here.
    for (const EventConnectionPtr& connection : m_connections) {
        connection->m_interface = nullptr;
        connection->m_state = EventConnection::State::Disconnected;
        connection->m_link.reset();
    }
    if (!m_host)
        return;
    // One last send, so that disconnect messages queued just before have a chance to leave.
    ServiceScope scope(this);
    enet_host_flush(m_host);
    enet_host_destroy(m_host);
}

// This asks the socket for its real address, so a bind to port 0 reports the port actually taken.
IPAddress InterfaceCore::GetBoundAddress() const {
    if (!m_host)
        return m_bindAddress;
    ENetAddress bound{};
    enet_socket_get_address(m_host->socket, &bound);
    return FromEnet(bound);
}

IPAddress InterfaceCore::GetFirstBoundAddress() const {
    IPAddress address = GetBoundAddress();
    // A wildcard bind is replaced by localhost in test mode, or otherwise by the first
    // non-loopback IPv4 address.
    if (address.netNum == IPAddress::kAny)
        address.netNum = TestMode() ? IPAddress::kLocalhost : FirstMachineAddress();
    return address;
}

bool InterfaceCore::SendInfoPacket(const IPAddress& to, const BitStream& packet) {
    const size_t size = packet.GetByteSize();
    // Info packets must be non-empty, within kMaxInfoPacketBytes, and start with a type in the
    // info range. HandleDatagram routes incoming datagrams by that same range.
    if (!m_host || !packet.IsValid() || size == 0 || size > NetInterface::kMaxInfoPacketBytes)
        return false;
    const uint8_t type = packet.GetData()[0];
    if (type < NetInterface::kFirstInfoPacketType || type > NetInterface::kLastInfoPacketType)
        return false;
    SendRaw(to, std::vector<uint8_t>(packet.GetData(), packet.GetData() + size));
    return true;
}

// Sends straight on the host's socket, past ENet's peers, so ENet adds no resend, reliability or
// checksum.
void InterfaceCore::SendRaw(const IPAddress& to, const std::vector<uint8_t>& bytes) {
    if (!m_host)
        return;
    const ENetAddress address = ToEnet(to);
    ENetBuffer buffer{const_cast<uint8_t*>(bytes.data()), bytes.size()};
    enet_socket_send(m_host->socket, &address, &buffer, 1);
}

void InterfaceCore::AllowConnections(const std::string& className, NetInterface::ConnectionFactory factory) {
    // The server key is made only while m_serverPublic is empty. If generation fails,
    // HandleChallengeRequest ignores every request, and a later call tries again.
    if (m_serverPublic.empty() && m_serverKey.Generate())
        m_serverPublic = m_serverKey.ExportPublic();
    m_factories[className] = std::move(factory);
}

// This is a linear search that returns the first match on the remote address.
EventConnection* InterfaceCore::FindConnection(const IPAddress& remote) const {
    for (const EventConnectionPtr& connection : m_connections)
        if (connection->m_remoteAddress == remote)
            return connection.Get();
    return nullptr;
}

// ---- Receiving -------------------------------------------------------------------------------------

int InterfaceCore::Intercept(ENetHost* host, ENetEvent*) {
    // ENet calls this for each datagram. A return of 1 makes ENet drop it as handled, and 0 lets
    // ENet process it. A host serviced outside a ServiceScope passes everything through.
    if (!t_current || t_current->m_host != host)
        return 0;
    return t_current->InterceptDatagram();
}

// Our own datagrams are taken out; ENet's connect requests pass only with a valid cookie or the token
// of an arrangement in progress, so an unknown sender never gets a transport peer.
int InterfaceCore::InterceptDatagram() {
    const uint8_t* data = m_host->receivedData;
    const size_t size = m_host->receivedDataLength;
    const IPAddress from = FromEnet(m_host->receivedAddress);
    // Empty datagrams are swallowed.
    if (size == 0)
        return 1;
    // With at most 250 peers, the top four bits of a peer id are 0. Those bits are the low nibble
    // of ENet's first byte, and connects use the id 0xFFF, which gives 15. Any other nibble marks
    // one of the layer's datagrams.
    const uint8_t lowNibble = data[0] & 0x0F;
    if (lowNibble != 0 && lowNibble != 0x0F) {
        if (m_datagrams.size() < kMaxQueuedDatagrams)
            m_datagrams.push_back({from, std::vector<uint8_t>(data, data + size)});
        return 1;
    }
    if (size < 2)
        return 1;
    // This is the big-endian peer word. With flags and session bits masked off, only
    // ENET_PROTOCOL_MAXIMUM_PEER_ID marks a connect without a peer. Traffic for existing peers
    // goes to ENet unchanged.
    const uint16_t peerWord = static_cast<uint16_t>((data[0] << 8) | data[1]);
    const uint16_t flags = ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK;
    if ((peerWord & ~flags) != ENET_PROTOCOL_MAXIMUM_PEER_ID)
        return 0;
    // A compressed connect cannot be parsed here, so it is dropped.
    if (peerWord & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)
        return 1;
    // The header is the 2-byte peer word, plus 2 bytes of sent time when flagged, then the 4-byte
    // checksum enabled in the constructor. With sent time present, the connect command starts at
    // offset 8.
    const size_t offset = ((peerWord & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2) + sizeof(enet_uint32);
    ENetProtocolConnect connect;
    if (size < offset + sizeof(connect))
        return 1;
    std::memcpy(&connect, data + offset, sizeof(connect));
    // Only a connect as the first command is examined; anything else without a peer is dropped.
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
        return 1;
    // The connect's data field carries the cookie word or the arranged token. connectID tells a
    // retransmission apart from a fresh connect.
    return AdmitConnect(from, ENET_NET_TO_HOST_32(connect.data), connect.connectID) ? 0 : 1;
}

// This is an HMAC of address, port and epoch under the interface's secret, cut to 16 bytes. The
// fields are copied in host memory order, which works because only this interface makes and checks
// cookies.
Nonce16 InterfaceCore::Cookie(const IPAddress& address, uint32_t epoch) const {
    uint8_t input[10];
    std::memcpy(input, &address.netNum, 4);
    std::memcpy(input + 4, &address.port, 2);
    std::memcpy(input + 6, &epoch, 4);
    const Digest32 digest = Digest::Hmac(m_cookieSecret, {Bytes(input, sizeof(input))});
    Nonce16 cookie;
    std::copy_n(digest.begin(), cookie.size(), cookie.begin());
    return cookie;
}

bool InterfaceCore::CookieValid(const IPAddress& address, const uint8_t* cookie) const {
    // The current or previous epoch is accepted, as with kCookieEpochMs.
    const uint32_t epoch = sys::TimeGetTime() / kCookieEpochMs;
    for (uint32_t candidate : {epoch, epoch - 1})
        if (Digest::Equal(Cookie(address, candidate).data(), cookie, 16))
            return true;
    return false;
}

// A connect passes with a valid cookie or the token of an arrangement in progress, and only as the one
// connect of that cookie or token that may hold a slot.
bool InterfaceCore::AdmitConnect(const IPAddress& from, uint32_t data, uint32_t connectId) {
    // A flood of connects with one cookie finds its record at once, without the digests.
    bool known = m_admission.Knows(from, data, Clock::Now());
    // Cookies are checked only while connections are allowed. Only the first 4 bytes of the
    // 16-byte cookie fit in the connect's data, compared in the memory order
    // HandleChallengeResponse packed them in.
    if (!known && !m_factories.empty()) {
        const uint32_t epoch = sys::TimeGetTime() / kCookieEpochMs;
        for (uint32_t candidate : {epoch, epoch - 1}) {
            const Nonce16 cookie = Cookie(from, candidate);
            uint32_t word = 0;
            std::memcpy(&word, cookie.data(), 4);
            known = known || word == data;
        }
    }
    // An arranged acceptor that is still punching admits a connect carrying its token, from any
    // address.
    for (const EventConnectionPtr& connection : m_connections)
        known = known || (connection->m_state == EventConnection::State::Punching && !connection->m_initiator &&
                          connection->m_link->token == data);
    if (!known)
        return false;
    const auto holdsSlot = [this](const IPAddress& address, uint32_t id) { return HoldsSlot(address, id); };
    // The window of two epochs covers a cookie's whole life. The callback lets m_admission ask
    // whether a connect recorded earlier still holds a live slot.
    if (!m_admission.Admit(from, data, connectId, Clock::Now(), 2 * kCookieEpochMs, holdsSlot))
        return false;
    // This runs inside Intercept, before ENet takes a slot for this connect.
    PrepareSlotForConnect();
    return true;
}

// Matches address, port and connectID among slots that are neither disconnected nor zombie.
bool InterfaceCore::HoldsSlot(const IPAddress& from, uint32_t connectId) const {
    const ENetAddress address = ToEnet(from);
    for (const ENetPeer* peer = m_host->peers; peer < m_host->peers + m_host->peerCount; ++peer)
        if (peer->state != ENET_PEER_STATE_DISCONNECTED && peer->state != ENET_PEER_STATE_ZOMBIE &&
            peer->address.host == address.host && peer->address.port == address.port && peer->connectID == connectId)
            return true;
    return false;
}

// The transport gives a new slot its own start values: a 500 ms round trip, doubled on every resend,
// and about 30 s before an unacknowledged connect is given up. The slot the transport is about to take
// for the admitted connect (its first free one) gets a short life instead, and a short round trip so
// that its answer is resent often enough within that life to get through some loss. Our own
// connections set their values once acknowledged.
void InterfaceCore::PrepareSlotForConnect() {
    for (ENetPeer* peer = m_host->peers; peer < m_host->peers + m_host->peerCount; ++peer) {
        if (peer->state != ENET_PEER_STATE_DISCONNECTED)
            continue;
        peer->roundTripTime = kStartRoundTripMs;
        // A limit of 0 keeps ENet's default; both the minimum and maximum timeouts become
        // kHalfOpenMs.
        enet_peer_timeout(peer, 0, kHalfOpenMs, kHalfOpenMs);
        return;
    }
}

// Transport events are handled first, then the datagrams Intercept queued while servicing. The
// queue is swapped into a local vector, so anything queued during handling waits for the next
// call.
void InterfaceCore::ProcessIncoming() {
    if (!m_host)
        return;
    ServiceScope scope(this);
    ENetEvent event;
    // A timeout of 0 polls without waiting.
    while (enet_host_service(m_host, &event, 0) > 0)
        HandleEvent(event);
    std::vector<Datagram> datagrams;
    datagrams.swap(m_datagrams);
    for (const Datagram& datagram : datagrams)
        HandleDatagram(datagram);
}

void InterfaceCore::HandleEvent(const ENetEvent& event) {
    // peer->data points to the owning EventConnection, or is null for a slot no connection has
    // claimed.
    auto* connection = static_cast<EventConnection*>(event.peer->data);
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // A claimed peer is our own outgoing connect. An unclaimed one is an incoming connect
            // to be matched or parked in m_incoming.
            if (connection)
                HandleTransportConnected(*connection);
            else
                HandleIncomingPeer(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            std::vector<uint8_t> bytes(event.packet->data, event.packet->data + event.packet->dataLength);
            // The bytes were copied above, so the packet can be freed before handling.
            enet_packet_destroy(event.packet);
            HandleReceive(event.peer, std::move(bytes));
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            // Any unclaimed entry is forgotten. For a connection, the link is cut before
            // Terminate, so the dead peer is not disconnected again.
            m_incoming.erase(event.peer);
            if (connection) {
                event.peer->data = nullptr;
                connection->m_link->peer = nullptr;
                if (event.data == kDisconnectCode)
                    Terminate(*connection, TerminationReason::RemoteDisconnect, "Disconnected.", false);
                else
                    Terminate(*connection, TerminationReason::TimedOut, kTimedOut, false);
            }
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void InterfaceCore::HandleDatagram(const Datagram& datagram) {
    const uint8_t type = datagram.bytes[0];
    // The info type byte is stripped; the handler receives the type separately.
    if (type >= NetInterface::kFirstInfoPacketType && type <= NetInterface::kLastInfoPacketType) {
        BitStream stream(datagram.bytes.data() + 1, datagram.bytes.size() - 1);
        m_owner.HandleInfoPacket(datagram.from, type, stream);
        return;
    }
    switch (type) {
        case kChallengeRequest:
            HandleChallengeRequest(datagram);
            break;
        case kChallengeResponse:
            HandleChallengeResponse(datagram);
            break;
        case kPunch:
            HandlePunch(datagram);
            break;
        default:
            break;
    }
}

// ---- Client to server: cookie, key exchange, request ------------------------------------------------

void InterfaceCore::Register(EventConnection& connection, bool initiator, const IPAddress& remote) {
    // The connection joins m_connections before any failure path, so Terminate always finds it to
    // remove and the owner always gets a callback.
    connection.m_interface = &m_owner;
    connection.m_initiator = initiator;
    connection.m_remoteAddress = remote;
    connection.m_link = std::make_unique<ConnectionLink>();
    m_connections.emplace_back(&connection);
}

void InterfaceCore::StartConnect(EventConnection& connection, const IPAddress& server) {
    Register(connection, true, server);
    // Terminate still runs, so the owner gets OnConnectTerminated.
    if (!m_host)
        return Terminate(connection, TerminationReason::HandshakeFailed, kNotBound, false);
    ConnectionLink& link = *connection.m_link;
    // The client nonce ties a challenge response to this attempt.
    Random::GetBytes(link.clientNonce.data(), link.clientNonce.size());
    connection.m_state = EventConnection::State::AwaitingChallenge;
    // The retry is due now, so the next ProcessConnections sends the first request.
    link.nextRetry = Clock::Now();
}

// Answers only when accepting, with a server key, at the exact padded size and version, and within
// the answer rate limit. The response is type, the echoed nonce from request bytes 2..17, the
// cookie and the server key: 1 + 16 + 16 + 65 = 98 bytes, the request's size.
void InterfaceCore::HandleChallengeRequest(const Datagram& datagram) {
    if (m_factories.empty() || m_serverPublic.size() != EccKey::kPublicSize ||
        datagram.bytes.size() != kChallengeRequestSize || datagram.bytes[1] != kProtocolVersion ||
        !MayAnswer(datagram.from))
        return;
    std::vector<uint8_t> answer{kChallengeResponse};
    Append(answer, datagram.bytes.data() + 2, 16);
    const Nonce16 cookie = Cookie(datagram.from, sys::TimeGetTime() / kCookieEpochMs);
    Append(answer, cookie.data(), cookie.size());
    Append(answer, m_serverPublic.data(), m_serverPublic.size());
    SendRaw(datagram.from, answer);
}

// The attempt is found by state, address and echoed nonce. A response matching none of them is
// dropped.
void InterfaceCore::HandleChallengeResponse(const Datagram& datagram) {
    const std::vector<uint8_t>& bytes = datagram.bytes;
    if (bytes.size() != 1 + 16 + 16 + EccKey::kPublicSize)
        return;
    for (const EventConnectionPtr& connection : m_connections) {
        ConnectionLink& link = *connection->m_link;
        if (connection->m_state != EventConnection::State::AwaitingChallenge ||
            connection->m_remoteAddress != datagram.from || !Digest::Equal(link.clientNonce.data(), &bytes[1], 16))
            continue;
        EccKey serverKey;
        // A bad server key or a failed key agreement leaves the attempt waiting, so its retries
        // continue.
        if (!serverKey.ImportPublic(&bytes[33], EccKey::kPublicSize) || !link.ownKey.Generate() ||
            !link.ownKey.SharedSecret(serverKey, link.master))
            return;
        std::copy_n(&bytes[17], 16, link.cookie.begin());
        link.ownPublic = link.ownKey.ExportPublic();
        // The transcript is client nonce, cookie, then client public key. HandleIncomingRequest
        // rebuilds it in the same order from the request.
        link.transcript.clear();
        Append(link.transcript, link.clientNonce.data(), 16);
        Append(link.transcript, link.cookie.data(), 16);
        Append(link.transcript, link.ownPublic.data(), link.ownPublic.size());
        // The cookie's first four bytes become the connect's data word, which AdmitConnect looks
        // for.
        uint32_t word = 0;
        std::memcpy(&word, link.cookie.data(), 4);
        const ENetAddress address = ToEnet(datagram.from);
        link.peer = enet_host_connect(m_host, &address, 1, word);
        if (!link.peer) {
            Terminate(*connection, TerminationReason::HandshakeFailed, "No free transport peer.", false);
            return;
        }
        link.peer->data = connection.Get();
        // While not Connected, this also lowers the start round trip.
        ApplyPingTimeouts(*connection);
        connection->m_state = EventConnection::State::Connecting;
        link.deadline = Clock::Now() + kConnectTimeoutMs;
        return;
    }
}

// A new transport peer either completes an arranged acceptor's wait, matched by token, or is
// parked in m_incoming. A parked peer must send its request before kConnectTimeoutMs, or
// ExpireIncomingPeers resets it.
void InterfaceCore::HandleIncomingPeer(ENetPeer* peer, uint32_t data) {
    for (const EventConnectionPtr& connection : m_connections) {
        ConnectionLink& link = *connection->m_link;
        if (connection->m_state != EventConnection::State::Punching || connection->m_initiator || link.token != data)
            continue;
        // The arrangement is used up here: a replay of its handshake finds nothing to join.
        link.peer = peer;
        peer->data = connection.Get();
        // The address is taken from the connect itself, not from the candidates.
        connection->m_remoteAddress = FromEnet(peer->address);
        connection->m_state = EventConnection::State::Connecting;
        link.deadline = Clock::Now() + kConnectTimeoutMs;
        ApplyPingTimeouts(*connection);
        return;
    }
    m_incoming[peer] = Clock::Now() + kConnectTimeoutMs;
}

// Only the initiator speaks first; the acceptor waits for the request.
void InterfaceCore::HandleTransportConnected(EventConnection& connection) {
    if (connection.m_initiator && connection.m_state == EventConnection::State::Connecting)
        SendRequest(connection);
}

// The body is class name, RPC table signature, our receive period and bandwidth, then the
// connection's own fields. It is sealed under a key from the master secret and the transcript.
void InterfaceCore::SendRequest(EventConnection& connection) {
    ConnectionLink& link = *connection.m_link;
    BitStream body;
    body.WriteString(connection.GetClassName());
    body.WriteInt(connection.GetRpcTable().GetSignature(), 32);
    body.WriteInt(connection.m_minRecvPeriod, 32);
    body.WriteInt(connection.m_maxRecvBandwidth, 32);
    connection.WriteConnectRequest(body);
    if (!body.IsValid()) {
        Terminate(connection, TerminationReason::HandshakeFailed, "Connect request too large.", true);
        return;
    }
    // A client-server request carries in clear what the server needs to rebuild the secret and
    // transcript. An arranged request instead carries a fresh initiator random, also appended to
    // the transcript.
    std::vector<uint8_t> message{kRequest, static_cast<uint8_t>(link.arranged ? kArranged : kClientServer)};
    if (link.arranged) {
        Nonce16 initiatorRandom;
        Random::GetBytes(initiatorRandom.data(), initiatorRandom.size());
        Append(link.transcript, initiatorRandom.data(), initiatorRandom.size());
        Append(message, initiatorRandom.data(), initiatorRandom.size());
    } else {
        Append(message, link.ownPublic.data(), link.ownPublic.size());
        Append(message, link.clientNonce.data(), 16);
        Append(message, link.cookie.data(), 16);
    }
    // The request key depends on the whole transcript, so Open succeeds only if the acceptor
    // rebuilt it byte for byte.
    SessionCipher requestCipher(Digest::Hmac(link.master, {Label("request"), link.transcript}));
    const std::vector<uint8_t> sealed = requestCipher.Seal(body.GetData(), body.GetByteSize());
    Append(message, sealed.data(), sealed.size());
    enet_peer_send(link.peer, 0, enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
}

// Messages are routed by state. An unclaimed peer may send one request, a connected one sends
// data, and during the handshake the initiator reads an answer while an acceptor reads an arranged
// request.
void InterfaceCore::HandleReceive(ENetPeer* peer, std::vector<uint8_t> bytes) {
    auto* connection = static_cast<EventConnection*>(peer->data);
    if (bytes.empty())
        return;
    if (!connection) {
        // The peer leaves m_incoming before its request is checked, so it gets one attempt; later
        // messages from it are ignored.
        if (m_incoming.count(peer)) {
            m_incoming.erase(peer);
            HandleIncomingRequest(peer, bytes);
        }
        return;
    }
    // This holds a reference across the handler, which may Terminate and drop the list's
    // reference.
    EventConnectionPtr keep(connection);
    if (connection->m_state == EventConnection::State::Connected)
        HandleData(*connection, bytes);
    else if (connection->m_initiator)
        HandleAnswer(*connection, bytes);
    else
        HandleArrangedRequest(*connection, bytes);
}

// No keys exist yet, so the reject is unsealed. disconnect_later lets the reliable reject leave
// first.
void InterfaceCore::SendPlainReject(ENetPeer* peer) {
    const uint8_t message = kPlainReject;
    enet_peer_send(peer, 0, enet_packet_create(&message, 1, ENET_PACKET_FLAG_RELIABLE));
    enet_peer_disconnect_later(peer, kDisconnectCode);
}

// kHeader is 2 + 65 + 16 + 16 = 99: type, kind, client key, client nonce and cookie. With the tag,
// the minimum is 115 bytes, and the cookie starts at offset 83.
void InterfaceCore::HandleIncomingRequest(ENetPeer* peer, const std::vector<uint8_t>& bytes) {
    const IPAddress from = FromEnet(peer->address);
    constexpr size_t kHeader = 2 + EccKey::kPublicSize + 16 + 16;
    // The cookie is checked against the transport address, so the request must come from the
    // address the challenge was answered to.
    if (bytes.size() < kHeader + kTagBytes || bytes[0] != kRequest || bytes[1] != kClientServer ||
        !CookieValid(from, &bytes[2 + EccKey::kPublicSize + 16])) {
        SendPlainReject(peer);
        return;
    }
    EccKey clientKey;
    Digest32 master;
    if (!clientKey.ImportPublic(&bytes[2], EccKey::kPublicSize) || !m_serverKey.SharedSecret(clientKey, master)) {
        SendPlainReject(peer);
        return;
    }
    // The rebuilt transcript is nonce and cookie, then the client key, matching the client's
    // order.
    std::vector<uint8_t> transcript(bytes.begin() + 2 + EccKey::kPublicSize, bytes.begin() + kHeader);
    Append(transcript, &bytes[2], EccKey::kPublicSize);
    SessionCipher requestCipher(Digest::Hmac(master, {Label("request"), transcript}));
    std::vector<uint8_t> plain;
    if (!requestCipher.Open(bytes.data() + kHeader, bytes.size() - kHeader, plain)) {
        SendPlainReject(peer);
        return;
    }
    BitStream body(plain.data(), plain.size());
    std::string className;
    body.ReadString(className);
    const uint32_t signature = body.ReadInt(32);
    const auto factory = m_factories.find(className);
    // An unknown class, or a factory returning null, is rejected without creating a connection.
    EventConnectionPtr connection = factory != m_factories.end() ? factory->second() : EventConnectionPtr();
    if (!connection) {
        SendPlainReject(peer);
        return;
    }
    // Registration happens only after the request opened and a class matched.
    Register(*connection, false, from);
    ConnectionLink& link = *connection->m_link;
    link.peer = peer;
    peer->data = connection.Get();
    link.master = master;
    link.transcript = std::move(transcript);
    connection->m_state = EventConnection::State::Connecting;
    ApplyPingTimeouts(*connection);
    AnswerRequest(*connection, body, className, signature);
}

// The accepting side of both kinds: checks the class, lets the connection read its part, answers.
void InterfaceCore::AnswerRequest(EventConnection& connection, BitStream& body, const std::string& className,
                                  uint32_t signature) {
    // The remote's rate limits are read first; the connection's own fields follow in the body.
    ConnectionLink& link = *connection.m_link;
    link.remoteMinRecvPeriod = body.ReadInt(32);
    link.remoteMaxRecvBandwidth = body.ReadInt(32);
    Nonce16 acceptorRandom;
    Random::GetBytes(acceptorRandom.data(), acceptorRandom.size());
    // Keys are derived before the decision, so even a rejection goes out sealed.
    DeriveTrafficKeys(link, acceptorRandom, false);

    std::string refusal;
    // The server's class was picked by the requested name and may call itself otherwise; both ends of
    // an arranged connection are of one class. Either way the procedure tables must be the same.
    bool accepted = body.IsValid() && signature == connection.GetRpcTable().GetSignature() &&
                    (!link.arranged || className == connection.GetClassName());
    // A connection that refuses without a reason gets the fixed text.
    if (!accepted)
        refusal = "Incompatible connection.";
    else if (!connection.ReadConnectRequest(body, refusal) || !body.IsValid())
        accepted = false, refusal = Text(refusal, "Connection refused.");
    if (!accepted) {
        BitStream answer;
        answer.WriteString(refusal);
        // The acceptor random travels in clear ahead of the sealed body, so the initiator can
        // derive the same keys.
        SendSealed(connection, kReject, answer, &acceptorRandom);
        // notifyRemote is false because the sealed reject already informed the remote.
        Terminate(connection, TerminationReason::Rejected, refusal, false);
        return;
    }
    // The accept body is our receive limits, then the connection's own fields.
    BitStream answer;
    answer.WriteInt(connection.m_minRecvPeriod, 32);
    answer.WriteInt(connection.m_maxRecvBandwidth, 32);
    connection.WriteConnectAccept(answer);
    SendSealed(connection, kAccept, answer, &acceptorRandom);
    Establish(connection);
}

// Appends the acceptor random to the transcript, then derives one key per direction. Each side
// sends with its own direction's key, so one side's send cipher matches the other's receive
// cipher. This mutates the transcript, so it may run only once per connection.
void InterfaceCore::DeriveTrafficKeys(ConnectionLink& link, const Nonce16& acceptorRandom, bool initiator) {
    Append(link.transcript, acceptorRandom.data(), acceptorRandom.size());
    const Digest32 toAcceptor = Digest::Hmac(link.master, {Label("i2a"), link.transcript});
    const Digest32 toInitiator = Digest::Hmac(link.master, {Label("a2i"), link.transcript});
    link.sendCipher = std::make_unique<SessionCipher>(initiator ? toAcceptor : toInitiator);
    link.receiveCipher = std::make_unique<SessionCipher>(initiator ? toInitiator : toAcceptor);
}

// Without a peer or keys the message is dropped. The message is type, an optional clear 16-byte
// prefix, then the sealed body.
void InterfaceCore::SendSealed(EventConnection& connection, uint8_t type, const BitStream& body,
                               const Nonce16* prefix) {
    ConnectionLink& link = *connection.m_link;
    if (!link.peer || !link.sendCipher)
        return;
    std::vector<uint8_t> message{type};
    if (prefix)
        Append(message, prefix->data(), prefix->size());
    const std::vector<uint8_t> sealed = link.sendCipher->Seal(body.GetData(), body.GetByteSize());
    Append(message, sealed.data(), sealed.size());
    enet_peer_send(link.peer, 0, enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
}

// Keys already existing means an answer already arrived, so a second one is a protocol error.
void InterfaceCore::HandleAnswer(EventConnection& connection, const std::vector<uint8_t>& bytes) {
    ConnectionLink& link = *connection.m_link;
    if (connection.m_state != EventConnection::State::Connecting || link.sendCipher)
        return FailProtocol(connection);
    // A plain reject cannot be authenticated and is treated as a handshake failure, with nothing
    // sent back.
    if (bytes[0] == kPlainReject)
        return Terminate(connection, TerminationReason::HandshakeFailed, kHandshakeFailed, false);
    // The minimum is type + acceptor random + tag = 33 bytes.
    if ((bytes[0] != kAccept && bytes[0] != kReject) || bytes.size() < 1 + 16 + kTagBytes)
        return Terminate(connection, TerminationReason::HandshakeFailed, kHandshakeFailed, true);
    Nonce16 acceptorRandom;
    std::copy_n(&bytes[1], 16, acceptorRandom.begin());
    DeriveTrafficKeys(link, acceptorRandom, true);
    std::vector<uint8_t> plain;
    // Offset 17 skips the type and the acceptor random.
    if (!link.receiveCipher->Open(bytes.data() + 17, bytes.size() - 17, plain))
        return Terminate(connection, TerminationReason::HandshakeFailed, kHandshakeFailed, true);
    BitStream body(plain.data(), plain.size());
    if (bytes[0] == kReject) {
        std::string reason;
        body.ReadString(reason);
        return Terminate(connection, TerminationReason::Rejected, Text(reason, "Connection refused."), false);
    }
    link.remoteMinRecvPeriod = body.ReadInt(32);
    link.remoteMaxRecvBandwidth = body.ReadInt(32);
    std::string refusal;
    if (!body.IsValid() || !connection.ReadConnectAccept(body, refusal) || !body.IsValid())
        return Terminate(connection, TerminationReason::HandshakeFailed, Text(refusal, kHandshakeFailed), true);
    Establish(connection);
}

void InterfaceCore::Establish(EventConnection& connection) {
    connection.m_state = EventConnection::State::Connected;
    // lastSend is backdated by the send period, so queued events can leave on the next tick.
    connection.m_link->lastSend = Clock::Now() - connection.m_minSendPeriod;
    ApplyPingTimeouts(connection);
    // Rates are fixed by the connection: ENet's throttle must not shrink the window under loss.
    enet_peer_throttle_configure(connection.m_link->peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                 ENET_PEER_PACKET_THROTTLE_SCALE, 0);
    // This keeps the connection alive through the callback, which may end it.
    EventConnectionPtr keep(&connection);
    connection.OnConnectionEstablished();
}

// ---- Arranged connections ---------------------------------------------------------------------------

void InterfaceCore::StartArranged(EventConnection& connection, const std::vector<IPAddress>& candidates,
                                  const ArrangedNonce& firstNonce, const ArrangedNonce& secondNonce,
                                  const ArrangedSecret& secret, bool isInitiator) {
    // The first candidate, if any, is the provisional remote until a punch reveals the real one.
    Register(connection, isInitiator, candidates.empty() ? IPAddress() : candidates.front());
    if (!m_host)
        return Terminate(connection, TerminationReason::HandshakeFailed, kNotBound, false);
    ConnectionLink& link = *connection.m_link;
    link.arranged = true;
    link.candidates = candidates;
    link.firstNonce = firstNonce;
    link.secondNonce = secondNonce;
    std::copy(secret.begin(), secret.end(), link.master.begin());
    // Both sides start the transcript with the two nonces in the same order.
    Append(link.transcript, firstNonce.data(), firstNonce.size());
    Append(link.transcript, secondNonce.data(), secondNonce.size());
    // The token is the first 4 bytes of an HMAC over the nonces. The initiator sends it as connect
    // data, and the acceptor matches it in AdmitConnect and HandleIncomingPeer.
    const Digest32 token = Digest::Hmac(link.master, {Label("token"), link.transcript});
    std::memcpy(&link.token, token.data(), 4);
    connection.m_state = EventConnection::State::Punching;
    link.nextRetry = Clock::Now();
    link.deadline = link.nextRetry + kPunchTimeoutMs;
}

namespace {
// The direction byte is covered by the tag, so a punch cannot be reflected back as if sent by the
// other side.
Digest32 PunchTag(const ConnectionLink& link, uint8_t fromInitiator) {
    return Digest::Hmac(link.master, {Label("punch"), Bytes(&fromInitiator, 1), link.transcript});
}
}  // namespace

// A punch is type, direction, two 8-byte nonces and 16 tag bytes: 34 bytes, the exact size
// HandlePunch requires.
void InterfaceCore::SendPunch(EventConnection& connection, const IPAddress& to) {
    ConnectionLink& link = *connection.m_link;
    const uint8_t fromInitiator = connection.m_initiator ? 1 : 0;
    std::vector<uint8_t> punch{kPunch, fromInitiator};
    Append(punch, link.firstNonce.data(), link.firstNonce.size());
    Append(punch, link.secondNonce.data(), link.secondNonce.size());
    const Digest32 tag = PunchTag(link, fromInitiator);
    Append(punch, tag.data(), kTagBytes);
    SendRaw(to, punch);
}

void InterfaceCore::SendPunches(EventConnection& connection) {
    for (const IPAddress& candidate : connection.m_link->candidates)
        SendPunch(connection, candidate);
}

void InterfaceCore::HandlePunch(const Datagram& datagram) {
    const std::vector<uint8_t>& bytes = datagram.bytes;
    if (bytes.size() != 2 + 8 + 8 + kTagBytes || bytes[1] > 1)
        return;
    for (const EventConnectionPtr& connection : m_connections) {
        ConnectionLink& link = *connection->m_link;
        const bool fromInitiator = bytes[1] == 1;
        // Only a punch from the opposite role is considered, matched by both nonces.
        if (connection->m_state != EventConnection::State::Punching || fromInitiator == connection->m_initiator ||
            !std::equal(link.firstNonce.begin(), link.firstNonce.end(), &bytes[2]) ||
            !std::equal(link.secondNonce.begin(), link.secondNonce.end(), &bytes[10]))
            continue;
        // A matching punch with a bad tag ends the search.
        if (!Digest::Equal(PunchTag(link, bytes[1]).data(), &bytes[18], kTagBytes))
            return;
        // The punch's source address replaces the candidate guess.
        connection->m_remoteAddress = datagram.from;
        // The acceptor answers the sender with its own punch and waits for the connect. The
        // initiator, on a punch from the acceptor, opens the transport connect carrying the token.
        if (!connection->m_initiator) {
            SendPunch(*connection, datagram.from);
            return;
        }
        const ENetAddress address = ToEnet(datagram.from);
        link.peer = enet_host_connect(m_host, &address, 1, link.token);
        if (!link.peer)
            return Terminate(*connection, TerminationReason::HandshakeFailed, "No free transport peer.", false);
        link.peer->data = connection.Get();
        ApplyPingTimeouts(*connection);
        connection->m_state = EventConnection::State::Connecting;
        link.deadline = Clock::Now() + kConnectTimeoutMs;
        return;
    }
}

void InterfaceCore::HandleArrangedRequest(EventConnection& connection, const std::vector<uint8_t>& bytes) {
    ConnectionLink& link = *connection.m_link;
    // The header is type, kind and the 16-byte initiator random.
    constexpr size_t kHeader = 2 + 16;
    if (connection.m_state != EventConnection::State::Connecting || link.sendCipher)
        return FailProtocol(connection);
    if (bytes.size() < kHeader + kTagBytes || bytes[0] != kRequest || bytes[1] != kArranged) {
        SendPlainReject(link.peer);
        return Terminate(connection, TerminationReason::HandshakeFailed, kHandshakeFailed, false);
    }
    // Appending the initiator random gives the transcript the initiator sealed under.
    Append(link.transcript, &bytes[2], 16);
    SessionCipher requestCipher(Digest::Hmac(link.master, {Label("request"), link.transcript}));
    std::vector<uint8_t> plain;
    if (!requestCipher.Open(bytes.data() + kHeader, bytes.size() - kHeader, plain)) {
        SendPlainReject(link.peer);
        return Terminate(connection, TerminationReason::HandshakeFailed, kHandshakeFailed, false);
    }
    BitStream body(plain.data(), plain.size());
    std::string className;
    body.ReadString(className);
    const uint32_t signature = body.ReadInt(32);
    AnswerRequest(connection, body, className, signature);
}

// ---- Established connections ------------------------------------------------------------------------

void InterfaceCore::HandleData(EventConnection& connection, const std::vector<uint8_t>& bytes) {
    // All established traffic is sealed kData. Any other type or a failed open is a protocol
    // error.
    ConnectionLink& link = *connection.m_link;
    std::vector<uint8_t> plain;
    if (bytes[0] != kData || !link.receiveCipher->Open(bytes.data() + 1, bytes.size() - 1, plain))
        return FailProtocol(connection);
    BitStream stream(plain.data(), plain.size());
    switch (stream.ReadInt(8)) {
        case kEvents:
            if (!DispatchEvents(connection, stream))
                FailProtocol(connection);
            return;
        case kDisconnect: {
            std::string reason;
            stream.ReadString(reason);
            // The link is cut first, so Terminate neither sends a disconnect back nor disconnects
            // the peer again.
            link.peer->data = nullptr;
            link.peer = nullptr;
            return Terminate(connection, TerminationReason::RemoteDisconnect, reason, false);
        }
        case kRates:
            // The remote's new receive limits take effect on the next SendQueuedEvents.
            link.remoteMinRecvPeriod = stream.ReadInt(32);
            link.remoteMaxRecvBandwidth = stream.ReadInt(32);
            if (!stream.IsValid())
                FailProtocol(connection);
            return;
        default:
            return FailProtocol(connection);
    }
}

// The format is a 16-bit count, then for each event an 8-bit procedure index, a 16-bit bit length
// and that many argument bits.
bool InterfaceCore::DispatchEvents(EventConnection& connection, BitStream& stream) {
    const RpcTable& table = connection.GetRpcTable();
    const uint32_t count = stream.ReadInt(16);
    for (uint32_t i = 0; i < count && stream.IsValid(); ++i) {
        const uint32_t index = stream.ReadInt(8);
        const uint32_t bitCount = stream.ReadInt(16);
        // Bits are rounded up to bytes, so 13 bits need 2 bytes.
        std::vector<uint8_t> bits((bitCount + 7) / 8);
        if (!stream.ReadBits(bits.data(), bitCount) || index >= table.GetCount())
            return false;
        const RpcProcedure& procedure = table.GetProcedure(index);
        // What the other side may send: to the server only from the initiator, to the client only to it.
        if ((procedure.direction == RpcDirection::ToServer && connection.m_initiator) ||
            (procedure.direction == RpcDirection::ToClient && !connection.m_initiator))
            return false;
        BitStream arguments(bits.data(), bits.size(), bitCount);
        if (!procedure.invoke(connection, arguments))
            return false;
        // An invoked procedure may end the connection; the rest of the message is then left
        // unread.
        if (connection.m_state != EventConnection::State::Connected)
            return true;
    }
    return stream.IsValid();
}

void InterfaceCore::SendQueuedEvents(EventConnection& connection, uint32_t now) {
    ConnectionLink& link = *connection.m_link;
    // The period is the slower of our send period and the remote's receive period.
    const uint32_t period = std::max(connection.m_minSendPeriod, link.remoteMinRecvPeriod);
    if (link.queue.empty() || !TimeReached(now, link.lastSend + period))
        return;
    const uint64_t bandwidth = std::min(connection.m_maxSendBandwidth, link.remoteMaxRecvBandwidth);
    // This is the byte budget for one period at the lower bandwidth, clamped to 1..1200. For
    // example, 16000 over 100 ms gives 1600, which is clamped to 1200.
    const size_t budget =
        static_cast<size_t>(std::clamp<uint64_t>(bandwidth * std::max(period, 1u) / 1000, 1, kMaxPacketBytes));
    // The capacity leaves room for one maximal event beyond the budget.
    BitStream events(kMaxPacketBytes + RpcEvent::kMaxArgumentBytes + 8);
    uint32_t count = 0;
    // Capping at 0xFFFF keeps the count within its 16 bits.
    while (!link.queue.empty() && count < 0xFFFF) {
        const BitStream& arguments = link.queue.front()->Arguments();
        // Each event has 24 header bits: an 8-bit index and a 16-bit length.
        const size_t bits = 24 + arguments.GetBitSize();
        // The first event is always taken, even if it exceeds the budget, so a large event cannot
        // block the queue.
        if (count > 0 && (events.GetBitSize() + bits + 7) / 8 > budget)
            break;
        events.WriteInt(link.queue.front()->GetIndex(), 8);
        events.WriteInt(static_cast<uint32_t>(arguments.GetBitSize()), 16);
        events.WriteBits(arguments.GetData(), arguments.GetBitSize());
        link.queue.pop_front();
        ++count;
    }
    BitStream body(events.GetByteSize() + 8);
    body.WriteInt(kEvents, 8);
    body.WriteInt(count, 16);
    body.WriteBits(events.GetData(), events.GetBitSize());
    SendSealed(connection, kData, body);
    link.lastSend = now;
}

// Tells the remote our receive limits; its HandleData stores them for its own sending.
void InterfaceCore::SendRates(EventConnection& connection) {
    BitStream body;
    body.WriteInt(kRates, 8);
    body.WriteInt(connection.m_minRecvPeriod, 32);
    body.WriteInt(connection.m_maxRecvBandwidth, 32);
    SendSealed(connection, kData, body);
}

// Pings every idle ms and gives up after idle × count ms, set as both the minimum and maximum
// timeout. Zero settings count as 1; for example, idle 5000 and count 6 give 30000 ms.
void InterfaceCore::ApplyPingTimeouts(EventConnection& connection) {
    ENetPeer* peer = connection.m_link->peer;
    if (!peer)
        return;
    const uint32_t idle = std::max(connection.m_pingIdleMs, 1u);
    const uint32_t limit = idle * std::max(connection.m_pingCount, 1u);
    enet_peer_ping_interval(peer, idle);
    enet_peer_timeout(peer, 0, limit, limit);
    // ENet starts from a 500 ms round trip and doubles it on every resend, so a few early losses would
    // stall a new connection for seconds; its own measurements replace this start value quickly.
    if (connection.m_state != EventConnection::State::Connected)
        peer->roundTripTime = std::min<enet_uint32>(peer->roundTripTime, kStartRoundTripMs);
}

// ---- Ending -----------------------------------------------------------------------------------------

void InterfaceCore::FailProtocol(EventConnection& connection) {
    // The remote is notified, which needs keys, so an early failure sends nothing.
    const bool established = connection.m_state == EventConnection::State::Connected;
    Terminate(connection, established ? TerminationReason::ProtocolError : TerminationReason::HandshakeFailed,
              established ? kInvalidPacket : kHandshakeFailed, true);
}

void InterfaceCore::Disconnect(EventConnection& connection, const std::string& reason) {
    Terminate(connection, TerminationReason::SelfDisconnect, reason, true);
}

// First the queue is dropped and, if asked and keyed, a sealed disconnect is sent. The peer is
// then released with our code, the final state is set, and the connection is detached and removed.
// The callback comes only after all of this.
void InterfaceCore::Terminate(EventConnection& connection, TerminationReason reason, const std::string& text,
                              bool notifyRemote) {
    // The erase below may drop the list's reference, so this one keeps the object alive through
    // the callback.
    EventConnectionPtr keep(&connection);
    // This is captured before the state changes, to pick which callback runs.
    const bool established = connection.m_state == EventConnection::State::Connected;
    ConnectionLink& link = *connection.m_link;
    link.queue.clear();
    if (link.peer) {
        if (notifyRemote && link.sendCipher) {
            BitStream body;
            body.WriteInt(kDisconnect, 8);
            body.WriteString(text);
            SendSealed(connection, kData, body);
        }
        link.peer->data = nullptr;
        enet_peer_disconnect_later(link.peer, kDisconnectCode);
        link.peer = nullptr;
    }
    connection.m_state =
        reason == TerminationReason::TimedOut ? EventConnection::State::TimedOut : EventConnection::State::Disconnected;
    connection.m_interface = nullptr;
    m_connections.erase(std::remove(m_connections.begin(), m_connections.end(), keep), m_connections.end());
    if (established)
        connection.OnConnectionTerminated(reason, text);
    else
        connection.OnConnectTerminated(reason, text);
}

// ---- Timers -----------------------------------------------------------------------------------------

void InterfaceCore::ProcessConnections() {
    if (!m_host)
        return;
    ServiceScope scope(this);
    const uint32_t now = Clock::Now();
    // The loop runs over a copy because Terminate erases from m_connections. Connections ended
    // earlier in this pass have a null m_interface and are skipped.
    const std::vector<EventConnectionPtr> connections = m_connections;
    for (const EventConnectionPtr& connection : connections)
        if (connection->m_interface == &m_owner)
            ProcessConnection(*connection, now);
    ExpireIncomingPeers(now);
    m_admission.Expire(now);
    // One flush sends everything queued during this pass.
    enet_host_flush(m_host);
}

void InterfaceCore::ProcessConnection(EventConnection& connection, uint32_t now) {
    ConnectionLink& link = *connection.m_link;
    switch (connection.m_state) {
        case EventConnection::State::AwaitingChallenge: {
            if (!TimeReached(now, link.nextRetry))
                return;
            // The count is tested before it increments; once it reaches kChallengeTries, the
            // attempt times out instead of sending.
            if (link.retries++ == kChallengeTries)
                return Terminate(connection, TerminationReason::TimedOut, kTimedOut, false);
            // Zero padding fills the request after type, version and nonce up to the answer's
            // size.
            std::vector<uint8_t> request(kChallengeRequestSize, 0);
            request[0] = kChallengeRequest;
            request[1] = kProtocolVersion;
            std::copy(link.clientNonce.begin(), link.clientNonce.end(), request.begin() + 2);
            SendRaw(connection.m_remoteAddress, request);
            link.nextRetry = now + kChallengeRetryMs;
            return;
        }
        case EventConnection::State::Punching:
            if (TimeReached(now, link.deadline))
                return Terminate(connection, TerminationReason::TimedOut, kTimedOut, false);
            if (TimeReached(now, link.nextRetry)) {
                SendPunches(connection);
                link.nextRetry = now + kPunchRetryMs;
            }
            return;
        case EventConnection::State::Connecting:
            // This notifies the remote only when keys already exist.
            if (TimeReached(now, link.deadline))
                Terminate(connection, TerminationReason::TimedOut, kTimedOut, true);
            return;
        case EventConnection::State::Connected:
            SendQueuedEvents(connection, now);
            return;
        default:
            return;
    }
}

// Unclaimed peers whose request did not arrive in time are reset, freeing their slots without a
// disconnect exchange.
void InterfaceCore::ExpireIncomingPeers(uint32_t now) {
    for (auto it = m_incoming.begin(); it != m_incoming.end();) {
        if (TimeReached(now, it->second)) {
            enet_peer_reset(it->first);
            it = m_incoming.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rtnet
