// Information packets at the lobby's UDP port (server and address queries and their replies), as the
// stand-in master server's port (with a published server) and a lobby client's port (with its online
// manager) read them. Whatever a packet draws back is never larger than the packet.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "online/net/ClientOnlineManagerTnl.h"
#include "online/net/MyNetInterface.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class ReadingInterface : public MyNetInterface {
public:
    using MyNetInterface::HandleInfoPacket;
    using MyNetInterface::MyNetInterface;
};

// Receives what the interfaces send back. Bound to every address, so that each input can come from
// another loopback address and meet the per-source answer limit afresh.
class Collector {
public:
    Collector() : m_fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        socklen_t length = sizeof address;
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    uint16_t Port() const { return m_port; }
    // The largest datagram waiting, all of them read.
    size_t Largest() {
        size_t largest = 0;
        uint8_t buffer[2048];
        ssize_t size;
        while ((size = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT)) >= 0)
            largest = std::max(largest, static_cast<size_t>(size));
        return largest;
    }

private:
    int m_fd;
    uint16_t m_port = 0;
};

struct Ports {
    ServerInfo published;
    ClientOnlineManagerTnl owner;
    ReadingInterface server{rtnet::IPAddress::Localhost(0), nullptr, &published};
    ReadingInterface client{rtnet::IPAddress::Localhost(0), &owner, nullptr};
    Collector collector;
    uint32_t nextSource = 1;

    Ports() {
        published.ServerName = std::string(255, 'N');
        published.Description = "PellowVuva stand-in";
        published.PlayersCount = 3;
        published.MaxPlayers = 250;
    }
};

}  // namespace

// Input: records of a flag byte (bit 0: to the client's port, else the server's), a 2-byte
// little-endian length and that many bytes of packet, its type first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Ports ports;
    const rtnet::IPAddress from{0x7F000000u | (ports.nextSource++ & 0xFFFFFFu), ports.collector.Port()};
    if ((from.netNum & 0xFFFFFFu) == 0)
        return 0;
    size_t at = 0;
    while (at + 3 <= size) {
        ReadingInterface& port = (data[at] & 1) ? ports.client : ports.server;
        const size_t declared = data[at + 1] | size_t(data[at + 2]) << 8;
        const size_t length = std::min({declared, size - at - 3, MyNetInterface::kMaxInfoPacketBytes});
        at += 3;
        if (length == 0)
            continue;
        rtnet::BitStream stream(data + at + 1, length - 1);
        port.HandleInfoPacket(from, data[at], stream);
        FUZZ_CHECK(ports.collector.Largest() <= length);
        at += length;
    }
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    auto packet = [](bool toClient, const rtnet::BitStream& stream, size_t padTo) {
        std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetByteSize());
        bytes.resize(std::max(bytes.size(), padTo), 0);
        bytes.insert(bytes.begin(), {static_cast<uint8_t>(toClient ? 1 : 0), static_cast<uint8_t>(bytes.size()),
                                     static_cast<uint8_t>(bytes.size() >> 8)});
        return bytes;
    };
    rtnet::BitStream addressQuery;
    addressQuery.WriteInt(MyNetInterface::AddressQuery, 8);
    seeds.emplace_back("address_query", packet(false, addressQuery, MyNetInterface::kAddressQueryBytes));
    rtnet::BitStream addressReply;
    addressReply.WriteInt(MyNetInterface::AddressReply, 8);
    write(addressReply, rtnet::IPAddress::Localhost(28000));
    seeds.emplace_back("address_reply", packet(true, addressReply, 0));
    rtnet::BitStream tokenQuery;
    tokenQuery.WriteInt(MyNetInterface::ServerQuery, 8);
    tokenQuery.WriteFlag(false);
    tokenQuery.WriteInt(77, 32);
    seeds.emplace_back("server_query", packet(false, tokenQuery, MyNetInterface::kServerQueryBytes));
    seeds.emplace_back("short_server_query", packet(false, tokenQuery, 0));
    rtnet::BitStream reply;
    reply.WriteInt(MyNetInterface::ServerReply, 8);
    reply.WriteFlag(false);
    reply.WriteInt(77, 32);
    reply.WriteString("Local");
    reply.WriteString("PellowVuva stand-in");
    reply.WriteInt(3, 32);
    reply.WriteInt(250, 32);
    reply.WriteFlag(false);
    seeds.emplace_back("server_reply", packet(true, reply, 0));
    rtnet::BitStream noData;
    noData.WriteInt(MyNetInterface::ServerReply, 8);
    noData.WriteFlag(true);
    seeds.emplace_back("reply_without_data", packet(true, noData, 0));
}
