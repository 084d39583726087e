/*
 * Implements the online manager over one network interface. Tick reconnects the master server when
 * that is wanted, reads incoming data and connections, and advances the address probe; the Handle
 * methods run while that reading goes on, update state and report to the handler given to the
 * Tick. Peer links are arranged through the master server: a wanted link is queued, the own
 * address list goes out when the probe ends, and HandlePeerConnected delivers what waited for the
 * link. Opponent, WatchedHost, NegotiationPeer and Spectators hold the game roles that decide
 * where chat, game data and start and finish notices go.
 */
#include "online/net/ClientOnlineManagerTnl.h"

#include "online/net/ClientOnlineHandler.h"
#include "online/net/PlayerState.h"
#include "platform/rtnet/Clock.h"
#include "platform/rtnet/Random.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Random15.h"

using rtnet::IPAddress;

namespace {

// Number of ports after the probed address that BuildAddressList offers as guesses.
constexpr int kProbeGuesses = 5;
constexpr const char* kNewTour = "The new tour will begin. You must reconnect to watch.";
constexpr const char* kSetOver = "The set is over. You're disconnected as spectator";
constexpr const char* kOpponentName = "Opponent";
constexpr const char* kInfoSender = "INFO";

}  // namespace

// Created on the first call and kept for the program's lifetime, so every caller gets the same
// manager.
ClientOnlineManager* GetClientOnlineManager() {
    static ClientOnlineManagerTnl manager;
    return &manager;
}

ClientOnlineManagerTnl::ClientOnlineManagerTnl() : Probe(this) { Settings.Room = static_cast<uint8_t>(sys::Rand15()); }

ClientOnlineManagerTnl::~ClientOnlineManagerTnl() {
    // Cleared first, so the disconnects done by Close report to no handler.
    Handler = nullptr;
    Close();
}

void ClientOnlineManagerTnl::Tick(ClientOnlineHandler* handler) {
    if (!Interface)
        return;
    // Kept for the Handle methods, which report to it while incoming data and connections are
    // processed below.
    Handler = handler;
    ConnectMasterIfWanted();
    Interface->ProcessIncoming();
    // Checked again because handling the incoming data may have closed the interface.
    if (Interface)
        Interface->ProcessConnections();
    ProcessProbe();
    sys::SleepMs(1);
}

void ClientOnlineManagerTnl::ConnectMasterIfWanted() {
    if (!ConnectWanted)
        return;
    if (Master) {
        const auto state = Master->GetConnectionState();
        // An existing master connection is replaced only once it is Disconnected or TimedOut; in
        // any other state it is left to run.
        if (state != rtnet::EventConnection::State::Disconnected && state != rtnet::EventConnection::State::TimedOut)
            return;
    }
    Master = rtnet::RefPtr<MasterServerConnection>(new MasterServerConnection(this));
    // The local reference keeps the new connection alive through Connect even if a failure
    // callback resets Master meanwhile.
    rtnet::RefPtr<MasterServerConnection> connecting = Master;
    connecting->Connect(*Interface, MasterAddress);
}

void ClientOnlineManagerTnl::Open(uint16_t port) {
    // The earlier interface and its links are dropped first; if the new port cannot be bound,
    // Interface stays empty and Tick does nothing.
    Close();
    auto created = std::make_unique<MyNetInterface>(IPAddress::Any(port), this, nullptr);
    if (!created->IsBound())
        return;
    Interface = std::move(created);
    const IPAddress bound = Interface->GetFirstBoundAddress();
    // The mappings in KnownAddresses were learned from the old local address, so they are
    // discarded when it changes.
    if (bound != LocalAddress) {
        LocalAddress = bound;
        KnownAddresses.clear();
    }
}

void ClientOnlineManagerTnl::Close() {
    // The public address learned at login is forgotten, so BuildAddressList offers a zero address
    // until the next login.
    PublicAddress.netNum = 0;
    // Going offline disconnects through the interface, so it has to run before the interface is
    // destroyed.
    GoOffline();
    Probe.Stop();
    Interface.reset();
}

void ClientOnlineManagerTnl::Connect(const char* name, const char* password, const char* masterAddress) {
    // Only the wish and the credentials are stored here; the next Tick opens the master connection
    // through ConnectMasterIfWanted.
    ConnectWanted = true;
    Own.Name = name ? name : "";
    Password = password ? password : "";
    IPAddress::FromString(masterAddress ? masterAddress : "", MasterAddress);
    for (int i = 0; i < 4; ++i) {
        const uint32_t now = sys::TimeGetTime();
        rtnet::Random::AddEntropy(&now, sizeof(now));
    }
}

