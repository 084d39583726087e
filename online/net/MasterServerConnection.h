// The lobby client's end of the master-server link: the login request, the player pages in parts,
// arranged connections to other players, and every received procedure handed to the online manager.
#pragma once

#include "online/net/MasterServerInterface.h"

class ClientOnlineManagerTnl;

class MasterServerConnection : public MasterServerInterface {
public:
    // Bytes of an arranged connection's data: two 8-byte nonces, then the 32-byte shared secret.
    static constexpr size_t kArrangedDataBytes = 48;

    explicit MasterServerConnection(ClientOnlineManagerTnl* owner);

    void QueryPlayers(const CGuid& anchor, int32_t offset, uint32_t firstIndex, uint32_t count, uint8_t sortColumn);
    // Sends the request with the address list the owner has built.
    void RequestArrangedConnection(const CGuid& player, const AddressList& ownAddresses);
    // Accepts a request with the address list the owner has built and starts the peer connection.
    void AcceptArrangedConnection(const CGuid& requester, const AddressList& requesterAddresses,
                                  const AddressList& ownAddresses);

    uint32_t GetRequestNumber() const { return RequestNumber; }

    void m2cQueryPlayersResponse(uint32_t request, uint32_t playersOnline, uint32_t firstIndex, uint32_t playersAfter,
                                 bool complete, const std::vector<Peer>& players) override;
    void m2cClientRequestedArrangedConnection(const CGuid& requester, const AddressList& addresses,
                                              const rtnet::ByteBuffer& data) override;
    void m2cGameRatingsResponse(const CGuid& player, uint8_t type, int16_t value1, int16_t value2) override;
    void m2cArrangedConnectionAccepted(const CGuid& acceptor, const AddressList& addresses,
                                       const rtnet::ByteBuffer& data) override;
    void m2cArrangedConnectionRejected(const CGuid& player, const rtnet::ByteBuffer& data) override;
    void m2cSetClientFilter(const ClientState& filter) override;
    void m2cSendFile(const std::string& name, const rtnet::ByteBuffer& data) override;
    void m2cSendTextMessage(const std::string& text) override;
    void m2cSendTextMessageFromUser(const std::string& sender, const std::string& text) override;
    void p2pSendCommand(uint32_t command, const rtnet::ByteBuffer& data) override;
    void m2cLoginAccepted(const CGuid& own, const rtnet::IPAddress& publicAddress, const ClientState& state,
                          int32_t value) override;
    void m2cNegotiationSent(const CGuid& sender, const GameSettings& settings) override;
    void m2cNegotiationRejected(uint32_t reason) override;
    void m2cGameStarted(const CGuid& opponent, const GameSettings& settings) override;
    void m2cGameFinished(const GameFinish& result) override;
    void m2cSetStatus(int32_t rating, int32_t coins, int32_t value3, uint32_t value4) override;

protected:
    void WriteConnectRequest(rtnet::BitStream& stream) override;
    void OnConnectTerminated(rtnet::TerminationReason reason, const std::string& text) override;
    void OnConnectionEstablished() override;
    void OnConnectionTerminated(rtnet::TerminationReason reason, const std::string& text) override;

private:
    void StartPeerConnection(const CGuid& player, const AddressList& addresses, const uint8_t* data, size_t size,
                             bool isInitiator);

    uint32_t RequestNumber = 0;
    std::vector<Peer> PageParts;
    ClientOnlineManagerTnl* Owner;
};
