// A direct link to another lobby client, made through the master server as an arranged connection:
// chat, the running game's messages in chunks, the spectator protocol and each side's state.
#pragma once

#include "online/net/WireRecords.h"
#include "platform/rtnet/RpcInterface.h"

#include <string>
#include <vector>

class ClientOnlineManagerTnl;

class PeerConnection : public rtnet::RpcInterface<PeerConnection> {
public:
    static constexpr size_t kMaxChunkBytes = 500;
    // A peer that sends more than this without the last chunk of a packet is disconnected.
    static constexpr size_t kMaxGameDataBytes = 1 << 20;

    // expected is the player the arranged connection was made with; any other peer is refused.
    PeerConnection(ClientOnlineManagerTnl* owner, const rtnet::IPAddress& announcedAddress, const CGuid& expected);

    static const rtnet::RpcTable& Procedures();
    const char* GetClassName() const override { return "PeerConnection"; }

    // The packet cut into p2pSendGameData events of at most 500 bytes, only the last flagged; each event
    // can be posted to several connections. Empty for an empty packet.
    static std::vector<rtnet::RpcEventPtr> BuildGameDataChunks(const std::vector<uint8_t>& packet);

    const Peer& GetRemote() const { return Remote; }
    const rtnet::IPAddress& GetAnnouncedAddress() const { return AnnouncedAddress; }
    // The player the connection was arranged with, known before the handshake names the remote.
    const CGuid& GetExpected() const { return Expected; }

    virtual void p2pSendTextMessage(bool direct, const std::string& text);
    virtual void p2pSendSignedTextMessage(bool direct, const std::string& sender, const std::string& text);
    virtual void p2pSendGameData(bool last, const rtnet::ByteBuffer& chunk);
    virtual void p2pSendCommand(uint32_t command, const rtnet::ByteBuffer& data);
    virtual void c2sConnectAsSpectator();
    virtual void c2sDisconnectAsSpectator();
    virtual void s2cUpdateClientState(const ClientState& state);
    virtual void s2cRejectSpectator(const std::string& text);
    virtual void s2cStartSpectatorGame(const GameSettings& settings);
    virtual void s2cFinishSpectatorGame(const GameFinish& result);

protected:
    void WriteConnectRequest(rtnet::BitStream& stream) override;
    bool ReadConnectRequest(rtnet::BitStream& stream, std::string& refusal) override;
    void WriteConnectAccept(rtnet::BitStream& stream) override;
    bool ReadConnectAccept(rtnet::BitStream& stream, std::string& refusal) override;
    void OnConnectTerminated(rtnet::TerminationReason reason, const std::string& text) override;
    void OnConnectionEstablished() override;
    void OnConnectionTerminated(rtnet::TerminationReason reason, const std::string& text) override;

private:
    void WriteIdentity(rtnet::BitStream& stream) const;
    bool ReadIdentity(rtnet::BitStream& stream, std::string& refusal);

    Peer Remote;
    ClientOnlineManagerTnl* Owner;
    std::vector<uint8_t> GameDataBuffer;
    rtnet::IPAddress AnnouncedAddress;
    CGuid Expected;
};
