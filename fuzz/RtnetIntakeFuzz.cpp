// The real-time layer's intake of raw datagrams at a port that accepts connections: the handshake's
// own datagrams (challenge, punch), information packets, and the transport's packets with the
// connect filter in front. Datagrams really travel over loopback from a stranger's socket. A record
// may ask for the stranger's real cookie to be put into a transport connect, so that admitted connects
// and the packets that follow them are reached too. The layer's own answers are never larger than
// what asked for them, nor are the transport's before any connect was admitted.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/rtnet/EventConnection.h"
#include "platform/rtnet/NetInterface.h"
#include "platform/rtnet/RpcTable.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {

// A stranger knows the wire format only: an uncompressed P-256 public key is 65 bytes.
constexpr size_t kPublicKeyBytes = 65;
constexpr size_t kChallengeBytes = 1 + 16 + 16 + kPublicKeyBytes;
constexpr size_t kConnectBytes = 2 + sizeof(enet_uint32) + sizeof(ENetProtocolConnect);
constexpr size_t kMaxDatagrams = 200;

class FuzzConnection : public rtnet::EventConnection {
public:
    static const rtnet::RpcTable& Procedures() {
        static const rtnet::RpcTable table("FuzzConnection",
                                           {rtnet::Rpc<&FuzzConnection::Number>("Number", rtnet::RpcDirection::Any)});
        return table;
    }
    const char* GetClassName() const override { return "FuzzConnection"; }
    const rtnet::RpcTable& GetRpcTable() const override { return Procedures(); }
    void Number(uint32_t) {}
};

