// The stand-in master server: logins, player pages with the computer opponents, states, arranged
// connections, ratings, negotiations matched into games, results, texts and local-network answers.
// Accounts (with their coins and rating) last in an SQLite database.
#pragma once

#include "online/net/CGuidLess.h"
#include "online/net/MyNetInterface.h"
#include "tools/master-server/AccountStore.h"
#include "tools/master-server/MasterClientConnection.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class MasterServer {
public:
    struct Options {
        uint16_t Port = 0;
        std::string Password;
        std::string Name = "PellowVuva";
        // Players per answer part of a page.
        uint32_t PagePart = 8;
        // The account database; ":memory:" keeps the accounts for the run only.
        std::string Database = "master-server.db";
        // Listed players with no client behind them ("Guest 1", ...), so that pages fill up.
        uint32_t TestPlayers = 0;
        // When set, every state a player reports is appended to this file as "name state".
        std::string StateLog;
        // Transport slots one IP address may hold; tests with many clients on 127.0.0.1 raise it.
        uint32_t PeersPerAddress = rtnet::NetInterface::kDefaultPeersPerAddress;
    };

    explicit MasterServer(const Options& options);

    // Empty when the account database opened and read; otherwise why not.
    const std::string& GetDatabaseError() const { return DatabaseError; }
    bool IsBound() const { return Interface && Interface->IsBound(); }
    uint16_t GetPort() const { return Interface->GetBoundAddress().port; }
    void Tick();

    bool CheckLogin(const std::string& version, const std::string& name, const std::string& password,
                    std::string& refusal) const;
    void Login(MasterClientConnection* connection);
    void Logout(MasterClientConnection* connection);

    void QueryPlayers(MasterClientConnection* from, uint32_t request, const CGuid& anchor, int32_t offset,
                      uint32_t firstIndex, uint32_t count);
    void RequestArrangedConnection(MasterClientConnection* from, const CGuid& player,
                                   const MasterServerInterface::AddressList& addresses, const rtnet::ByteBuffer& data);
    void AcceptArrangedConnection(MasterClientConnection* from, const CGuid& requester,
                                  const MasterServerInterface::AddressList& addresses, const rtnet::ByteBuffer& data);
    void RejectArrangedConnection(MasterClientConnection* from, const CGuid& requester, const rtnet::ByteBuffer& data);
    void QueryGameRatings(MasterClientConnection* from, const CGuid& player, uint8_t type);
    void UpdateClientState(MasterClientConnection* from, const ClientState& state);
    void SendTextToAll(MasterClientConnection* from, const std::string& text);
    void Negotiate(MasterClientConnection* from, const CGuid& counterpart, const GameSettings& settings);
    void RejectNegotiation(MasterClientConnection* from, uint32_t reason);
    void FinishGame(MasterClientConnection* from, const GameFinish& result);

private:
    struct Account {
        Peer Player;
        AccountStore::Record Stored;
        rtnet::RefPtr<MasterClientConnection> Connection;
        // The live negotiation: its other side, whether this side made the latest offer, and that offer.
        CGuid Counterpart;
        bool OfferedLast = false;
        GameSettings Offer;
        // An invitation this player sent to someone who negotiated with another (kept in its ThirdParties).
        CGuid PendingTo;
        // Invitations forwarded to this player while it negotiated with another, oldest first: it refuses
        // them in this order.
        std::deque<CGuid> ThirdParties;
        // The running game, with the opponent.
        CGuid Opponent;
        GameSettings Game;
    };

    Account* FindAccount(const CGuid& player);
    Account* FindOnline(const CGuid& player);
    std::vector<Peer> ListPlayers() const;
    void SendPage(MasterClientConnection* to, uint32_t request, const std::vector<Peer>& players, uint32_t first,
                  uint32_t count);
    void StartGame(Account& inviter, const CGuid& invited, GameSettings settings);
    bool IsBusyWithAnother(const Account& account, const CGuid& player) const;
    void Link(Account& a, Account& b);
    void Unlink(Account& account);
    void DropPending(Account& account);
    void EndNegotiations(Account& account);
    void Reject(Account& account, uint32_t reason);
    // Applies one player's result to its account; false when it had no running game.
    bool Settle(Account& account, bool won);
    void Save(const std::vector<const Account*>& accounts);
    void UpdatePublishedCount();

    void LogState(const Peer& player);

    Options Settings;
    std::vector<Peer> Guests;
    AccountStore Store;
    std::string DatabaseError;
    ServerInfo Published;
    std::unique_ptr<MyNetInterface> Interface;
    std::map<std::string, CGuid> Names;
    std::map<CGuid, Account, CGuidLess> Accounts;
    std::vector<CGuid> OnlineOrder;
};