void ClientOnlineManagerTnl::GoOffline() {
    ConnectWanted = false;
    Opponent.Clear();
    NegotiationPeer.Clear();
    WatchedHost.Clear();
    PendingArrangements.clear();
    if (Master) {
        // The local reference keeps the connection valid while Disconnect runs, whatever its
        // callbacks do to Master.
        rtnet::RefPtr<MasterServerConnection> ending = Master;
        ending->Disconnect(kGoingOffline);
        Master = {};
    }
    // Each end normally removes its own entry; the copy makes the loop end even when one does not.
    const auto established = Connections;
    for (const auto& [guid, connection] : established) {
        if (connection)
            connection->Disconnect(kGoingOffline);
    }
    Connections.clear();
    Spectators.clear();
    PendingChat.clear();
    PlayerPage.clear();
}

void ClientOnlineManagerTnl::QueryPlayers(const CGuid& anchor, int32_t offset, uint32_t firstIndex, uint32_t count,
                                          uint8_t sortColumn) {
    if (Master)
        Master->QueryPlayers(anchor, offset, firstIndex, count, sortColumn);
}

void ClientOnlineManagerTnl::QueryGameRatings(const CGuid& player, uint8_t gameType) {
    if (Master)
        Master->Call<&MasterServerInterface::c2mQueryGameRatings>(player, gameType);
}

void ClientOnlineManagerTnl::QueryServerInfo(const char* address) {
    IPAddress target;
    if (Interface && address && IPAddress::FromString(address, target))
        Interface->SendInfoQuery(target);
}

ClientState ClientOnlineManagerTnl::SentState() const {
    ClientState sent = Own.State;
    // The coin count is never sent: the master server and the peers get the own state with Coins
    // zeroed.
    sent.Coins = 0;
    return sent;
}

void ClientOnlineManagerTnl::SendStateToPeers() {
    rtnet::RpcEventPtr event = PeerConnection::Build<&PeerConnection::s2cUpdateClientState>(SentState());
    for (const auto& [guid, connection] : Connections) {
        if (connection && event)
            connection->PostEvent(event);
    }
}

void ClientOnlineManagerTnl::SetState(uint8_t state, bool tellMaster) {
    // A value at or above kPlayerStateForced is applied, less kPlayerStateForced, whatever the
    // current state; a plain value cannot move the state off PlayerPlaying. So while playing,
    // PlayerReady keeps PlayerPlaying, and kPlayerStateForced + PlayerReady sets PlayerReady.
    if (state >= kPlayerStateForced)
        Own.State.State = static_cast<uint8_t>(state - kPlayerStateForced);
    else if (Own.State.State != PlayerPlaying || state == PlayerPlaying)
        Own.State.State = state;
    if (tellMaster && Master)
        Master->Call<&MasterServerInterface::c2mUpdateClientState>(SentState());
    // The peers are told on every call, the master server only when tellMaster is set.
    SendStateToPeers();
}

void ClientOnlineManagerTnl::SetPreferences(const uint8_t preferences[2]) {
    Own.State.Games = preferences[0];
    Own.State.PlayFor = preferences[1];
    if (Master)
        Master->Call<&MasterServerInterface::c2mUpdateClientState>(SentState());
    SendStateToPeers();
}

void ClientOnlineManagerTnl::StartNegotiation(const CGuid& player) {
    // A running game keeps PlayerPlaying; otherwise the own state becomes PlayerInviting.
    if (Own.State.State != PlayerPlaying)
        Own.State.State = PlayerInviting;
    NegotiationPeer = player;
    const ClientState sent = SentState();
    if (Master)
        Master->Call<&MasterServerInterface::c2mUpdateClientState>(sent);
    ClientState invited = sent;
    invited.State = PlayerInvitingYou;
    // Only the invited player sees PlayerInvitingYou; every other peer gets the state that was
    // sent to the master server.
    for (const auto& [guid, connection] : Connections) {
        if (connection)
            connection->Call<&PeerConnection::s2cUpdateClientState>(guid == player.GetGuid() ? invited : sent);
    }
}

const Peer* ClientOnlineManagerTnl::FindPlayer(const CGuid& player) const {
    // Only the last page from HandlePlayerList is searched; the pointer points into PlayerPage and
    // lasts until the next page replaces it.
    for (const Peer& entry : PlayerPage) {
        if (entry.Guid == player.GetGuid())
            return &entry;
    }
    return nullptr;
}

bool ClientOnlineManagerTnl::IsPeerConnected(const CGuid& player) const { return FindConnection(player) != nullptr; }

bool ClientOnlineManagerTnl::IsSpectator(const CGuid& player) const { return Spectators.count(player) != 0; }

bool ClientOnlineManagerTnl::IsWatching(const CGuid& player) const {
    return !WatchedHost.IsNull() && WatchedHost == player.GetGuid();
}

PeerConnection* ClientOnlineManagerTnl::FindConnection(const CGuid& player) const {
    auto found = Connections.find(player);
    return found == Connections.end() ? nullptr : found->second.Get();
}

