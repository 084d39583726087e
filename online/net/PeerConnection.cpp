/*
 * Runs the direct link between two lobby clients. The handshake checks that each side is the
 * player the arranged connection named, the table lists the peer procedures, and most bodies hand
 * the call and this connection to the owning ClientOnlineManagerTnl. Game packets travel in chunks
 * made by BuildGameDataChunks and are rebuilt in GameDataBuffer before the owner sees them.
 * Spectator start and finish calls pass only while the owner watches this peer. The owner also
 * hears of connect failure, establishment and termination through the three connection callbacks.
 */
#include "online/net/PeerConnection.h"

#include "online/net/ClientOnlineManagerTnl.h"

#include <algorithm>

using rtnet::Rpc;
using rtnet::RpcDirection;

PeerConnection::PeerConnection(ClientOnlineManagerTnl* owner, const rtnet::IPAddress& announcedAddress,
                               const CGuid& expected)
    : Owner(owner), AnnouncedAddress(announcedAddress), Expected(expected) {
    // The handshake runs with these rate parameters; OnConnectionEstablished switches to another
    // set once connected.
    SetFixedRateParameters(48, 48, 5000, 5000);
    SetPingTimeouts(10000, 12);
}

const rtnet::RpcTable& PeerConnection::Procedures() {
    using P = PeerConnection;
    // Every peer procedure is marked Any, so either client may call any of them on the other. The
    // c2s and s2c prefixes impose no direction here.
    constexpr RpcDirection any = RpcDirection::Any;
    static const rtnet::RpcTable table("PeerConnection",
                                       {
                                           Rpc<&P::p2pSendTextMessage>("p2pSendTextMessage", any),
                                           Rpc<&P::p2pSendSignedTextMessage>("p2pSendSignedTextMessage", any),
                                           Rpc<&P::p2pSendGameData>("p2pSendGameData", any),
                                           Rpc<&P::p2pSendCommand>("p2pSendCommand", any),
                                           Rpc<&P::c2sConnectAsSpectator>("c2sConnectAsSpectator", any),
                                           Rpc<&P::c2sDisconnectAsSpectator>("c2sDisconnectAsSpectator", any),
                                           Rpc<&P::s2cUpdateClientState>("s2cUpdateClientState", any),
                                           Rpc<&P::s2cRejectSpectator>("s2cRejectSpectator", any),
                                           Rpc<&P::s2cStartSpectatorGame>("s2cStartSpectatorGame", any),
                                           Rpc<&P::s2cFinishSpectatorGame>("s2cFinishSpectatorGame", any),
                                       });
    return table;
}

// Example: a 1200-byte packet gives chunks of 500, 500 and 200 bytes, and only the third is
// flagged last. A 1000-byte packet gives two chunks with the second flagged, because 500 plus 500
// equals the size.
std::vector<rtnet::RpcEventPtr> PeerConnection::BuildGameDataChunks(const std::vector<uint8_t>& packet) {
    std::vector<rtnet::RpcEventPtr> chunks;
    for (size_t offset = 0; offset < packet.size(); offset += kMaxChunkBytes) {
        const size_t size = std::min(kMaxChunkBytes, packet.size() - offset);
        rtnet::ByteBuffer chunk;
        chunk.bytes.assign(packet.begin() + offset, packet.begin() + offset + size);
        const bool last = offset + size == packet.size();
        chunks.push_back(Build<&PeerConnection::p2pSendGameData>(last, chunk));
    }
    return chunks;
}

// The sender's name is the one the peer gave in the handshake and that is kept in Remote.
void PeerConnection::p2pSendTextMessage(bool direct, const std::string& text) {
    Owner->HandleUserText(this, direct, Remote.Name, text);
}

// Here the name comes from the message itself, so it can differ from the handshake name in Remote.
void PeerConnection::p2pSendSignedTextMessage(bool direct, const std::string& sender, const std::string& text) {
    Owner->HandleUserText(this, direct, sender, text);
}

