/*
 * Routes one lobby client's link into MasterServer. The login request is parsed here and judged by
 * the server, connection and disconnection become the server's Login and Logout, and each
 * procedure the client calls is forwarded with this connection as its sender, which the server
 * uses to find the caller's account.
 */
#include "tools/master-server/MasterClientConnection.h"

#include "tools/master-server/MasterServer.h"

MasterClientConnection::MasterClientConnection(MasterServer* server) : Server(server) {
    // The link is put on a fixed rate as soon as it is made, before any traffic.
    SetFixedRateParameters(48, 48, 5000, 5000);
}

bool MasterClientConnection::ReadConnectRequest(rtnet::BitStream& stream, std::string& refusal) {
    std::string version;
    stream.ReadString(version);
    stream.ReadString(PlayerName);
    stream.ReadString(Password);
    const uint32_t end = stream.ReadInt(32);
    // The request must end with an all-ones 32-bit marker; a short or malformed stream fails
    // IsValid, and either case is refused before the server sees the name.
    if (!stream.IsValid() || end != 0xFFFFFFFF) {
        refusal = "Invalid login request.";
        return false;
    }
    return Server->CheckLogin(version, PlayerName, Password, refusal);
}

void MasterClientConnection::OnConnectionEstablished() {
    Server->Login(this);
    // Cleared only after Login, which hashes this password when it creates a new account.
    Password.clear();
}

void MasterClientConnection::OnConnectionTerminated(rtnet::TerminationReason, const std::string&) {
    Server->Logout(this);
}

void MasterClientConnection::c2mQueryPlayers(uint32_t request, const CGuid& anchor, int32_t offset, uint32_t firstIndex,
                                             uint32_t count, uint8_t, uint8_t, uint8_t) {
    // The last three bytes of the request are not passed on, so every query gets the full list.
    Server->QueryPlayers(this, request, anchor, offset, firstIndex, count);
}

void MasterClientConnection::c2mRequestArrangedConnection(const CGuid& player, const AddressList& addresses,
                                                          const rtnet::ByteBuffer& data) {
    Server->RequestArrangedConnection(this, player, addresses, data);
}

void MasterClientConnection::c2mAcceptArrangedConnection(const CGuid& requester, const AddressList& addresses,
                                                         const rtnet::ByteBuffer& data) {
    Server->AcceptArrangedConnection(this, requester, addresses, data);
}

void MasterClientConnection::c2mRejectArrangedConnection(const CGuid& requester, const rtnet::ByteBuffer& data) {
    Server->RejectArrangedConnection(this, requester, data);
}

void MasterClientConnection::c2mQueryGameRatings(const CGuid& player, uint8_t type) {
    Server->QueryGameRatings(this, player, type);
}

void MasterClientConnection::c2mUpdateClientState(const ClientState& state) { Server->UpdateClientState(this, state); }

void MasterClientConnection::c2mSendTextMessageToAll(const std::string& text) { Server->SendTextToAll(this, text); }

void MasterClientConnection::c2mSendNegotiation(const CGuid& counterpart, const GameSettings& settings) {
    Server->Negotiate(this, counterpart, settings);
}

void MasterClientConnection::c2mRejectNegotiation(uint32_t reason) { Server->RejectNegotiation(this, reason); }

void MasterClientConnection::c2mFinishGame(const GameFinish& result) { Server->FinishGame(this, result); }
