/*
 * Sends and answers the local-network information packets that share this UDP port with the
 * connections. A server search takes two steps. A query to the broadcast address at port 0 carries
 * no token, and each interface with a published server answers it with a short padded reply.
 * ReadServerReply answers that reply with a token query sent straight to the replier, whose full
 * reply echoes the token so the elapsed clock becomes the ping handed to the owner. The address
 * query asks the far side to send back the address it sees. Every answer passes through Answer,
 * which drops any reply larger than its query.
 */
#include "online/net/MyNetInterface.h"

#include "online/net/ClientOnlineManagerTnl.h"
#include "platform/rtnet/Clock.h"

using rtnet::BitStream;
using rtnet::IPAddress;

namespace {

// Appends zero bytes until the packet holds at least the given count; a packet already that long
// is left as it is.
void Pad(BitStream& packet, size_t bytes) {
    while (packet.GetByteSize() < bytes)
        packet.WriteInt(0, 8);
}

}  // namespace

MyNetInterface::MyNetInterface(const IPAddress& bindAddress, ClientOnlineManagerTnl* owner,
                               const ServerInfo* publishedServer)
    : rtnet::NetInterface(bindAddress), Owner(owner), PublishedServer(publishedServer) {}

void MyNetInterface::SendInfoQuery(const IPAddress& address) {
    // Only the broadcast address with port 0 gets the token-less query. Any other address,
    // including the broadcast address with a nonzero port, gets a token query.
    if (address.netNum == IPAddress::kBroadcast && address.port == 0) {
        BitStream packet(kMaxInfoPacketBytes);
        packet.WriteInt(ServerQuery, 8);
        packet.WriteFlag(true);
        Pad(packet, kServerQueryBytes);
        SendInfoPacket(address, packet);
        return;
    }
    SendTokenQuery(address);
}

void MyNetInterface::SendTokenQuery(const IPAddress& address) {
    BitStream packet(kMaxInfoPacketBytes);
    packet.WriteInt(ServerQuery, 8);
    packet.WriteFlag(false);
    // The token is the clock at sending. ReadServerReply subtracts it from the clock on arrival to
    // get Ping.
    packet.WriteInt(rtnet::Clock::Now(), 32);
    Pad(packet, kServerQueryBytes);
    SendInfoPacket(address, packet);
}

void MyNetInterface::SendAddressQuery(const IPAddress& address) {
    BitStream packet(kMaxInfoPacketBytes);
    packet.WriteInt(AddressQuery, 8);
    Pad(packet, kAddressQueryBytes);
    SendInfoPacket(address, packet);
}

// Example: a 528-byte token-less query allows the 528-byte padded reply. A query cut short to 20
// bytes gets no reply at all.
void MyNetInterface::Answer(const IPAddress& to, const BitStream& answer, size_t queryBytes) {
    if (answer.GetByteSize() <= queryBytes && MayAnswer(to))
        SendInfoPacket(to, answer);
}

void MyNetInterface::HandleInfoPacket(const IPAddress& from, uint8_t type, BitStream& stream) {
    switch (type) {
        case ServerQuery:
            AnswerServerQuery(from, stream);
            break;
        case ServerReply:
            ReadServerReply(from, stream);
            break;
        case AddressQuery:
            // The address query has no fields to read; only its size matters, counted the same way
            // as in AnswerServerQuery.
            AnswerAddressQuery(from, stream.GetByteSize() + 1);
            break;
        case AddressReply:
            ReadAddressReply(stream);
            break;
        default:
            break;
    }
}

void MyNetInterface::AnswerServerQuery(const IPAddress& from, BitStream& stream) {
    if (!PublishedServer)
        return;
    // Measured before any read, so it covers the whole query. One is added so it compares with the
    // reply's size, which includes the reply's own type byte.
    const size_t queryBytes = stream.GetByteSize() + 1;
    const bool noToken = stream.ReadFlag();
    // A query without a token reads nothing more. With a token, a missing or short token leaves
    // the stream invalid, and the check below ignores the query.
    const uint32_t token = noToken ? 0 : stream.ReadInt(32);
    if (!stream.IsValid())
        return;
    BitStream reply(kMaxInfoPacketBytes);
    reply.WriteInt(ServerReply, 8);
    // The flag written is returned, so this branch is the token-less case. The full server details
    // go out only once a token is present.
    if (reply.WriteFlag(noToken)) {
        // The asker answers this with a padded token query: this reply is as large.
        Pad(reply, kServerQueryBytes);
        Answer(from, reply, queryBytes);
        return;
    }
    reply.WriteInt(token, 32);
    reply.WriteString(PublishedServer->ServerName);
    reply.WriteString(PublishedServer->Description);
    reply.WriteInt(static_cast<uint32_t>(PublishedServer->PlayersCount), 32);
    reply.WriteInt(static_cast<uint32_t>(PublishedServer->MaxPlayers), 32);
    reply.WriteFlag(PublishedServer->ReqPassword);
    Answer(from, reply, queryBytes);
}

void MyNetInterface::ReadServerReply(const IPAddress& from, BitStream& stream) {
    if (!Owner)
        return;
    const size_t replyBytes = stream.GetByteSize() + 1;
    const bool noData = stream.ReadFlag();
    if (!stream.IsValid())
        return;
    if (noData) {
        // Anyone can send this reply, naming any sender: the query it draws is no larger and limited.
        if (replyBytes >= kServerQueryBytes && MayAnswer(from))
            SendTokenQuery(from);
        return;
    }
    ServerInfo info;
    // Fields are read in the order AnswerServerQuery writes them. Any short field leaves the
    // stream invalid, and the check below then drops the whole reply before the owner sees it.
    const uint32_t token = stream.ReadInt(32);
    stream.ReadString(info.ServerName);
    stream.ReadString(info.Description);
    info.PlayersCount = static_cast<int>(stream.ReadInt(32));
    info.MaxPlayers = static_cast<int>(stream.ReadInt(32));
    info.ReqPassword = stream.ReadFlag();
    if (!stream.IsValid())
        return;
    // The address comes from where the packet arrived from, not from its contents.
    info.Address = from.ToString();
    // Example: a token query sent at clock 1000 whose reply arrives at clock 1042 gives a Ping of
    // 42.
    info.Ping = static_cast<int>(rtnet::Clock::Now() - token);
    Owner->HandleServerInfo(info);
}

void MyNetInterface::AnswerAddressQuery(const IPAddress& from, size_t queryBytes) {
    BitStream reply(kMaxInfoPacketBytes);
    reply.WriteInt(AddressReply, 8);
    // The sender's address as this interface sees it is the reply's only field.
    write(reply, from);
    Answer(from, reply, queryBytes);
}

void MyNetInterface::ReadAddressReply(BitStream& stream) {
    if (!Owner)
        return;
    IPAddress address;
    read(stream, address);
    if (stream.IsValid())
        Owner->HandleAddressReply(address);
}