void PeerConnection::p2pSendGameData(bool last, const rtnet::ByteBuffer& chunk) {
    // The check runs before appending, so the buffer never holds more than kMaxGameDataBytes; a
    // total of exactly 1,048,576 bytes is still accepted. On overflow the partial packet is thrown
    // away before the disconnect.
    if (GameDataBuffer.size() + chunk.bytes.size() > kMaxGameDataBytes) {
        GameDataBuffer.clear();
        Disconnect("Game data too large.");
        return;
    }
    GameDataBuffer.insert(GameDataBuffer.end(), chunk.bytes.begin(), chunk.bytes.end());
    if (!last)
        return;
    // Moving out leaves the buffer valid but unspecified, so the next line clears it before the
    // next packet's first chunk arrives.
    const std::vector<uint8_t> packet = std::move(GameDataBuffer);
    GameDataBuffer.clear();
    Owner->HandleGameData(this, packet);
}

void PeerConnection::p2pSendCommand(uint32_t command, const rtnet::ByteBuffer& data) {
    Owner->HandlePeerCommand(this, command, data);
}

void PeerConnection::c2sConnectAsSpectator() { Owner->HandleSpectatorJoin(this); }

void PeerConnection::c2sDisconnectAsSpectator() { Owner->HandleSpectatorLeave(this); }

void PeerConnection::s2cRejectSpectator(const std::string& text) { Owner->HandleSpectatorRejected(this, text); }

// Only the watched host may start or end the game watched; no peer touches the own game this way.
void PeerConnection::s2cStartSpectatorGame(const GameSettings& settings) {
    // A start passes only for settings of kind kSpectatorCopy and only while the owner watches
    // this peer's player. Anything else is dropped without a reply.
    if (settings.Kind != GameSettings::kSpectatorCopy || !Owner->IsWatching(Remote.Guid))
        return;
    Owner->HandleGameStarted(Remote.Guid, settings);
}

void PeerConnection::s2cFinishSpectatorGame(const GameFinish& result) {
    // Unlike the start, this checks the kind of the owner's current game settings, so a finish
    // passes only while the running game is itself a spectator copy.
    if (Owner->GetGameSettings().Kind != GameSettings::kSpectatorCopy || !Owner->IsWatching(Remote.Guid))
        return;
    Owner->HandleGameFinished(result);
}

void PeerConnection::s2cUpdateClientState(const ClientState& state) {
    // The state is stored before the owner is notified, so the handler reads the new state through
    // GetRemote.
    Remote.State = state;
    Owner->HandlePeerState(this);
}

void PeerConnection::WriteIdentity(rtnet::BitStream& stream) const {
    // Both directions send the same identity, the own player's identifier and then the name, in
    // the order ReadIdentity reads them.
    const Peer& own = Owner->GetOwnPlayer();
    write(stream, own.Guid);
    stream.WriteString(own.Name);
}

bool PeerConnection::ReadIdentity(rtnet::BitStream& stream, std::string& refusal) {
    CGuid guid;
    std::string name;
    read(stream, guid);
    stream.ReadString(name);
    // A short or malformed identity is refused before any comparison.
    if (!stream.IsValid()) {
        refusal = "Invalid identity.";
        return false;
    }
    // Only the identifier is checked, and the name is taken as sent. Remote is filled only after
    // both checks pass, so a refused handshake leaves it as it was.
    if (guid != Expected.GetGuid()) {
        refusal = "Unexpected player.";
        return false;
    }
    Remote.Guid = guid;
    Remote.Name = name;
    return true;
}

// The requester sends its identity in the connect request and the acceptor in its accept, so each
// side checks the other against the player it expected.
void PeerConnection::WriteConnectRequest(rtnet::BitStream& stream) { WriteIdentity(stream); }

bool PeerConnection::ReadConnectRequest(rtnet::BitStream& stream, std::string& refusal) {
    return ReadIdentity(stream, refusal);
}

void PeerConnection::WriteConnectAccept(rtnet::BitStream& stream) { WriteIdentity(stream); }

bool PeerConnection::ReadConnectAccept(rtnet::BitStream& stream, std::string& refusal) {
    return ReadIdentity(stream, refusal);
}

void PeerConnection::OnConnectTerminated(rtnet::TerminationReason reason, const std::string& text) {
    Owner->HandlePeerConnectFailed(this, reason, text);
}

void PeerConnection::OnConnectionEstablished() {
    // The owner is told first, and then the rate parameters change to the set used for the rest of
    // the connection.
    Owner->HandlePeerConnected(this);
    SetFixedRateParameters(9, 9, 2000, 2000);
}

void PeerConnection::OnConnectionTerminated(rtnet::TerminationReason reason, const std::string& text) {
    Owner->HandlePeerDisconnected(this, reason, text);
}
