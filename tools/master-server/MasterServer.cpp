#include "tools/master-server/MasterServer.h"

#include "online/net/ClientOnlineManagerTnl.h"
#include "platform/rtnet/Random.h"

#include <algorithm>

namespace {

constexpr uint16_t kStartRating = 1000;
constexpr uint16_t kStartCoins = 500;
constexpr uint16_t kRatingStep = 10;
constexpr uint8_t kAllGames = 1 | 2 | 4;
constexpr uint8_t kAllPlayFor = 1 | 2 | 4;
constexpr int kMaxPlayers = 255;
constexpr uint32_t kReasonBusy = 1;

const char* const kBotNames[] = {"Bot Beginner", "Bot Master", "Bot Expert"};

CGuid BotGuid(uint8_t level) {
    GUID raw{};
    raw.Data4[0] = level;
    return CGuid(raw);
}

std::vector<Peer> Bots() {
    std::vector<Peer> bots;
    for (uint8_t level = 1; level <= 3; ++level) {
        Peer bot;
        bot.Name = kBotNames[level - 1];
        bot.Guid = BotGuid(level);
        bot.State = {kAllGames, kAllPlayFor, 0, kStartRating, 0};
        bots.push_back(bot);
    }
    return bots;
}

bool SameOffer(const GameSettings& a, const GameSettings& b) {
    return a.Type == b.Type && a.Coins == b.Coins && a.Points == b.Points && a.Points2 == b.Points2 &&
           a.Private == b.Private && a.Room == b.Room && a.FirstShot == b.FirstShot.GetGuid() &&
           a.ShotTime == b.ShotTime;
}

}  // namespace

MasterServer::MasterServer(const Options& options) : Settings(options) {
    Published.ServerName = options.Name;
    Published.Description = "PellowVuva master server";
    Published.MaxPlayers = kMaxPlayers;
    Published.ReqPassword = !options.Password.empty();
    Interface = std::make_unique<MyNetInterface>(rtnet::IPAddress::Any(options.Port), nullptr, &Published);
    Interface->AllowConnections("MasterServerConnection", [this] {
        return rtnet::EventConnectionPtr(new MasterClientConnection(this));
    });
}

void MasterServer::Tick() {
    Interface->ProcessIncoming();
    Interface->ProcessConnections();
}

bool MasterServer::CheckLogin(const std::string& version, const std::string& name, const std::string& password,
                              std::string& refusal) const {
    if (version != ClientOnlineManagerTnl::kVersion) {
        refusal = "Wrong version.";
        return false;
    }
    if (name.empty()) {
        refusal = "Name required.";
        return false;
    }
    if (!Settings.Password.empty() && password != Settings.Password) {
        refusal = "Wrong password.";
        return false;
    }
    auto known = Names.find(name);
    if (known != Names.end() && Accounts.at(known->second).Connection) {
        refusal = "Player already logged in.";
        return false;
    }
    return true;
}

void MasterServer::Login(MasterClientConnection* connection) {
    auto known = Names.find(connection->GetPlayerName());
    if (known == Names.end()) {
        Account account;
        account.Player.Name = connection->GetPlayerName();
        account.Player.Guid.Generate();
        account.Player.State = {0, 0, 0, kStartRating, kStartCoins};
        known = Names.emplace(account.Player.Name, account.Player.Guid).first;
        Accounts.emplace(account.Player.Guid, account);
    }
    Account& account = Accounts.at(known->second);
    account.Connection = connection;
    connection->SetPlayer(account.Player.Guid);
    OnlineOrder.push_back(account.Player.Guid);
    UpdatePublishedCount();
    const ClientState& state = account.Player.State;
    const ClientState allowed{kAllGames, kAllPlayFor, 0, state.Rating, state.Coins};
    connection->Call<&MasterServerInterface::m2cLoginAccepted>(account.Player.Guid, connection->GetRemoteAddress(),
                                                               allowed, 0);
    connection->Call<&MasterServerInterface::m2cSetStatus>(int32_t{state.Rating}, int32_t{state.Coins}, 0, 0u);
    connection->Call<&MasterServerInterface::m2cSendTextMessage>("Welcome to " + Settings.Name + ".");
}

void MasterServer::Logout(MasterClientConnection* connection) {
    Account* account = FindAccount(connection->GetPlayer());
    if (!account || account->Connection.Get() != connection)
        return;
    account->Connection = {};
    account->OfferedTo.Clear();
    ClearOffersWith(account->Player.Guid);
    std::erase_if(OnlineOrder, [&](const CGuid& guid) { return guid == account->Player.Guid.GetGuid(); });
    UpdatePublishedCount();
}