class Stranger {
public:
    Stranger() : m_fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    void Send(const rtnet::IPAddress& to, const uint8_t* data, size_t size) const {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(to.netNum);
        address.sin_port = htons(to.port);
        sendto(m_fd, data, size, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    struct Answers {
        size_t largestOwn = 0;  // the layer's own datagrams (challenges, punches, information)
        size_t largestTransport = 0;  // the transport's
    };

    // Reads every waiting datagram; a challenge answer with the stranger's nonce brings the cookie.
    Answers Read(uint32_t* cookieWord) const {
        Answers answers;
        uint8_t buffer[2048];
        ssize_t size;
        while ((size = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
            const uint8_t lowNibble = buffer[0] & 0x0F;
            size_t& largest = (lowNibble == 0 || lowNibble == 0x0F) ? answers.largestTransport : answers.largestOwn;
            largest = std::max(largest, static_cast<size_t>(size));
            if (cookieWord && static_cast<size_t>(size) == kChallengeBytes && buffer[0] == 2)
                std::memcpy(cookieWord, &buffer[17], 4);
        }
        return answers;
    }

private:
    int m_fd;
};

struct Intake {
    rtnet::NetInterface server{rtnet::IPAddress::Localhost(0)};
    rtnet::IPAddress address = server.GetBoundAddress();
    Stranger stranger;
    uint32_t cookieWord = 0;
    std::chrono::steady_clock::time_point cookieTime;

    Intake() {
        server.AllowConnections("FuzzConnection", [] { return rtnet::EventConnectionPtr(new FuzzConnection); });
    }

    void Service() {
        for (int i = 0; i < 2; ++i) {
            server.ProcessIncoming();
            server.ProcessConnections();
        }
    }

    // The cookie changes every few seconds; a fresh one is fetched as a client would.
    void RefreshCookie() {
        const auto now = std::chrono::steady_clock::now();
        if (cookieWord != 0 && now - cookieTime < std::chrono::seconds(4))
            return;
        uint8_t request[kChallengeBytes] = {1, 1};
        stranger.Send(address, request, sizeof request);
        Service();
        stranger.Read(&cookieWord);
        cookieTime = now;
    }

    // Puts the cookie into a transport connect and seals it with the checksum the layer checks.
    void PutCookie(std::vector<uint8_t>& datagram) {
        RefreshCookie();
        const size_t at = 2 + sizeof(enet_uint32) + offsetof(ENetProtocolConnect, data);
        const uint32_t data = htonl(cookieWord);
        std::memcpy(&datagram[at], &data, 4);
        std::memset(&datagram[2], 0, 4);
        ENetBuffer whole{datagram.data(), datagram.size()};
        const enet_uint32 checksum = enet_crc32(&whole, 1);
        std::memcpy(&datagram[2], &checksum, 4);
    }
};

}  // namespace

// Input: records of a flag byte (bit 0: a transport connect without sent time that gets the real
// cookie and checksum; it must be at least a connect long), a 2-byte little-endian length and that
// many bytes of datagram.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Intake intake;
    // Once a connect was admitted, its transport slot may answer in later inputs too (resends, pings).
    static bool everAdmitted = false;
    size_t at = 0;
    size_t largestSent = 0;
    // No more than one service round reads, so that no datagram of this input is answered in the next.
    size_t sent = 0;
    while (at + 3 <= size && sent < kMaxDatagrams) {
        const bool withCookie = data[at] & 1;
        const size_t declared = data[at + 1] | size_t(data[at + 2]) << 8;
        const size_t length = std::min({declared, size - at - 3, size_t(1500)});
        at += 3;
        std::vector<uint8_t> datagram(data + at, data + at + length);
        at += length;
        if (datagram.empty())
            continue;
        if (withCookie && datagram.size() >= kConnectBytes) {
            intake.PutCookie(datagram);
            everAdmitted = true;
        }
        largestSent = std::max(largestSent, datagram.size());
        intake.stranger.Send(intake.address, datagram.data(), datagram.size());
        ++sent;
    }
    intake.Service();
    const Stranger::Answers answers = intake.stranger.Read(nullptr);
    FUZZ_CHECK(answers.largestOwn <= largestSent);
    FUZZ_CHECK(everAdmitted || answers.largestTransport <= largestSent);
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    auto record = [](uint8_t flag, const std::vector<uint8_t>& datagram) {
        std::vector<uint8_t> bytes{flag, static_cast<uint8_t>(datagram.size()),
                                   static_cast<uint8_t>(datagram.size() >> 8)};
        bytes.insert(bytes.end(), datagram.begin(), datagram.end());
        return bytes;
    };
    std::vector<uint8_t> challenge(kChallengeBytes, 0);
    challenge[0] = 1;
    challenge[1] = 1;
    seeds.emplace_back("challenge", record(0, challenge));
    std::vector<uint8_t> connect(kConnectBytes, 0);
    connect[0] = 0x0F;
    connect[1] = 0xFF;
    ENetProtocolConnect command{};
    command.header.command = static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_CONNECT) |
                             static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
    command.header.channelID = 0xFF;
    command.header.reliableSequenceNumber = htons(1);
    command.incomingSessionID = 0xFF;
    command.outgoingSessionID = 0xFF;
    command.mtu = htonl(ENET_HOST_DEFAULT_MTU);
    command.windowSize = htonl(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    command.channelCount = htonl(1);
    command.connectID = 0x01020304;
    std::memcpy(&connect[6], &command, sizeof command);
    seeds.emplace_back("connect_without_cookie", record(0, connect));
    std::vector<uint8_t> both = record(1, connect);
    command.connectID = 0x05060708;
    std::memcpy(&connect[6], &command, sizeof command);
    const std::vector<uint8_t> second = record(1, connect);
    both.insert(both.end(), second.begin(), second.end());
    seeds.emplace_back("two_connects_with_one_cookie", both);
    std::vector<uint8_t> punch(2 + 8 + 8 + 16, 0x5A);
    punch[0] = 3;
    punch[1] = 1;
    seeds.emplace_back("punch", record(0, punch));
    seeds.emplace_back("info_packet", record(0, {10, 0, 0, 0, 0, 0, 0}));
}