void ClientOnlineManagerTnl::SendChat(const CGuid& to, const char* text) {
    const std::string line = text ? text : "";
    // With a link, a named recipient gets the line straight away; otherwise a link is requested
    // (never to oneself, and only with a master connection) and the line waits in PendingChat, one
    // line per player, until HandlePeerConnected sends it.
    if (!to.IsNull()) {
        if (PeerConnection* connection = FindConnection(to)) {
            connection->Call<&PeerConnection::p2pSendTextMessage>(true, line);
            return;
        }
        if (to != Own.Guid.GetGuid() && Master)
            RequestConnection(to);
        PendingChat[to] = line;
        return;
    }
    // A broadcast needs a live link and someone to hear it: a spectator, an opponent or a watched
    // host.
    if (Connections.empty() || !Connections.begin()->second)
        return;
    if (Spectators.empty() && Opponent.IsNull() && WatchedHost.IsNull())
        return;
    // One event, marked not direct, goes to every spectator, the opponent and the watched host, so
    // that each receiver may relay it in HandleUserText.
    rtnet::RpcEventPtr event = PeerConnection::Build<&PeerConnection::p2pSendTextMessage>(false, line);
    if (!event)
        return;
    for (const auto& [guid, spectator] : Spectators)
        spectator->PostEvent(event);
    if (PeerConnection* opponent = Opponent.IsNull() ? nullptr : FindConnection(Opponent))
        opponent->PostEvent(event);
    if (PeerConnection* host = WatchedHost.IsNull() ? nullptr : FindConnection(WatchedHost))
        host->PostEvent(event);
}

std::string ClientOnlineManagerTnl::OwnPlayerText(const char* before, const char* after) const {
    // For a player named N, ("Player ", " watching other game.") gives "Player N watching other
    // game."
    return before + Own.Name + after;
}

void ClientOnlineManagerTnl::Watch(const CGuid& host) {
    if (!WatchedHost.IsNull() && WatchedHost == host.GetGuid())
        return;
    // The own spectators are dismissed, as HandleSpectatorJoin rejects spectators while watching.
    StopWatching();
    DisconnectSpectators(OwnPlayerText("Player ", " goes to watch oter's game. You're disconnected as spectator"));
    // Set before the link exists, so that HandlePeerConnected sends the spectator join once the
    // requested link is up.
    WatchedHost = host;
    if (PeerConnection* connection = FindConnection(host)) {
        connection->Call<&PeerConnection::c2sConnectAsSpectator>();
        return;
    }
    if (host != Own.Guid.GetGuid() && Master)
        RequestConnection(host);
}

void ClientOnlineManagerTnl::StopWatching() {
    if (WatchedHost.IsNull())
        return;
    if (PeerConnection* connection = FindConnection(WatchedHost))
        connection->Call<&PeerConnection::c2sDisconnectAsSpectator>();
    WatchedHost.Clear();
}

void ClientOnlineManagerTnl::DeclineInvitation() {
    // With an established master, the refusal goes to the master server, and a received invitation
    // is also rejected locally at once.
    if (Own.State.State == PlayerNegotiating && Master && Master->IsEstablished()) {
        Master->Call<&MasterServerInterface::c2mRejectNegotiation>(kRejectDeclined);
        // A withdrawn own invitation waits for the master server's answer instead.
        if (InvitationReceived)
            HandleNegotiationRejected(kRejectLocal);
        return;
    }
    // Without a negotiation or a master, the state is reset and the rejection reported locally;
    // kRejectLocal passes the check in HandleNegotiationRejected in any state.
    SetState(PlayerReady, false);
    HandleNegotiationRejected(kRejectLocal);
}

bool ClientOnlineManagerTnl::IsCounterpartReachable(const CGuid& counterpart) const {
    // Computer opponents, with a non-zero GetBotLevel, need no peer link.
    return GetBotLevel(counterpart.GetGuid()) != 0 || FindConnection(counterpart) != nullptr;
}

void ClientOnlineManagerTnl::SendInvitation(const GameSettings& settings) {
    // The counterpart is whichever of PlayerA and PlayerB is not the own player.
    const CGuid counterpart = Own.Guid == settings.PlayerA.GetGuid() ? settings.PlayerB : settings.PlayerA;
    // A false InvitationReceived marks the invitation as the own one, so a later DeclineInvitation
    // waits for the master server's answer.
    InvitationReceived = false;
    NegotiationPeer.Clear();
    // Opponent is set even without a link, because HandlePeerConnected matches the new link
    // against it.
    Opponent = counterpart;
    Settings = settings;
    StopWatching();
    DisconnectSpectators(kNewTour);
    if (IsCounterpartReachable(counterpart)) {
        SetState(PlayerNegotiating, false);
        if (Master)
            Master->Call<&MasterServerInterface::c2mSendNegotiation>(counterpart, Settings);
        return;
    }
    // The invitation goes out from HandlePeerConnected once the link is up.
    if (counterpart != Own.Guid.GetGuid() && Master)
        RequestConnection(counterpart);
}