void MasterServer::UpdatePublishedCount() {
    Published.PlayersCount = static_cast<int>(OnlineOrder.size());
}

MasterServer::Account* MasterServer::FindAccount(const CGuid& player) {
    auto found = Accounts.find(player);
    return found == Accounts.end() ? nullptr : &found->second;
}

MasterServer::Account* MasterServer::FindOnline(const CGuid& player) {
    Account* account = FindAccount(player);
    return account && account->Connection ? account : nullptr;
}

std::vector<Peer> MasterServer::ListPlayers() const {
    std::vector<Peer> players = Bots();
    for (const CGuid& guid : OnlineOrder)
        players.push_back(Accounts.at(guid).Player);
    return players;
}

void MasterServer::QueryPlayers(MasterClientConnection* from, uint32_t request, const CGuid& anchor, int32_t offset,
                                uint32_t firstIndex, uint32_t count) {
    const std::vector<Peer> players = ListPlayers();
    int64_t start = firstIndex;
    if (!anchor.IsNull()) {
        auto found = std::find_if(players.begin(), players.end(),
                                  [&](const Peer& peer) { return peer.Guid == anchor.GetGuid(); });
        if (found != players.end())
            start = (found - players.begin()) + int64_t{offset};
    }
    start = std::clamp<int64_t>(start, 0, players.empty() ? 0 : static_cast<int64_t>(players.size()) - 1);
    SendPage(from, request, players, static_cast<uint32_t>(start), count);
}

void MasterServer::SendPage(MasterClientConnection* to, uint32_t request, const std::vector<Peer>& players,
                            uint32_t first, uint32_t count) {
    const uint32_t end = static_cast<uint32_t>(std::min<size_t>(players.size(), size_t{first} + count));
    const uint32_t total = static_cast<uint32_t>(players.size());
    const uint32_t part = std::max<uint32_t>(1, std::min<uint32_t>(Settings.PagePart, 255));
    uint32_t index = first;
    do {
        const uint32_t partEnd = std::min(end, index + part);
        const std::vector<Peer> chunk(players.begin() + index, players.begin() + partEnd);
        to->Call<&MasterServerInterface::m2cQueryPlayersResponse>(request, total, first, total - end,
                                                                  partEnd == end, chunk);
        index = partEnd;
    } while (index < end);
}

void MasterServer::RequestArrangedConnection(MasterClientConnection* from, const CGuid& player,
                                             const MasterServerInterface::AddressList& addresses,
                                             const rtnet::ByteBuffer& data) {
    Account* target = FindOnline(player);
    if (!target || player == from->GetPlayer().GetGuid()) {
        from->Call<&MasterServerInterface::m2cArrangedConnectionRejected>(player, data);
        return;
    }
    target->Connection->Call<&MasterServerInterface::m2cClientRequestedArrangedConnection>(from->GetPlayer(),
                                                                                           addresses, data);
}

void MasterServer::AcceptArrangedConnection(MasterClientConnection* from, const CGuid& requester,
                                            const MasterServerInterface::AddressList& addresses,
                                            const rtnet::ByteBuffer& data) {
    if (Account* target = FindOnline(requester))
        target->Connection->Call<&MasterServerInterface::m2cArrangedConnectionAccepted>(from->GetPlayer(), addresses,
                                                                                        data);
}

void MasterServer::RejectArrangedConnection(MasterClientConnection* from, const CGuid& requester,
                                            const rtnet::ByteBuffer& data) {
    if (Account* target = FindOnline(requester))
        target->Connection->Call<&MasterServerInterface::m2cArrangedConnectionRejected>(from->GetPlayer(), data);
}

void MasterServer::QueryGameRatings(MasterClientConnection* from, const CGuid& player, uint8_t type) {
    const Account* account = FindAccount(player);
    const int16_t rating = static_cast<int16_t>(account ? account->Player.State.Rating : kStartRating);
    const int16_t wins = static_cast<int16_t>(account ? account->Wins : 0);
    from->Call<&MasterServerInterface::m2cGameRatingsResponse>(player, type, rating, wins);
}

void MasterServer::UpdateClientState(MasterClientConnection* from, const ClientState& state) {
    Account* account = FindAccount(from->GetPlayer());
    if (!account)
        return;
    account->Player.State.Games = state.Games;
    account->Player.State.PlayFor = state.PlayFor;
    account->Player.State.State = state.State;
}

