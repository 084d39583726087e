// The stand-in master server's end of one lobby client's link: reads the login request and hands every
// procedure the client sends to the server.
#pragma once

#include "online/net/MasterServerInterface.h"

class MasterServer;

// One instance per client link; the client's account refers to it while the player is online.
class MasterClientConnection : public MasterServerInterface {
public:
    explicit MasterClientConnection(MasterServer* server);

    const std::string& GetPlayerName() const { return PlayerName; }
    // The password of the login request, kept until the account is made.
    const std::string& GetPassword() const { return Password; }
    // Set by the server's Login; Logout and every forwarded procedure look up the account by it.
    const CGuid& GetPlayer() const { return Player; }
    void SetPlayer(const CGuid& player) { Player = player; }

    // The last three parameters are received but not passed on to the server.
    void c2mQueryPlayers(uint32_t request, const CGuid& anchor, int32_t offset, uint32_t firstIndex, uint32_t count,
                         uint8_t games, uint8_t playFor, uint8_t sortColumn) override;
    void c2mRequestArrangedConnection(const CGuid& player, const AddressList& addresses,
                                      const rtnet::ByteBuffer& data) override;
    void c2mAcceptArrangedConnection(const CGuid& requester, const AddressList& addresses,
                                     const rtnet::ByteBuffer& data) override;
    void c2mRejectArrangedConnection(const CGuid& requester, const rtnet::ByteBuffer& data) override;
    void c2mQueryGameRatings(const CGuid& player, uint8_t type) override;
    void c2mUpdateClientState(const ClientState& state) override;
    void c2mSendTextMessageToAll(const std::string& text) override;
    void c2mSendNegotiation(const CGuid& counterpart, const GameSettings& settings) override;
    void c2mRejectNegotiation(uint32_t reason) override;
    void c2mFinishGame(const GameFinish& result) override;

protected:
    // Returns false with refusal filled in when the request is malformed or the server's
    // CheckLogin says no.
    bool ReadConnectRequest(rtnet::BitStream& stream, std::string& refusal) override;
    void OnConnectionEstablished() override;
    void OnConnectionTerminated(rtnet::TerminationReason reason, const std::string& text) override;

private:
    // The server that made this connection; every c2m call is forwarded to it.
    MasterServer* Server;
    std::string PlayerName;
    std::string Password;
    CGuid Player;
};