void ClientOnlineManagerTnl::FinishGame(const GameFinish& result) {
    if (Opponent.IsNull())
        return;
    // With a master connection the result goes only to the master server; without one it is
    // applied locally at once.
    if (Master) {
        Master->Call<&MasterServerInterface::c2mFinishGame>(result);
        return;
    }
    HandleGameFinished(result);
}

void ClientOnlineManagerTnl::SendGameData(const std::vector<uint8_t>& packet, int, uint32_t targets) {
    // A spectators-only send in a private game is dropped; with targets 3 in a private game the
    // opponent still gets the data, but no spectator does.
    if (targets == kTargetSpectators && Settings.Private)
        return;
    if (Connections.empty() || !Connections.begin()->second)
        return;
    PeerConnection* opponent = (targets & kTargetOpponent) && !Opponent.IsNull() ? FindConnection(Opponent) : nullptr;
    if (packet.empty())
        return;
    const bool toSpectators = !Settings.Private && (targets & kTargetSpectators);
    // The packet is split into chunks, and each chunk goes to the opponent and then to every
    // spectator except the opponent's connection.
    for (const rtnet::RpcEventPtr& chunk : PeerConnection::BuildGameDataChunks(packet)) {
        if (opponent)
            opponent->PostEvent(chunk);
        if (toSpectators)
            PostToSpectators(chunk, opponent, {});
    }
}

// Replaces the previous result; HandleSpectatorJoin replays it to newcomers and HandleGameStarted
// clears it.
void ClientOnlineManagerTnl::KeepTurnResult(const std::vector<uint8_t>& packet) { KeptTurnResult = packet; }

void ClientOnlineManagerTnl::DisconnectSpectators(const std::string& text) {
    if (Spectators.empty())
        return;
    // Every spectator gets the text as a rejection, and then none is kept.
    rtnet::RpcEventPtr event = PeerConnection::Build<&PeerConnection::s2cRejectSpectator>(text);
    if (event) {
        for (const auto& [guid, spectator] : Spectators)
            spectator->PostEvent(event);
    }
    Spectators.clear();
}

void ClientOnlineManagerTnl::PostToSpectators(const rtnet::RpcEventPtr& event, const PeerConnection* except,
                                              const std::string& exceptName) {
    for (const auto& [guid, spectator] : Spectators) {
        if (spectator.Get() == except)
            continue;
        // An empty exceptName excludes no one; otherwise spectators of that name are skipped, so a
        // relayed line does not return to its author.
        if (!exceptName.empty() && spectator->GetRemote().Name == exceptName)
            continue;
        spectator->PostEvent(event);
    }
}

void ClientOnlineManagerTnl::HandlePlayerList(uint32_t playersOnline, uint32_t firstIndex, uint32_t playersAfter,
                                              const std::vector<Peer>& page) {
    // The page is replaced, and for players with a live link, the state they report wins over the
    // master server's, as ApplyReportedState decides.
    PlayerPage = page;
    for (Peer& entry : PlayerPage) {
        if (const PeerConnection* connection = FindConnection(entry.Guid))
            ApplyReportedState(entry.State, connection->GetRemote().State.State);
    }
    if (Handler)
        Handler->OnPlayerList(playersOnline, firstIndex, playersAfter, PlayerPage);
}

void ClientOnlineManagerTnl::ApplyReportedState(ClientState& entry, uint8_t reported) const {
    // Unlike SetState, a plain report always replaces the state, while a forced one, reduced by
    // kPlayerStateForced, cannot move an entry off PlayerPlaying: a listed PlayerPlaying stays
    // under a forced PlayerReady but yields to a plain PlayerReady.
    if (reported < kPlayerStateForced) {
        entry.State = reported;
        return;
    }
    const uint8_t forced = static_cast<uint8_t>(reported - kPlayerStateForced);
    if (entry.State != PlayerPlaying || forced == PlayerPlaying)
        entry.State = forced;
}

void ClientOnlineManagerTnl::HandleGameRatings(const CGuid& player, uint8_t type, int16_t value1, int16_t value2) {
    if (Handler)
        Handler->OnGameRatings(player, type, value1, value2);
}

void ClientOnlineManagerTnl::HandleClientFilter(const ClientState& filter) {
    Filter = filter;
    if (Handler)
        Handler->OnClientState(Filter);
}

void ClientOnlineManagerTnl::HandleFile(const std::string&, const rtnet::ByteBuffer&) {}

void ClientOnlineManagerTnl::HandleServerText(const std::string& text) {
    if (Handler)
        Handler->OnServerText(text.c_str());
}

