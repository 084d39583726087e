/*
 * Builds the master-server procedure table and gives every procedure an empty default body. The
 * table binds each member function to its name and to the direction it may travel. A connection
 * subclass overrides only the procedures its side receives, and every procedure it leaves alone
 * keeps a body that does nothing. MasterServerConnection overrides every m2c procedure and
 * p2pSendCommand, and no c2m one.
 */
#include "online/net/MasterServerInterface.h"

using rtnet::Rpc;
using rtnet::RpcDirection;

// Returns the same table on every call: the function-local static is built on the first call and
// lives until the program ends.
const rtnet::RpcTable& MasterServerInterface::Procedures() {
    using M = MasterServerInterface;
    // Local names for the two directions keep the 26 entries below short: c2m marks calls the
    // client sends to the master, and m2c marks calls the master sends to the client.
    constexpr RpcDirection c2m = RpcDirection::ToServer;
    constexpr RpcDirection m2c = RpcDirection::ToClient;
    // p2pSendCommand is the only entry marked Any, so it alone may travel either way.
    // PeerConnection's own table also lists a p2pSendCommand, marked Any like every entry there.
    static const rtnet::RpcTable table(
        "MasterServerInterface",
        {
            Rpc<&M::c2mQueryPlayers>("c2mQueryPlayers", c2m),
            Rpc<&M::m2cQueryPlayersResponse>("m2cQueryPlayersResponse", m2c),
            Rpc<&M::c2mRequestArrangedConnection>("c2mRequestArrangedConnection", c2m),
            Rpc<&M::m2cClientRequestedArrangedConnection>("m2cClientRequestedArrangedConnection", m2c),
            Rpc<&M::c2mAcceptArrangedConnection>("c2mAcceptArrangedConnection", c2m),
            Rpc<&M::c2mRejectArrangedConnection>("c2mRejectArrangedConnection", c2m),
            Rpc<&M::c2mQueryGameRatings>("c2mQueryGameRatings", c2m),
            Rpc<&M::m2cGameRatingsResponse>("m2cGameRatingsResponse", m2c),
            Rpc<&M::m2cArrangedConnectionAccepted>("m2cArrangedConnectionAccepted", m2c),
            Rpc<&M::m2cArrangedConnectionRejected>("m2cArrangedConnectionRejected", m2c),
            Rpc<&M::c2mUpdateClientState>("c2mUpdateClientState", c2m),
            Rpc<&M::m2cSetClientFilter>("m2cSetClientFilter", m2c),
            Rpc<&M::m2cSendFile>("m2cSendFile", m2c),
            Rpc<&M::m2cSendTextMessage>("m2cSendTextMessage", m2c),
            Rpc<&M::c2mSendTextMessageToAll>("c2mSendTextMessageToAll", c2m),
            Rpc<&M::m2cSendTextMessageFromUser>("m2cSendTextMessageFromUser", m2c),
            Rpc<&M::c2mSendNegotiation>("c2mSendNegotiation", c2m),
            Rpc<&M::c2mRejectNegotiation>("c2mRejectNegotiation", c2m),
            Rpc<&M::c2mFinishGame>("c2mFinishGame", c2m),
            Rpc<&M::p2pSendCommand>("p2pSendCommand", RpcDirection::Any),
            Rpc<&M::m2cLoginAccepted>("m2cLoginAccepted", m2c),
            Rpc<&M::m2cNegotiationSent>("m2cNegotiationSent", m2c),
            Rpc<&M::m2cNegotiationRejected>("m2cNegotiationRejected", m2c),
            Rpc<&M::m2cGameStarted>("m2cGameStarted", m2c),
            Rpc<&M::m2cGameFinished>("m2cGameFinished", m2c),
            Rpc<&M::m2cSetStatus>("m2cSetStatus", m2c),
        });
    // Callers get a reference to the static, so every connection of this class shares one table.
    return table;
}

// A side overrides the bodies of what it receives; the others stay empty.
void MasterServerInterface::c2mQueryPlayers(uint32_t, const CGuid&, int32_t, uint32_t, uint32_t, uint8_t, uint8_t,
                                            uint8_t) {}
// MasterServerConnection overrides this with the same parameters. Any other subclass that receives
// it without an override runs this no-op.
void MasterServerInterface::m2cQueryPlayersResponse(uint32_t, uint32_t, uint32_t, uint32_t, bool,
                                                    const std::vector<Peer>&) {}
// Sending-side procedures such as this c2m one keep the empty body in the client too, because
// MasterServerConnection declares no override for any of them.
void MasterServerInterface::c2mRequestArrangedConnection(const CGuid&, const AddressList&, const rtnet::ByteBuffer&) {}
// Overridden by MasterServerConnection to hear another player's request. The byte buffer is the
// arranged connection's data, whose size MasterServerConnection::kArrangedDataBytes gives.
void MasterServerInterface::m2cClientRequestedArrangedConnection(const CGuid&, const AddressList&,
                                                                 const rtnet::ByteBuffer&) {}
void MasterServerInterface::c2mAcceptArrangedConnection(const CGuid&, const AddressList&, const rtnet::ByteBuffer&) {}
void MasterServerInterface::c2mRejectArrangedConnection(const CGuid&, const rtnet::ByteBuffer&) {}
void MasterServerInterface::c2mQueryGameRatings(const CGuid&, uint8_t) {}
void MasterServerInterface::m2cGameRatingsResponse(const CGuid&, uint8_t, int16_t, int16_t) {}
// The acceptor's answer carries the same triple of player, address list and data as the request.
// The rejection below carries no addresses.
void MasterServerInterface::m2cArrangedConnectionAccepted(const CGuid&, const AddressList&, const rtnet::ByteBuffer&) {}
void MasterServerInterface::m2cArrangedConnectionRejected(const CGuid&, const rtnet::ByteBuffer&) {}
void MasterServerInterface::c2mUpdateClientState(const ClientState&) {}
void MasterServerInterface::m2cSetClientFilter(const ClientState&) {}
void MasterServerInterface::m2cSendFile(const std::string&, const rtnet::ByteBuffer&) {}
void MasterServerInterface::m2cSendTextMessage(const std::string&) {}
void MasterServerInterface::c2mSendTextMessageToAll(const std::string&) {}
void MasterServerInterface::m2cSendTextMessageFromUser(const std::string&, const std::string&) {}
void MasterServerInterface::c2mSendNegotiation(const CGuid&, const GameSettings&) {}
void MasterServerInterface::c2mRejectNegotiation(uint32_t) {}
void MasterServerInterface::c2mFinishGame(const GameFinish&) {}
// Since the table marks this Any, either end may send it. The client overrides this body, while
// the c2m members around it stay empty there.
void MasterServerInterface::p2pSendCommand(uint32_t, const rtnet::ByteBuffer&) {}
void MasterServerInterface::m2cLoginAccepted(const CGuid&, const rtnet::IPAddress&, const ClientState&, int32_t) {}
void MasterServerInterface::m2cNegotiationSent(const CGuid&, const GameSettings&) {}
void MasterServerInterface::m2cNegotiationRejected(uint32_t) {}
void MasterServerInterface::m2cGameStarted(const CGuid&, const GameSettings&) {}
void MasterServerInterface::m2cGameFinished(const GameFinish&) {}
// A procedure added to the interface needs a virtual declaration in the header, an entry in the
// table above and a default body like these.
void MasterServerInterface::m2cSetStatus(int32_t, int32_t, int32_t, uint32_t) {}
