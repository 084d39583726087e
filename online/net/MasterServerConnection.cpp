/*
 * Links the client to the master server: requests go out as RPC calls on MasterServerInterface,
 * and most incoming calls are passed straight to the owning ClientOnlineManagerTnl. Player queries
 * are numbered, so a reply can arrive in parts that are gathered until the last one, while replies
 * to older queries are dropped. An arranged peer link is built from one block of random bytes. The
 * accepting side draws the block, sends it through the master and starts its own side at once. The
 * requesting side starts when the block reaches it through m2cArrangedConnectionAccepted.
 */
#include "online/net/MasterServerConnection.h"

#include "online/net/ClientOnlineManagerTnl.h"
#include "online/net/PeerConnection.h"
#include "platform/rtnet/Random.h"

#include <algorithm>

namespace {

// Plain data of our requests; no side reads it.
const char kRequestData[] = "Hello World!";
constexpr uint32_t kConnectRequestEnd = 0xFFFFFFFF;

}  // namespace

MasterServerConnection::MasterServerConnection(ClientOnlineManagerTnl* owner) : Owner(owner) {
    SetFixedRateParameters(48, 48, 5000, 5000);
    SetPingTimeouts(10000, 12);
}

void MasterServerConnection::QueryPlayers(const CGuid& anchor, int32_t offset, uint32_t firstIndex, uint32_t count,
                                          uint8_t sortColumn) {
    // A new number makes replies still in flight for the previous query fail the check in
    // m2cQueryPlayersResponse. Clearing the parts keeps an abandoned page from mixing into the new
    // one.
    ++RequestNumber;
    PageParts.clear();
    const ClientState& own = Owner->GetOwnPlayer().State;
    // The own player's wanted games and play-for bits go along as the filter for the list.
    Call<&MasterServerInterface::c2mQueryPlayers>(RequestNumber, anchor, offset, firstIndex, count, own.Games,
                                                  own.PlayFor, sortColumn);
}

void MasterServerConnection::RequestArrangedConnection(const CGuid& player, const AddressList& ownAddresses) {
    rtnet::ByteBuffer data;
    // sizeof counts the terminating null, so that byte is sent too.
    data.bytes.assign(kRequestData, kRequestData + sizeof(kRequestData));
    Call<&MasterServerInterface::c2mRequestArrangedConnection>(player, ownAddresses, data);
}

void MasterServerConnection::AcceptArrangedConnection(const CGuid& requester, const AddressList& requesterAddresses,
                                                      const AddressList& ownAddresses) {
    rtnet::ByteBuffer data;
    data.bytes.resize(kArrangedDataBytes);
    // This block is the only source of both nonces and the secret, for this side and, through the
    // accept call, for the requester.
    rtnet::Random::GetBytes(data.bytes.data(), data.bytes.size());
    Call<&MasterServerInterface::c2mAcceptArrangedConnection>(requester, ownAddresses, data);
    // The acceptor starts its side right away as the non-initiator. The requester starts as the
    // initiator once the same bytes reach it.
    StartPeerConnection(requester, requesterAddresses, data.bytes.data(), data.bytes.size(), false);
}

void MasterServerConnection::StartPeerConnection(const CGuid& player, const AddressList& addresses, const uint8_t* data,
                                                 size_t size, bool isInitiator) {
    rtnet::NetInterface* netInterface = Owner->GetInterface();
    // Without an open interface there is nothing to punch through, so the link is not started.
    if (!netInterface)
        return;
    // In the order BuildAddressList uses, the second entry is the public address. With one entry
    // or none, an empty address is used.
    const rtnet::IPAddress announced = addresses.size() > 1 ? addresses[1] : rtnet::IPAddress();
    rtnet::ArrangedNonce first{};
    rtnet::ArrangedNonce second{};
    rtnet::ArrangedSecret secret{};
    // Fixed layout: bytes 0 to 7 are the first nonce, 8 to 15 the second, and the rest is the
    // secret. For example, 48 bytes with a 32-byte secret fill it from bytes 16 to 47; bytes
    // beyond the secret's size are ignored.
    std::copy(data, data + 8, first.begin());
    std::copy(data + 8, data + 16, second.begin());
    std::copy(data + 16, data + 16 + std::min<size_t>(size - 16, secret.size()), secret.begin());
    rtnet::RefPtr<PeerConnection> peer(new PeerConnection(Owner, announced, player));
    // Candidates put the address the player's last connection came from ahead of the addresses it
    // announced.
    peer->ConnectArranged(*netInterface, Owner->BuildCandidateList(addresses), first, second, secret, isInitiator);
}