void ClientOnlineManagerTnl::HandleUserText(PeerConnection* from, bool direct, const std::string& sender,
                                            const std::string& text) {
    // A broadcast line is relayed, signed with its sender, to the spectators and the opponent, but
    // never back to its source link or to a spectator with the sender's name; a direct line is
    // only shown.
    const bool haveLinks = !Connections.empty() && Connections.begin()->second;
    if (haveLinks && !direct && (!Spectators.empty() || !Opponent.IsNull())) {
        rtnet::RpcEventPtr event =
            PeerConnection::Build<&PeerConnection::p2pSendSignedTextMessage>(false, sender, text);
        if (event) {
            PostToSpectators(event, from, sender);
            PeerConnection* opponent = Opponent.IsNull() ? nullptr : FindConnection(Opponent);
            if (opponent && opponent != from)
                opponent->PostEvent(event);
        }
    }
    if (Handler)
        Handler->OnUserText(sender.c_str(), text.c_str());
}

void ClientOnlineManagerTnl::HandleGameData(PeerConnection* from, const std::vector<uint8_t>& packet) {
    // In an own game, only the opponent's data is taken, and it is forwarded to the spectators; in
    // a spectator copy, only the watched host's data is taken; any other kind is dropped.
    if (Settings.Kind == GameSettings::kOwnGame) {
        if (Opponent.IsNull() || from != FindConnection(Opponent))
            return;
        SendGameData(packet, 0, kTargetSpectators);
    } else if (Settings.Kind == GameSettings::kSpectatorCopy) {
        if (WatchedHost.IsNull() || from != FindConnection(WatchedHost))
            return;
    } else {
        return;
    }
    if (Handler)
        Handler->OnGameData(packet);
}

void ClientOnlineManagerTnl::HandleServerInfo(const ServerInfo& info) {
    if (Handler)
        Handler->OnServerInfo(info);
}

void ClientOnlineManagerTnl::HandleAddressReply(const IPAddress& address) { ProbeAddress = address; }

void ClientOnlineManagerTnl::HandleSpectatorJoin(PeerConnection* connection) {
    // Refused while watching another game, when not playing, or in a private game, each case with
    // its own text.
    if (!WatchedHost.IsNull()) {
        connection->Call<&PeerConnection::s2cRejectSpectator>(OwnPlayerText("Player ", " watching other game."));
        return;
    }
    if (Own.State.State != PlayerPlaying) {
        connection->Call<&PeerConnection::s2cRejectSpectator>(OwnPlayerText("Player ", " doesn't play set this time."));
        return;
    }
    if (Settings.Private) {
        connection->Call<&PeerConnection::s2cRejectSpectator>(
            OwnPlayerText("Player ", " playing private game. You can not follow him."));
        return;
    }
    const Peer remote = connection->GetRemote();
    // A new link from the same player replaces the earlier entry.
    Spectators[remote.Guid] = rtnet::RefPtr<PeerConnection>(connection);
    SendSpectatorCopy(connection);
    // The newcomer's module starts from the latest turn result.
    for (const rtnet::RpcEventPtr& chunk : PeerConnection::BuildGameDataChunks(KeptTurnResult))
        connection->PostEvent(chunk);
    // Announced as an INFO line through HandleUserText with no source link, so the spectators, the
    // newcomer among them, and the opponent see it.
    HandleUserText(nullptr, false, kInfoSender, remote.Name + " entered room.");
    if (Handler)
        Handler->OnSpectatorJoined(remote.Guid);
}

std::string ClientOnlineManagerTnl::OpponentNameForSpectators() const {
    // Bot levels 1 to 3 have their own names, other non-zero levels give "Bot"; a human is named
    // from the link, or "Opponent" without one.
    switch (GetBotLevel(Opponent.GetGuid())) {
        case 0:
            break;
        case 1:
            return "Bot Beginner";
        case 2:
            return "Bot Master";
        case 3:
            return "Bot Expert";
        default:
            return "Bot";
    }
    const PeerConnection* opponent = Opponent.IsNull() ? nullptr : FindConnection(Opponent);
    return opponent ? opponent->GetRemote().Name : kOpponentName;
}

void ClientOnlineManagerTnl::SendSpectatorCopy(PeerConnection* to) {
    const int32_t kind = Settings.Kind;
    // Kind is switched only while the event is built and then restored; Message keeps the
    // opponent's name afterwards.
    Settings.Kind = GameSettings::kSpectatorCopy;
    Settings.Message = OpponentNameForSpectators();
    rtnet::RpcEventPtr event = PeerConnection::Build<&PeerConnection::s2cStartSpectatorGame>(Settings);
    Settings.Kind = kind;
    if (!event)
        return;
    // Either the one given link, or, with null, every spectator except the opponent's connection.
    if (to) {
        to->PostEvent(event);
        return;
    }
    const PeerConnection* opponent = Opponent.IsNull() ? nullptr : FindConnection(Opponent);
    PostToSpectators(event, opponent, {});
}

void ClientOnlineManagerTnl::HandleSpectatorLeave(PeerConnection* connection) {
    const Peer remote = connection->GetRemote();
    auto spectator = Spectators.find(remote.Guid);
    if (spectator == Spectators.end())
        return;
    Spectators.erase(spectator);
    HandleUserText(nullptr, false, kInfoSender, remote.Name + " left room.");
    if (Handler)
        Handler->OnSpectatorLeft(remote.Guid);
}

