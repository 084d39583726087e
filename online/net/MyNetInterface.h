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

    // Every server query, and the short reply to a query without a token, is padded to this size, the
    // size of the largest server reply; the address query to the size of its reply. No reply is ever
    // larger than what asked for it, so a forged sender address gains nothing by these answers.
    static constexpr size_t kServerQueryBytes = 528;
    static constexpr size_t kAddressQueryBytes = 7;

    MyNetInterface(const rtnet::IPAddress& bindAddress, ClientOnlineManagerTnl* owner,
                   const ServerInfo* publishedServer);

    // Carries a token (the clock at sending) unless sent to the broadcast address at port 0.
    void SendInfoQuery(const rtnet::IPAddress& address);
    void SendAddressQuery(const rtnet::IPAddress& address);

protected:
    void HandleInfoPacket(const rtnet::IPAddress& from, uint8_t type, rtnet::BitStream& stream) override;

private:
    void SendTokenQuery(const rtnet::IPAddress& address);
    // Sends the answer when it is no larger than the query and the source may have one now.
    void Answer(const rtnet::IPAddress& to, const rtnet::BitStream& answer, size_t queryBytes);
    void AnswerServerQuery(const rtnet::IPAddress& from, rtnet::BitStream& stream);
    void ReadServerReply(const rtnet::IPAddress& from, rtnet::BitStream& stream);
    void AnswerAddressQuery(const rtnet::IPAddress& from, size_t queryBytes);
    void ReadAddressReply(rtnet::BitStream& stream);

    ClientOnlineManagerTnl* Owner;
    const ServerInfo* PublishedServer;
};
