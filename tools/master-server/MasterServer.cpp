/*
 * Runs the lobby's master server in memory on top of AccountStore: accounts are found by guid,
 * names map to guids, and OnlineOrder lists logged-in players in login order. Player lists join
 * three fixed bots, the online accounts and generated guests. Invitations move through per-account
 * fields: Counterpart links two players negotiating live, while PendingTo and ThirdParties queue
 * an invitation to a busy player. StartGame turns an accepted offer into a game whose result
 * Settle and Save write back.
 */
#include "tools/master-server/MasterServer.h"

#include "online/net/ClientOnlineManagerTnl.h"
#include "online/net/PlayerState.h"
#include "platform/rtnet/Random.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

constexpr uint16_t kStartRating = 1000;
constexpr uint16_t kStartCoins = 500;
constexpr uint16_t kRatingStep = 10;
// Bits 1, 2 and 4 set, so the value is 7; bots and the login reply use it as the widest choice.
constexpr uint8_t kAllGames = 1 | 2 | 4;
constexpr uint8_t kAllPlayFor = 1 | 2 | 4;
constexpr int kMaxPlayers = 255;
constexpr uint32_t kReasonBusy = 1;
constexpr uint32_t kReasonDeclined = 2;

const char* const kBotNames[] = {"Bot Beginner", "Bot Master", "Bot Expert"};