void MasterServerConnection::m2cQueryPlayersResponse(uint32_t request, uint32_t playersOnline, uint32_t firstIndex,
                                                     uint32_t playersAfter, bool complete,
                                                     const std::vector<Peer>& players) {
    if (request != RequestNumber)
        return;
    // Parts are appended in arrival order. The list is left in place until the next query clears
    // it.
    PageParts.insert(PageParts.end(), players.begin(), players.end());
    if (complete)
        Owner->HandlePlayerList(playersOnline, firstIndex, playersAfter, PageParts);
}

void MasterServerConnection::m2cClientRequestedArrangedConnection(const CGuid& requester, const AddressList& addresses,
                                                                  const rtnet::ByteBuffer&) {
    // The owner may hold this until its address probe is over before accepting.
    Owner->AcceptConnection(requester, addresses);
}

void MasterServerConnection::m2cGameRatingsResponse(const CGuid& player, uint8_t type, int16_t value1, int16_t value2) {
    Owner->HandleGameRatings(player, type, value1, value2);
}

void MasterServerConnection::m2cArrangedConnectionAccepted(const CGuid& acceptor, const AddressList& addresses,
                                                           const rtnet::ByteBuffer& data) {
    // Too short a block cannot fill the fixed nonce and secret offsets, so the acceptance is
    // ignored.
    if (data.bytes.size() < kArrangedDataBytes)
        return;
    StartPeerConnection(acceptor, addresses, data.bytes.data(), data.bytes.size(), true);
}

void MasterServerConnection::m2cArrangedConnectionRejected(const CGuid& player, const rtnet::ByteBuffer&) {
    Owner->HandleArrangementRejected(player);
}

void MasterServerConnection::m2cSetClientFilter(const ClientState& filter) { Owner->HandleClientFilter(filter); }

void MasterServerConnection::m2cSendFile(const std::string& name, const rtnet::ByteBuffer& data) {
    Owner->HandleFile(name, data);
}

void MasterServerConnection::m2cSendTextMessage(const std::string& text) { Owner->HandleServerText(text); }

void MasterServerConnection::m2cSendTextMessageFromUser(const std::string& sender, const std::string& text) {
    Owner->HandleUserText(nullptr, true, sender, text);
}

void MasterServerConnection::p2pSendCommand(uint32_t command, const rtnet::ByteBuffer& data) {
    Owner->HandleMasterCommand(command, data);
}

void MasterServerConnection::m2cLoginAccepted(const CGuid& own, const rtnet::IPAddress& publicAddress,
                                              const ClientState& state, int32_t value) {
    Owner->HandleLoginAccepted(own, publicAddress, state, value);
}

void MasterServerConnection::m2cNegotiationSent(const CGuid& sender, const GameSettings& settings) {
    Owner->HandleNegotiation(sender, settings);
}

void MasterServerConnection::m2cNegotiationRejected(uint32_t reason) { Owner->HandleNegotiationRejected(reason); }

void MasterServerConnection::m2cGameStarted(const CGuid& opponent, const GameSettings& settings) {
    Owner->HandleGameStarted(opponent, settings);
}

void MasterServerConnection::m2cGameFinished(const GameFinish& result) { Owner->HandleGameFinished(result); }

void MasterServerConnection::m2cSetStatus(int32_t rating, int32_t coins, int32_t value3, uint32_t value4) {
    Owner->HandleStatus(rating, coins, value3, value4);
}

void MasterServerConnection::WriteConnectRequest(rtnet::BitStream& stream) {
    // Version, name and password are written in this order, followed by the 32-bit end value.
    stream.WriteString(Owner->GetVersion());
    stream.WriteString(Owner->GetOwnPlayer().Name);
    stream.WriteString(Owner->GetPassword());
    stream.WriteInt(kConnectRequestEnd, 32);
}

void MasterServerConnection::OnConnectTerminated(rtnet::TerminationReason reason, const std::string& text) {
    Owner->HandleMasterConnectFailed(this, reason, text);
}

void MasterServerConnection::OnConnectionEstablished() { Owner->HandleMasterConnected(); }

void MasterServerConnection::OnConnectionTerminated(rtnet::TerminationReason reason, const std::string& text) {
    Owner->HandleMasterDisconnected(this, reason, text);
}