void ClientOnlineManagerTnl::HandlePeerState(PeerConnection* connection) {
    const Peer& remote = connection->GetRemote();
    // Only the first matching page entry is updated; players not on the page are still reported to
    // the handler.
    for (Peer& entry : PlayerPage) {
        if (entry.Guid == remote.Guid.GetGuid()) {
            ApplyReportedState(entry.State, remote.State.State);
            break;
        }
    }
    if (Handler)
        Handler->OnPeerStateChanged(remote.Guid);
}

void ClientOnlineManagerTnl::HandleSpectatorRejected(PeerConnection* connection, const std::string& text) {
    const CGuid host = connection->GetRemote().Guid;
    if (WatchedHost.IsNull() || WatchedHost != host.GetGuid())
        return;
    WatchedHost.Clear();
    if (Handler)
        Handler->OnSpectatorRejected(host, text.c_str());
}

void ClientOnlineManagerTnl::HandleLoginAccepted(const CGuid& own, const IPAddress& publicAddress,
                                                 const ClientState& state, int32_t) {
    PublicAddress = publicAddress;
    // The filter takes Games and PlayFor from the master server's record, and the own entry takes
    // rating and coins; the handler gets the filter before the login.
    Filter.Games = state.Games;
    Filter.PlayFor = state.PlayFor;
    Own.Guid = own;
    Own.State.Rating = state.Rating;
    Own.State.Coins = state.Coins;
    if (!Handler)
        return;
    Handler->OnClientState(Filter);
    Handler->OnLoggedIn(own);
}

void ClientOnlineManagerTnl::HandleNegotiation(const CGuid& sender, const GameSettings& settings) {
    // Already matched with someone else: the sender is refused as busy, and watching and the own
    // spectators end too.
    if (!Opponent.IsNull() && Opponent != sender.GetGuid()) {
        StopWatching();
        DisconnectSpectators(OwnPlayerText("Player ", " goes to watch oter's game. You're disconnected as spectator"));
        if (Master)
            Master->Call<&MasterServerInterface::c2mRejectNegotiation>(kRejectBusy);
        return;
    }
    // fresh means no negotiation and no opponent yet; known means the sender is the negotiation
    // peer or the opponent. Only these reach the handler, and only its consent stores the
    // settings.
    const bool fresh = NegotiationPeer.IsNull() && Opponent.IsNull();
    const bool known = (!NegotiationPeer.IsNull() && NegotiationPeer == sender.GetGuid()) ||
                       (!Opponent.IsNull() && Opponent == sender.GetGuid());
    if ((known || fresh) && Handler && Handler->OnInvitation(sender, settings, fresh)) {
        SetState(PlayerNegotiating, false);
        InvitationReceived = true;
        NegotiationPeer.Clear();
        Opponent = sender;
        Settings = settings;
        return;
    }
    // Every other case is answered as busy to the master server.
    if (Master)
        Master->Call<&MasterServerInterface::c2mRejectNegotiation>(kRejectBusy);
}

void ClientOnlineManagerTnl::HandleNegotiationRejected(uint32_t reason) {
    // A rejection from the master server counts only while negotiating; kRejectLocal always
    // applies.
    if (Own.State.State != PlayerNegotiating && reason != kRejectLocal)
        return;
    SetState(PlayerReady, false);
    NegotiationPeer.Clear();
    Opponent.Clear();
    if (Handler)
        Handler->OnInvitationRejected(reason);
}

bool ClientOnlineManagerTnl::AcceptsGameStart(const CGuid& opponentOrHost, const GameSettings& settings) const {
    const GUID& from = opponentOrHost.GetGuid();
    // An own game must come from the opponent or carry the own identifier; a spectator copy must
    // come from the watched host.
    if (settings.Kind == GameSettings::kOwnGame)
        return !Opponent.IsNull() && (Opponent == from || Own.Guid == from);
    if (settings.Kind == GameSettings::kSpectatorCopy)
        return !WatchedHost.IsNull() && WatchedHost == from;
    return false;
}

// Checked before anything is stored, so a stray start leaves the running game's settings alone. The
// opponent need not be on the current player page: the other side's module waits for this game.
void ClientOnlineManagerTnl::HandleGameStarted(const CGuid& opponentOrHost, const GameSettings& settings) {
    if (!AcceptsGameStart(opponentOrHost, settings))
        return;
    Settings = settings;
    const bool ownGame = Settings.Kind == GameSettings::kOwnGame;
    // An own game moves to PlayerPlaying without telling the master server, while watching moves
    // to PlayerWatching and tells it; the peers are told either way.
    SetState(ownGame ? PlayerPlaying : PlayerWatching, !ownGame);
    if (Settings.Private)
        DisconnectSpectators(OwnPlayerText("Player ", " started private game. You can not follow him."));
    if (ownGame) {
        StopWatching();
        // The opponent cannot also be a spectator; the remaining spectators get the spectator copy
        // of the settings.
        Spectators.erase(Opponent);
        SendSpectatorCopy(nullptr);
    }
    // A previous game's turn result must not be replayed to the spectators of this one.
    KeptTurnResult.clear();
    if (Handler)
        Handler->OnGameStarted(opponentOrHost, Settings);
}