CGuid BotGuid(uint8_t level) {
    // Every byte is zero apart from Data4[0], so the three bots keep the same distinct guids
    // across runs.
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

// A number raised or lowered by a step, kept within 0..65535.
uint16_t Moved(uint16_t value, uint16_t step, bool up) {
    // Adds in int before clamping: 65530 up by 10 gives 65535, and 5 down by 10 gives 0.
    if (up)
        return static_cast<uint16_t>(std::min(value + step, 0xFFFF));
    return static_cast<uint16_t>(value > step ? value - step : 0);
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
    std::vector<AccountStore::Record> stored;
    // On a database failure construction stops with DatabaseError set and no network interface
    // made, so Tick may only run when DatabaseError is empty.
    if (!Store.Open(options.Database, DatabaseError))
        return;
    if (!Store.LoadAll(stored)) {
        DatabaseError = "the account database \"" + options.Database + "\" cannot be read";
        return;
    }
    for (const AccountStore::Record& record : stored) {
        Account account;
        account.Stored = record;
        account.Player.Name = record.Name;
        account.Player.Guid = record.Guid;
        // Game and play-for flags start at zero until the client reports them; rating and coins
        // come from the stored row.
        account.Player.State = {0, 0, 0, record.Rating, record.Coins};
        Names.emplace(record.Name, record.Guid);
        Accounts.emplace(record.Guid, account);
    }
    // Guests have no account, so FindOnline never finds them: they appear in lists but cannot be
    // invited or sent requests. Their guids are new on each start.
    for (uint32_t number = 1; number <= options.TestPlayers; ++number) {
        Peer guest;
        guest.Name = "Guest " + std::to_string(number);
        guest.Guid.Generate();
        guest.State = {kAllGames, 1, 0, kStartRating, 0};
        Guests.push_back(guest);
    }
    Interface = std::make_unique<MyNetInterface>(rtnet::IPAddress::Any(options.Port), nullptr, &Published);
    Interface->SetPeersPerAddress(options.PeersPerAddress);
    Interface->AllowConnections("MasterServerConnection",
                                [this] { return rtnet::EventConnectionPtr(new MasterClientConnection(this)); });
}

void MasterServer::Tick() {
    Interface->ProcessIncoming();
    Interface->ProcessConnections();
}

bool MasterServer::CheckLogin(const std::string& version, const std::string& name, const std::string& password,
                              std::string& refusal) const {
    // Checks run in order: version, non-empty name, server password, then, for a known name, the
    // account password and whether it is already online.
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
    // An unknown name passes here; Login creates its account with this password.
    if (known == Names.end())
        return true;
    const Account& account = Accounts.at(known->second);
    const rtnet::Digest32 hash = AccountStore::HashPassword(password, account.Stored.PasswordSalt);
    // Hashing with the stored salt and comparing with the stored hash checks the password without
    // keeping it.
    if (!rtnet::Digest::Equal(hash.data(), account.Stored.PasswordHash.data(), hash.size())) {
        refusal = "Wrong password.";
        return false;
    }
    if (account.Connection) {
        refusal = "Player already logged in.";
        return false;
    }
    return true;
}

void MasterServer::Login(MasterClientConnection* connection) {
    auto known = Names.find(connection->GetPlayerName());
    // A first login makes and stores the account before it enters memory, so a failed insert
    // leaves no account behind and drops the link.
    if (known == Names.end()) {
        Account account;
        account.Player.Name = connection->GetPlayerName();
        account.Player.Guid.Generate();
        account.Player.State = {0, 0, 0, kStartRating, kStartCoins};
        account.Stored.Name = account.Player.Name;
        account.Stored.Guid = account.Player.Guid;
        account.Stored.Coins = kStartCoins;
        account.Stored.Rating = kStartRating;
        rtnet::Random::GetBytes(account.Stored.PasswordSalt.data(), account.Stored.PasswordSalt.size());
        account.Stored.PasswordHash =
            AccountStore::HashPassword(connection->GetPassword(), account.Stored.PasswordSalt);
        if (!Store.Insert(account.Stored)) {
            connection->Disconnect("The account cannot be stored.");
            return;
        }
        known = Names.emplace(account.Player.Name, account.Player.Guid).first;
        Accounts.emplace(account.Player.Guid, account);
    }
    Account& account = Accounts.at(known->second);
    account.Connection = connection;
    connection->SetPlayer(account.Player.Guid);
    OnlineOrder.push_back(account.Player.Guid);
    UpdatePublishedCount();
    const ClientState& state = account.Player.State;
    // The reply widens the game and play-for flags to all bits while keeping the account's rating
    // and coins.
    const ClientState allowed{kAllGames, kAllPlayFor, 0, state.Rating, state.Coins};
    connection->Call<&MasterServerInterface::m2cLoginAccepted>(account.Player.Guid, connection->GetRemoteAddress(),
                                                               allowed, 0);
    connection->Call<&MasterServerInterface::m2cSetStatus>(int32_t{state.Rating}, int32_t{state.Coins}, 0, 0u);
    connection->Call<&MasterServerInterface::m2cSendTextMessage>("Welcome to " + Settings.Name + ".");
}

void MasterServer::Logout(MasterClientConnection* connection) {
    Account* account = FindAccount(connection->GetPlayer());
    // Only the connection the account currently holds may log it out; a stale connection, or one
    // that never got an account, returns here.
    if (!account || account->Connection.Get() != connection)
        return;
    // A game left running is lost for the one who left and won, as a disconnect, for the opponent.
    Account* opponent = FindOnline(account->Opponent);
    // Settle returns false when no game was running, and then nothing is saved or sent. The
    // opponent counts only while its Opponent points back at this player, and both results go to
    // the database in one transaction.
    if (Settle(*account, false)) {
        std::vector<const Account*> settled{account};
        if (opponent && opponent->Opponent == account->Player.Guid.GetGuid() && Settle(*opponent, true)) {
            settled.push_back(opponent);
            const ClientState& numbers = opponent->Player.State;
            opponent->Connection->Call<&MasterServerInterface::m2cGameFinished>(
                GameFinish{true, EndDisconnected, numbers.Coins, numbers.Rating});
        }
        Save(settled);
    }
    account->Connection = {};
    // Everyone negotiating with or waiting on this player is released without a message.
    EndNegotiations(*account);
    std::erase_if(OnlineOrder, [&](const CGuid& guid) { return guid == account->Player.Guid.GetGuid(); });
    UpdatePublishedCount();
}

void MasterServer::UpdatePublishedCount() { Published.PlayersCount = static_cast<int>(OnlineOrder.size()); }

MasterServer::Account* MasterServer::FindAccount(const CGuid& player) {
    auto found = Accounts.find(player);
    return found == Accounts.end() ? nullptr : &found->second;
}

MasterServer::Account* MasterServer::FindOnline(const CGuid& player) {
    Account* account = FindAccount(player);
    return account && account->Connection ? account : nullptr;
}

std::vector<Peer> MasterServer::ListPlayers() const {
    // Bots first, then online players, then guests: with two online and three guests, indices 0–2
    // are bots, 3–4 online and 5–7 guests.
    std::vector<Peer> players = Bots();
    for (const CGuid& guid : OnlineOrder)
        players.push_back(Accounts.at(guid).Player);
    players.insert(players.end(), Guests.begin(), Guests.end());
    return players;
}

void MasterServer::QueryPlayers(MasterClientConnection* from, uint32_t request, const CGuid& anchor, int32_t offset,
                                uint32_t firstIndex, uint32_t count) {
    const std::vector<Peer> players = ListPlayers();
    int64_t start = firstIndex;
    // An anchor found in the list sets the start to its index plus offset; otherwise firstIndex is
    // used as it is.
    if (!anchor.IsNull()) {
        auto found = std::find_if(players.begin(), players.end(),
                                  [&](const Peer& peer) { return peer.Guid == anchor.GetGuid(); });
        if (found != players.end())
            start = (found - players.begin()) + int64_t{offset};
    }
    // Clamped to a valid index: an anchor at 4 with offset -10 gives -6, which becomes 0. The
    // three bots keep the list from being empty.
    start = std::clamp<int64_t>(start, 0, players.empty() ? 0 : static_cast<int64_t>(players.size()) - 1);
    SendPage(from, request, players, static_cast<uint32_t>(start), count);
}

void MasterServer::SendPage(MasterClientConnection* to, uint32_t request, const std::vector<Peer>& players,
                            uint32_t first, uint32_t count) {
    // The page stops at the list's end: with 8 players, first 6 and count 10, end is 8.
    const uint32_t end = static_cast<uint32_t>(std::min<size_t>(players.size(), size_t{first} + count));
    const uint32_t total = static_cast<uint32_t>(players.size());
    const uint32_t part = std::max<uint32_t>(1, std::min<uint32_t>(Settings.PagePart, 255));
    uint32_t index = first;
    // A do-while sends at least one message, so a zero count still gets an empty reply marked
    // last. With first 0, end 8 and a part of 3, the chunks are 0–3, 3–6 and 6–8, and only the
    // third is marked last.
    do {
        const uint32_t partEnd = std::min(end, index + part);
        const std::vector<Peer> chunk(players.begin() + index, players.begin() + partEnd);
        to->Call<&MasterServerInterface::m2cQueryPlayersResponse>(request, total, first, total - end, partEnd == end,
                                                                  chunk);
        index = partEnd;
    } while (index < end);
}

void MasterServer::RequestArrangedConnection(MasterClientConnection* from, const CGuid& player,
                                             const MasterServerInterface::AddressList& addresses,
                                             const rtnet::ByteBuffer& data) {
    Account* target = FindOnline(player);
    // Offline targets, bots, guests and the sender itself are answered at once with a rejection
    // that echoes the request data.
    if (!target || player == from->GetPlayer().GetGuid()) {
        from->Call<&MasterServerInterface::m2cArrangedConnectionRejected>(player, data);
        return;
    }
    target->Connection->Call<&MasterServerInterface::m2cClientRequestedArrangedConnection>(from->GetPlayer(), addresses,
                                                                                           data);
}

void MasterServer::AcceptArrangedConnection(MasterClientConnection* from, const CGuid& requester,
                                            const MasterServerInterface::AddressList& addresses,
                                            const rtnet::ByteBuffer& data) {
    // A reply for a requester who has gone offline is dropped without notice.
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
    // An unknown guid, such as a bot's or a guest's, gets the start rating and no wins.
    const int16_t rating = static_cast<int16_t>(account ? account->Player.State.Rating : kStartRating);
    const int16_t wins = static_cast<int16_t>(account ? account->Stored.Wins : 0);
    from->Call<&MasterServerInterface::m2cGameRatingsResponse>(player, type, rating, wins);
}

void MasterServer::UpdateClientState(MasterClientConnection* from, const ClientState& state) {
    Account* account = FindAccount(from->GetPlayer());
    if (!account)
        return;
    // Only the three flag fields are taken from the client; rating and coins stay the server's
    // own.
    account->Player.State.Games = state.Games;
    account->Player.State.PlayFor = state.PlayFor;
    account->Player.State.State = state.State;
    LogState(account->Player);
}

void MasterServer::LogState(const Peer& player) {
    if (Settings.StateLog.empty())
        return;
    // The log is opened for appending on every call and gets one name-and-state line each time.
    std::ofstream log(Settings.StateLog, std::ios::app);
    log << player.Name << " " << int{player.State.State} << "\n";
}

void MasterServer::SendTextToAll(MasterClientConnection* from, const std::string& text) {
    // The event is built once and posted to every online player, the sender included; if building
    // fails, nobody gets the text.
    rtnet::RpcEventPtr event =
        MasterServerInterface::Build<&MasterServerInterface::m2cSendTextMessageFromUser>(from->GetPlayerName(), text);
    if (!event)
        return;
    for (const CGuid& guid : OnlineOrder)
        Accounts.at(guid).Connection->PostEvent(event);
}

// A player negotiating with someone else is busy for this sender; its invitation is kept as a third
// party's, which that player refuses in turn without breaking its own negotiation.
bool MasterServer::IsBusyWithAnother(const Account& account, const CGuid& player) const {
    // For example, B negotiating with C is busy for A, while B's own link or pending invitation to
    // A does not count.
    const bool elsewhere = !account.Counterpart.IsNull() && account.Counterpart != player.GetGuid();
    const bool pending = !account.PendingTo.IsNull() && account.PendingTo != player.GetGuid();
    return elsewhere || pending;
}

void MasterServer::Negotiate(MasterClientConnection* from, const CGuid& counterpart, const GameSettings& settings) {
    Account* sender = FindAccount(from->GetPlayer());
    if (!sender)
        return;
    // A bot guid starts the game at once with the sender as inviter, since bots never answer an
    // offer.
    if (GetBotLevel(counterpart.GetGuid()) != 0) {
        StartGame(*sender, counterpart, settings);
        return;
    }
    Account* other = FindOnline(counterpart);
    // Guests, offline players and the sender itself are refused as busy.
    if (!other || other == sender) {
        from->Call<&MasterServerInterface::m2cNegotiationRejected>(kReasonBusy);
        return;
    }
    // A sender turning to a new player first leaves its earlier live negotiation and withdraws its
    // earlier pending invitation.
    if (!sender->Counterpart.IsNull() && sender->Counterpart != counterpart.GetGuid())
        Unlink(*sender);
    if (!sender->PendingTo.IsNull() && sender->PendingTo != counterpart.GetGuid())
        DropPending(*sender);
    // The invited player took a third party's invitation after its own negotiation ended: it is live now.
    if (other->PendingTo == sender->Player.Guid.GetGuid()) {
        DropPending(*other);
        Link(*sender, *other);
        other->OfferedLast = true;
    }
    // A busy invited player keeps the sender as a third party: removing before appending keeps one
    // entry per inviter and moves a repeat to the back.
    if (IsBusyWithAnother(*other, sender->Player.Guid)) {
        sender->PendingTo = counterpart;
        sender->Offer = settings;
        std::erase_if(other->ThirdParties, [&](const CGuid& guid) { return sender->Player.Guid == guid.GetGuid(); });
        other->ThirdParties.push_back(sender->Player.Guid);
        other->Connection->Call<&MasterServerInterface::m2cNegotiationSent>(sender->Player.Guid, settings);
        return;
    }
    // Sending back exactly the offer the other side made last accepts it: A offers B, B returns
    // the same settings, and the game starts with A as inviter on A's settings.
    if (other->Counterpart == sender->Player.Guid.GetGuid() && other->OfferedLast &&
        SameOffer(other->Offer, settings)) {
        StartGame(*other, sender->Player.Guid, other->Offer);
        return;
    }
    // Anything else is a new offer or a counter-offer: the sender becomes the one who offered
    // last, and the other side must answer.
    Link(*sender, *other);
    sender->OfferedLast = true;
    sender->Offer = settings;
    other->OfferedLast = false;
    other->Connection->Call<&MasterServerInterface::m2cNegotiationSent>(sender->Player.Guid, settings);
}

void MasterServer::Link(Account& a, Account& b) {
    a.Counterpart = b.Player.Guid;
    b.Counterpart = a.Player.Guid;
}

void MasterServer::Unlink(Account& account) {
    if (Account* other = FindAccount(account.Counterpart)) {
        if (other->Counterpart == account.Player.Guid.GetGuid()) {
            other->Counterpart.Clear();
            other->OfferedLast = false;
        }
    }
    account.Counterpart.Clear();
    account.OfferedLast = false;
}

void MasterServer::DropPending(Account& account) {
    // Removes this account from the queue of the player it waited on, then forgets that target.
    if (Account* target = FindAccount(account.PendingTo))
        std::erase_if(target->ThirdParties, [&](const CGuid& guid) { return account.Player.Guid == guid.GetGuid(); });
    account.PendingTo.Clear();
}

void MasterServer::EndNegotiations(Account& account) {
    Unlink(account);
    DropPending(account);
    // Inviters still waiting on this account lose their pending invitation without being told.
    for (const CGuid& inviter : account.ThirdParties) {
        if (Account* waiting = FindAccount(inviter); waiting && waiting->PendingTo == account.Player.Guid.GetGuid())
            waiting->PendingTo.Clear();
    }
    account.ThirdParties.clear();
}

void MasterServer::Reject(Account& account, uint32_t reason) {
    if (account.Connection)
        account.Connection->Call<&MasterServerInterface::m2cNegotiationRejected>(reason);
}

void MasterServer::StartGame(Account& inviter, const CGuid& invited, GameSettings settings) {
    settings.Kind = GameSettings::kOwnGame;
    settings.Game.Generate();
    settings.PlayerA = inviter.Player.Guid;
    settings.PlayerB = invited;
    // Each game gets a new id and a random rack sequence; a first shot that names neither player
    // is replaced by a coin flip between them.
    for (uint32_t& value : settings.RackSequence)
        value = rtnet::Random::GetUInt32();
    if (settings.FirstShot != settings.PlayerA.GetGuid() && settings.FirstShot != settings.PlayerB.GetGuid())
        settings.FirstShot = (rtnet::Random::GetUInt32() & 1) ? settings.PlayerB : settings.PlayerA;
    Unlink(inviter);
    DropPending(inviter);
    // The players' own lobbies do not report a game they play: the server that starts it marks them, so
    // that the others' player lists show "playing" and let them watch.
    inviter.Opponent = invited;
    inviter.Game = settings;
    inviter.Player.State.State = PlayerPlaying;
    LogState(inviter.Player);
    inviter.Connection->Call<&MasterServerInterface::m2cGameStarted>(invited, settings);
    Account* other = FindOnline(invited);
    // A bot opponent has no account, so only the inviter is told and marked; its Opponent still
    // names the bot, which lets FinishGame settle the result.
    if (!other)
        return;
    Unlink(*other);
    DropPending(*other);
    other->Opponent = inviter.Player.Guid;
    other->Game = settings;
    other->Player.State.State = PlayerPlaying;
    LogState(other->Player);
    other->Connection->Call<&MasterServerInterface::m2cGameStarted>(inviter.Player.Guid, settings);
}

// A refusal of a third party's invitation reaches only that third party; otherwise the live negotiation
// ends for both sides, and an inviter who withdraws is answered too, so that it leaves negotiating.
void MasterServer::RejectNegotiation(MasterClientConnection* from, uint32_t reason) {
    Account* sender = FindAccount(from->GetPlayer());
    if (!sender)
        return;
    // Busy refusals answer third parties in arrival order; an inviter who has since moved on is
    // removed from the queue silently.
    if (reason == kReasonBusy && !sender->ThirdParties.empty()) {
        Account* inviter = FindAccount(sender->ThirdParties.front());
        sender->ThirdParties.pop_front();
        if (inviter && inviter->PendingTo == sender->Player.Guid.GetGuid()) {
            inviter->PendingTo.Clear();
            Reject(*inviter, reason);
        }
        return;
    }
    if (!sender->Counterpart.IsNull()) {
        // OfferedLast means the sender made the standing offer, so a declined reason from it is a
        // withdrawal and is answered to the sender as well.
        const bool withdrawn = sender->OfferedLast;
        if (Account* other = FindAccount(sender->Counterpart))
            Reject(*other, reason);
        if (withdrawn && reason == kReasonDeclined)
            Reject(*sender, reason);
        Unlink(*sender);
        return;
    }
    // A sender that is only waiting on a busy player withdraws its invitation; a declined reason
    // is answered back to it.
    if (!sender->PendingTo.IsNull()) {
        DropPending(*sender);
        if (reason == kReasonDeclined)
            Reject(*sender, reason);
    }
}

// The card's kind of game decides what a result moves, as the card itself reads it: a stake makes a coin
// game, which moves the stake only; points without a stake make a rated game, which moves the rating only;
// neither makes a training game, which moves nothing. Every finished game counts towards wins and games.
bool MasterServer::Settle(Account& account, bool won) {
    // With no running game there is nothing to settle; clearing Opponent below stops a result from
    // being counted twice, for instance after a disconnect has already settled it.
    if (account.Opponent.IsNull())
        return false;
    ClientState& state = account.Player.State;
    if (account.Game.Coins != 0)
        state.Coins = Moved(state.Coins, account.Game.Coins, won);
    else if (account.Game.Points != 0)
        state.Rating = Moved(state.Rating, kRatingStep, won);
    if (won)
        ++account.Stored.Wins;
    ++account.Stored.Games;
    account.Stored.Coins = state.Coins;
    account.Stored.Rating = state.Rating;
    account.Opponent.Clear();
    return true;
}

void MasterServer::Save(const std::vector<const Account*>& accounts) {
    std::vector<const AccountStore::Record*> records;
    for (const Account* account : accounts)
        records.push_back(&account->Stored);
    // A write failure is only logged: the numbers in memory keep their new values and are still
    // sent to clients.
    if (!Store.SaveResults(records))
        std::fprintf(stderr, "master-server: a game's result could not be written to the account database\n");
}

void MasterServer::FinishGame(MasterClientConnection* from, const GameFinish& result) {
    Account* account = FindAccount(from->GetPlayer());
    if (!account)
        return;
    if (Settle(*account, result.Won))
        Save({account});
    // The reply echoes the client's report with the server's coins and rating, and it is sent even
    // when no game was running.
    GameFinish answer = result;
    answer.Coins = account->Player.State.Coins;
    answer.Rating = account->Player.State.Rating;
    from->Call<&MasterServerInterface::m2cGameFinished>(answer);
}
