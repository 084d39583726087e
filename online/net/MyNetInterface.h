// The lobby client's UDP port: connections plus the local-network information packets (server query
// and reply, address query and reply). An interface with a published server also answers server
// queries; the stand-in master server uses it that way.
#pragma once

#include "online/net/ServerInfo.h"
#include "platform/rtnet/NetInterface.h"

class ClientOnlineManagerTnl;

class MyNetInterface : public rtnet::NetInterface {
public:
    enum InfoPacketType : uint8_t {
        ServerQuery = 8,
        ServerReply = 9,
        AddressQuery = 10,
        AddressReply = 11,
    };

    MyNetInterface(const rtnet::IPAddress& bindAddress, ClientOnlineManagerTnl* owner,
                   const ServerInfo* publishedServer);

    // Carries a token (the clock at sending) unless sent to the broadcast address at port 0.
    void SendInfoQuery(const rtnet::IPAddress& address);
    void SendAddressQuery(const rtnet::IPAddress& address);

protected:
    void HandleInfoPacket(const rtnet::IPAddress& from, uint8_t type, rtnet::BitStream& stream) override;

private:
    void SendTokenQuery(const rtnet::IPAddress& address);
    void AnswerServerQuery(const rtnet::IPAddress& from, rtnet::BitStream& stream);
    void ReadServerReply(const rtnet::IPAddress& from, rtnet::BitStream& stream);
    void AnswerAddressQuery(const rtnet::IPAddress& from);
    void ReadAddressReply(rtnet::BitStream& stream);

    ClientOnlineManagerTnl* Owner;
    const ServerInfo* PublishedServer;
};