void ClientOnlineManagerTnl::HandleGameFinished(const GameFinish& result) {
    if (Settings.Kind == GameSettings::kSpectatorCopy) {
        if (Handler)
            Handler->OnGameFinished(result);
        return;
    }
    // An own game without an opponent, or any other kind, is ignored, so a second finish does
    // nothing once Opponent is cleared.
    if (Settings.Kind != GameSettings::kOwnGame || Opponent.IsNull())
        return;
    Own.State.Rating = result.Rating;
    Own.State.Coins = result.Coins;
    Opponent.Clear();
    // The spectators first get the finish, and only then are they dismissed.
    rtnet::RpcEventPtr event = PeerConnection::Build<&PeerConnection::s2cFinishSpectatorGame>(result);
    if (event)
        PostToSpectators(event, nullptr, {});
    DisconnectSpectators(kSetOver);
    // Set directly, not through SetState, so neither the peers nor the master server are told
    // here.
    Own.State.State = PlayerReady;
    if (Handler)
        Handler->OnGameFinished(result);
}

void ClientOnlineManagerTnl::EndGameOnLoss(const GameFinish& result) {
    if (Opponent.IsNull())
        return;
    // During play the loss ends the game through FinishGame; after HandleMasterDisconnected has
    // cleared Master, FinishGame applies it locally through HandleGameFinished.
    if (Own.State.State == PlayerPlaying) {
        FinishGame(result);
        return;
    }
    // Only a negotiation: no game was played, so no result is reported.
    NegotiationPeer.Clear();
    Opponent.Clear();
    SetState(PlayerReady, false);
}

void ClientOnlineManagerTnl::HandleStatus(int32_t rating, int32_t coins, int32_t value3, uint32_t value4) {
    // Only the low 16 bits are kept, so 70000 becomes 4464; the handler gets the full numbers.
    Own.State.Rating = static_cast<uint16_t>(rating);
    Own.State.Coins = static_cast<uint16_t>(coins);
    if (Handler)
        Handler->OnStatus(rating, coins, value3, value4);
}

void ClientOnlineManagerTnl::HandlePeerCommand(PeerConnection*, uint32_t, const rtnet::ByteBuffer&) {}

void ClientOnlineManagerTnl::HandleMasterCommand(uint32_t, const rtnet::ByteBuffer&) {}

void ClientOnlineManagerTnl::HandleMasterConnectFailed(MasterServerConnection* connection, rtnet::TerminationReason,
                                                       const std::string& text) {
    // Master is cleared only for this connection, so a newer one survives; an empty Master lets
    // ConnectMasterIfWanted retry on the next Tick.
    if (Master.Get() == connection)
        Master = {};
    if (Handler)
        Handler->OnMasterConnectFailed(text.c_str());
}

void ClientOnlineManagerTnl::HandleMasterDisconnected(MasterServerConnection* connection, rtnet::TerminationReason,
                                                      const std::string& text) {
    if (Master.Get() == connection)
        Master = {};
    if (Handler)
        Handler->OnMasterDisconnected(text.c_str());
    // Losing the master server ends a running game as disconnected, or drops a negotiation.
    EndGameOnLoss(GameFinish{false, EndDisconnected, 0, 0});
}

void ClientOnlineManagerTnl::HandleMasterConnected() {
    if (Handler)
        Handler->OnMasterConnected();
}

void ClientOnlineManagerTnl::RequestConnection(const CGuid& player) {
    // Queued until the address probe ends, when the own address list is known.
    PendingArrangements.push_back({player, false, {}});
    StartProbe();
}

void ClientOnlineManagerTnl::AcceptConnection(const CGuid& requester, const std::vector<IPAddress>& addresses) {
    PendingArrangements.push_back({requester, true, addresses});
    StartProbe();
}

void ClientOnlineManagerTnl::StartProbe() {
    // A running probe is joined, and its end sends this request too; a fresh probe first forgets
    // any earlier reply.
    if (Probe.IsRunning())
        return;
    ProbeAddress = IPAddress();
    Probe.Start(MasterAddress);
}

void ClientOnlineManagerTnl::ProcessProbe() {
    if (!Probe.IsRunning())
        return;
    Probe.Process();
    // The probe ends when a reply has arrived or after AddressProbe::kTimeoutMs; until then the
    // requests stay queued.
    if (ProbeAddress.netNum == 0 && !Probe.HasTimedOut())
        return;
    Probe.Stop();
    std::vector<IPAddress> own;
    BuildAddressList(own);
    // Moved out before sending, so requests queued while sending start a new list; the clear
    // leaves the moved-from vector in a known empty state.
    const std::vector<PendingArrangement> ready = std::move(PendingArrangements);
    PendingArrangements.clear();
    for (const PendingArrangement& pending : ready) {
        // Without a master connection, the remaining requests are dropped.
        if (!Master)
            return;
        if (pending.Accept)
            Master->AcceptArrangedConnection(pending.Player, pending.Addresses, own);
        else
            Master->RequestArrangedConnection(pending.Player, own);
    }
}