void MasterServer::SendTextToAll(MasterClientConnection* from, const std::string& text) {
    rtnet::RpcEventPtr event =
        MasterServerInterface::Build<&MasterServerInterface::m2cSendTextMessageFromUser>(from->GetPlayerName(), text);
    if (!event)
        return;
    for (const CGuid& guid : OnlineOrder)
        Accounts.at(guid).Connection->PostEvent(event);
}

void MasterServer::Negotiate(MasterClientConnection* from, const CGuid& counterpart, const GameSettings& settings) {
    Account* sender = FindAccount(from->GetPlayer());
    if (!sender)
        return;
    if (GetBotLevel(counterpart.GetGuid()) != 0) {
        StartGame(*sender, counterpart, settings);
        return;
    }
    Account* other = FindOnline(counterpart);
    if (!other || other == sender) {
        from->Call<&MasterServerInterface::m2cNegotiationRejected>(kReasonBusy);
        return;
    }
    if (other->OfferedTo == sender->Player.Guid.GetGuid() && SameOffer(other->Offer, settings)) {
        StartGame(*other, sender->Player.Guid, other->Offer);
        return;
    }
    sender->OfferedTo = counterpart;
    sender->Offer = settings;
    other->Connection->Call<&MasterServerInterface::m2cNegotiationSent>(sender->Player.Guid, settings);
}

void MasterServer::StartGame(Account& inviter, const CGuid& invited, GameSettings settings) {
    settings.Kind = GameSettings::kOwnGame;
    settings.Game.Generate();
    settings.PlayerA = inviter.Player.Guid;
    settings.PlayerB = invited;
    for (uint32_t& value : settings.RackSequence)
        value = rtnet::Random::GetUInt32();
    if (settings.FirstShot != settings.PlayerA.GetGuid() && settings.FirstShot != settings.PlayerB.GetGuid())
        settings.FirstShot = (rtnet::Random::GetUInt32() & 1) ? settings.PlayerB : settings.PlayerA;
    ClearOffersWith(inviter.Player.Guid);
    ClearOffersWith(invited);
    inviter.Opponent = invited;
    inviter.Game = settings;
    inviter.Connection->Call<&MasterServerInterface::m2cGameStarted>(invited, settings);
    Account* other = FindOnline(invited);
    if (!other)
        return;
    other->Opponent = inviter.Player.Guid;
    other->Game = settings;
    other->Connection->Call<&MasterServerInterface::m2cGameStarted>(inviter.Player.Guid, settings);
}

void MasterServer::ClearOffersWith(const CGuid& player) {
    for (auto& [guid, account] : Accounts) {
        if (account.OfferedTo == player.GetGuid() || guid == player.GetGuid())
            account.OfferedTo.Clear();
    }
}

void MasterServer::RejectNegotiation(MasterClientConnection* from, uint32_t reason) {
    const CGuid sender = from->GetPlayer();
    rtnet::RpcEventPtr event = MasterServerInterface::Build<&MasterServerInterface::m2cNegotiationRejected>(reason);
    for (auto& [guid, account] : Accounts) {
        const bool involved = account.OfferedTo == sender.GetGuid() ||
                              (guid == Accounts.at(sender).OfferedTo.GetGuid() && !guid.IsNull());
        if (involved && account.Connection && guid != sender.GetGuid())
            account.Connection->PostEvent(event);
    }
    ClearOffersWith(sender);
}

void MasterServer::FinishGame(MasterClientConnection* from, const GameFinish& result) {
    Account* account = FindAccount(from->GetPlayer());
    if (!account)
        return;
    ClientState& state = account->Player.State;
    if (!account->Opponent.IsNull()) {
        const uint16_t stake = account->Game.Coins;
        if (result.Won) {
            state.Rating = static_cast<uint16_t>(state.Rating + kRatingStep);
            state.Coins = static_cast<uint16_t>(state.Coins + stake);
            ++account->Wins;
        } else {
            state.Rating = static_cast<uint16_t>(state.Rating > kRatingStep ? state.Rating - kRatingStep : 0);
            state.Coins = static_cast<uint16_t>(state.Coins > stake ? state.Coins - stake : 0);
        }
        account->Opponent.Clear();
    }
    GameFinish answer = result;
    answer.Coins = state.Coins;
    answer.Rating = state.Rating;
    from->Call<&MasterServerInterface::m2cGameFinished>(answer);
}
