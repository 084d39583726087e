// The master-server protocol: 26 remote procedures in their fixed order. Every body here is empty;
// the client side and the stand-in server each override the bodies of the procedures they receive.
#pragma once

#include "online/net/WireRecords.h"
#include "platform/rtnet/RpcInterface.h"

#include <string>
#include <vector>

class MasterServerInterface : public rtnet::RpcInterface<MasterServerInterface> {
public:
    using AddressList = std::vector<rtnet::IPAddress>;

    // The table binding each procedure below to its name and direction, built once in
    // MasterServerInterface.cpp.
    static const rtnet::RpcTable& Procedures();
    // Returns the client class's name rather than this class's, while the table from Procedures()
    // is named MasterServerInterface.
    const char* GetClassName() const override { return "MasterServerConnection"; }

    // games, playFor and sortColumn are single bytes. MasterServerConnection::QueryPlayers takes
    // only sortColumn of the three, together with the anchor player, an offset from it, a first
    // index and a count.
    virtual void c2mQueryPlayers(uint32_t request, const CGuid& anchor, int32_t offset, uint32_t firstIndex,
                                 uint32_t count, uint8_t games, uint8_t playFor, uint8_t sortColumn);
    // players is a list of Peer records. Each one goes over the wire as name, identifier and
    // state, in the order write(BitStream&, const Peer&) in WireRecords.cpp lays them out.
    virtual void m2cQueryPlayersResponse(uint32_t request, uint32_t playersOnline, uint32_t firstIndex,
                                         uint32_t playersAfter, bool complete, const std::vector<Peer>& players);
    // The request, its announcement to the other player, the acceptance and its confirmation all
    // carry a player, an address list and a byte buffer. The two rejection calls drop the address
    // list.
    virtual void c2mRequestArrangedConnection(const CGuid& player, const AddressList& addresses,
                                              const rtnet::ByteBuffer& data);
    virtual void m2cClientRequestedArrangedConnection(const CGuid& requester, const AddressList& addresses,
                                                      const rtnet::ByteBuffer& data);
    virtual void c2mAcceptArrangedConnection(const CGuid& requester, const AddressList& addresses,
                                             const rtnet::ByteBuffer& data);
    virtual void c2mRejectArrangedConnection(const CGuid& requester, const rtnet::ByteBuffer& data);
    virtual void c2mQueryGameRatings(const CGuid& player, uint8_t type);
    virtual void m2cGameRatingsResponse(const CGuid& player, uint8_t type, int16_t value1, int16_t value2);
    virtual void m2cArrangedConnectionAccepted(const CGuid& acceptor, const AddressList& addresses,
                                               const rtnet::ByteBuffer& data);
    virtual void m2cArrangedConnectionRejected(const CGuid& player, const rtnet::ByteBuffer& data);
    virtual void c2mUpdateClientState(const ClientState& state);
    virtual void m2cSetClientFilter(const ClientState& filter);
    virtual void m2cSendFile(const std::string& name, const rtnet::ByteBuffer& data);
    virtual void m2cSendTextMessage(const std::string& text);
    virtual void c2mSendTextMessageToAll(const std::string& text);
    virtual void m2cSendTextMessageFromUser(const std::string& sender, const std::string& text);
    virtual void c2mSendNegotiation(const CGuid& counterpart, const GameSettings& settings);
    virtual void c2mRejectNegotiation(uint32_t reason);
    virtual void c2mFinishGame(const GameFinish& result);
    // Same signature as PeerConnection::p2pSendCommand. Here it is the one procedure not tied to a
    // single direction.
    virtual void p2pSendCommand(uint32_t command, const rtnet::ByteBuffer& data);
    virtual void m2cLoginAccepted(const CGuid& own, const rtnet::IPAddress& publicAddress, const ClientState& state,
                                  int32_t value);
    virtual void m2cNegotiationSent(const CGuid& sender, const GameSettings& settings);
    virtual void m2cNegotiationRejected(uint32_t reason);
    virtual void m2cGameStarted(const CGuid& opponent, const GameSettings& settings);
    virtual void m2cGameFinished(const GameFinish& result);
    // Rating and coins arrive here as signed 32-bit values, whereas write(BitStream&, const
    // ClientState&) sends the same-named ClientState fields in 16 bits each.
    virtual void m2cSetStatus(int32_t rating, int32_t coins, int32_t value3, uint32_t value4);
};
