#include "online/net/MyNetInterface.h"

#include "online/net/ClientOnlineManagerTnl.h"
#include "platform/rtnet/Clock.h"

using rtnet::BitStream;
using rtnet::IPAddress;

MyNetInterface::MyNetInterface(const IPAddress& bindAddress, ClientOnlineManagerTnl* owner,
                               const ServerInfo* publishedServer)
    : rtnet::NetInterface(bindAddress), Owner(owner), PublishedServer(publishedServer) {}

void MyNetInterface::SendInfoQuery(const IPAddress& address) {
    if (address.netNum == IPAddress::kBroadcast && address.port == 0) {
        BitStream packet(kMaxInfoPacketBytes);
        packet.WriteInt(ServerQuery, 8);
        packet.WriteFlag(true);
        SendInfoPacket(address, packet);
        return;
    }
    SendTokenQuery(address);
}

void MyNetInterface::SendTokenQuery(const IPAddress& address) {
    BitStream packet(kMaxInfoPacketBytes);
    packet.WriteInt(ServerQuery, 8);
    packet.WriteFlag(false);
    packet.WriteInt(rtnet::Clock::Now(), 32);
    SendInfoPacket(address, packet);
}

void MyNetInterface::SendAddressQuery(const IPAddress& address) {
    BitStream packet(kMaxInfoPacketBytes);
    packet.WriteInt(AddressQuery, 8);
    SendInfoPacket(address, packet);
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
            AnswerAddressQuery(from);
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
    const bool noToken = stream.ReadFlag();
    const uint32_t token = noToken ? 0 : stream.ReadInt(32);
    if (!stream.IsValid())
        return;
    BitStream reply(kMaxInfoPacketBytes);
    reply.WriteInt(ServerReply, 8);
    if (reply.WriteFlag(noToken)) {
        SendInfoPacket(from, reply);
        return;
    }
    reply.WriteInt(token, 32);
    reply.WriteString(PublishedServer->ServerName);
    reply.WriteString(PublishedServer->Description);
    reply.WriteInt(static_cast<uint32_t>(PublishedServer->PlayersCount), 32);
    reply.WriteInt(static_cast<uint32_t>(PublishedServer->MaxPlayers), 32);
    reply.WriteFlag(PublishedServer->ReqPassword);
    SendInfoPacket(from, reply);
}

void MyNetInterface::ReadServerReply(const IPAddress& from, BitStream& stream) {
    if (!Owner)
        return;
    const bool noData = stream.ReadFlag();
    if (!stream.IsValid())
        return;
    if (noData) {
        SendTokenQuery(from);
        return;
    }
    ServerInfo info;
    const uint32_t token = stream.ReadInt(32);
    stream.ReadString(info.ServerName);
    stream.ReadString(info.Description);
    info.PlayersCount = static_cast<int>(stream.ReadInt(32));
    info.MaxPlayers = static_cast<int>(stream.ReadInt(32));
    info.ReqPassword = stream.ReadFlag();
    if (!stream.IsValid())
        return;
    info.Address = from.ToString();
    info.Ping = static_cast<int>(rtnet::Clock::Now() - token);
    Owner->HandleServerInfo(info);
}

void MyNetInterface::AnswerAddressQuery(const IPAddress& from) {
    BitStream reply(kMaxInfoPacketBytes);
    reply.WriteInt(AddressReply, 8);
    write(reply, from);
    SendInfoPacket(from, reply);
}

void MyNetInterface::ReadAddressReply(BitStream& stream) {
    if (!Owner)
        return;
    IPAddress address;
    read(stream, address);
    if (stream.IsValid())
        Owner->HandleAddressReply(address);
}