void ClientOnlineManagerTnl::BuildAddressList(std::vector<IPAddress>& list) const {
    // The order is the bound local address, the public address from login, then guesses: a probed
    // port 5000 adds ports 5001 to 5005, but not 5000 itself.
    if (Interface)
        list.push_back(Interface->GetFirstBoundAddress());
    list.push_back(PublicAddress);
    if (ProbeAddress.netNum == 0)
        return;
    IPAddress guess = ProbeAddress;
    for (int i = 0; i < kProbeGuesses; ++i) {
        ++guess.port;
        list.push_back(guess);
    }
}

std::vector<IPAddress> ClientOnlineManagerTnl::BuildCandidateList(const std::vector<IPAddress>& addresses) const {
    std::vector<IPAddress> candidates;
    // If the second offered address, the public one in BuildAddressList's order, is in
    // KnownAddresses, the remote address recorded for it is tried first.
    if (addresses.size() > 1) {
        auto known = KnownAddresses.find(addresses[1]);
        if (known != KnownAddresses.end())
            candidates.push_back(known->second);
    }
    candidates.insert(candidates.end(), addresses.begin(), addresses.end());
    return candidates;
}

void ClientOnlineManagerTnl::HandlePeerConnectFailed(PeerConnection* connection, rtnet::TerminationReason,
                                                     const std::string& text) {
    ForgetUnreachablePeer(connection->GetExpected(), text);
}

void ClientOnlineManagerTnl::HandleArrangementRejected(const CGuid& player) {
    ForgetUnreachablePeer(player, kPeerUnreachable);
}

// The join, the held-back invitation and the kept chat line for a player that cannot be reached are
// dropped, and the controller is told, so that it can take down what waits for that player.
void ClientOnlineManagerTnl::ForgetUnreachablePeer(const CGuid& player, const std::string& text) {
    if (!WatchedHost.IsNull() && WatchedHost == player.GetGuid())
        WatchedHost.Clear();
    if (!Opponent.IsNull() && Opponent == player.GetGuid())
        Opponent.Clear();
    PendingChat.erase(player);
    if (Handler)
        Handler->OnPeerConnectFailed(player, text.c_str());
}

void ClientOnlineManagerTnl::HandlePeerDisconnected(PeerConnection* connection, rtnet::TerminationReason,
                                                    const std::string& text) {
    // Holds the connection while the maps that may own it are erased.
    rtnet::RefPtr<PeerConnection> keep(connection);
    const CGuid player = connection->GetRemote().Guid;
    if (WatchedHost == player.GetGuid())
        WatchedHost.Clear();
    auto entry = Connections.find(player);
    // Only this exact connection is erased, so a newer link of the same player stays.
    if (entry != Connections.end() && entry->second.Get() == connection)
        Connections.erase(entry);
    // Losing the opponent ends the game or the negotiation after the link has left Connections.
    if (!Opponent.IsNull() && Opponent == player.GetGuid())
        EndGameOnLoss(GameFinish{true, EndDisconnected, 0, 0});
    auto spectator = Spectators.find(player);
    if (spectator != Spectators.end() && spectator->second.Get() == connection)
        Spectators.erase(spectator);
    if (Handler)
        Handler->OnPeerDisconnected(player, text.c_str());
}

void ClientOnlineManagerTnl::HandlePeerConnected(PeerConnection* connection) {
    const CGuid player = connection->GetRemote().Guid;
    // Maps the address the peer announced to the one it was actually reached on, for
    // BuildCandidateList.
    KnownAddresses[connection->GetAnnouncedAddress()] = connection->GetRemoteAddress();
    Connections[player] = rtnet::RefPtr<PeerConnection>(connection);
    auto pending = PendingChat.find(player);
    // What waited for this link now goes out: the kept chat line, the own state, the spectator
    // join and the held-back invitation.
    if (pending != PendingChat.end()) {
        connection->Call<&PeerConnection::p2pSendTextMessage>(true, pending->second);
        PendingChat.erase(pending);
    }
    connection->Call<&PeerConnection::s2cUpdateClientState>(SentState());
    if (!WatchedHost.IsNull() && WatchedHost == player.GetGuid())
        connection->Call<&PeerConnection::c2sConnectAsSpectator>();
    if (!Opponent.IsNull() && Opponent == player.GetGuid()) {
        SetState(PlayerNegotiating, false);
        if (Master)
            Master->Call<&MasterServerInterface::c2mSendNegotiation>(Opponent, Settings);
    }
    if (Handler)
        Handler->OnPeerConnected(player);
}
