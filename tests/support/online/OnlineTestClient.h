// Lobby clients for tests on loopback: an online manager with a handler that records every report, and
// a fixture that ticks several clients until a condition holds.
#pragma once

#include "online/net/ClientOnlineHandler.h"
#include "online/net/ClientOnlineManagerTnl.h"
#include "tests/support/online/MasterServerProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RecordingHandler : ClientOnlineHandler {
    struct Invitation {
        CGuid Sender;
        GameSettings Settings;
        bool Fresh = false;
    };
    struct Start {
        CGuid From;
        GameSettings Settings;
    };

    std::vector<std::vector<Peer>> pages;
    std::vector<std::string> userTexts;
    std::vector<std::string> serverTexts;
    std::vector<ServerInfo> servers;
    std::vector<std::string> masterFailures;
    std::vector<std::string> masterLosses;
    std::vector<std::string> peerLosses;
    std::vector<std::pair<CGuid, std::string>> peerFailures;
    std::vector<CGuid> peersConnected;
    std::vector<CGuid> peerStates;
    std::vector<Invitation> invitations;
    std::vector<uint32_t> rejections;
    std::vector<Start> starts;
    std::vector<GameFinish> finishes;
    std::vector<std::vector<uint8_t>> gameData;
    std::vector<CGuid> spectatorsJoined;
    std::vector<CGuid> spectatorsLeft;
    std::vector<std::pair<CGuid, std::string>> spectatorRejections;
    CGuid loggedIn;
    bool statusSeen = false;
    // What OnInvitation answers: whether the invitation card could be shown.
    bool takeInvitations = false;

    void OnPlayerList(uint32_t, uint32_t, uint32_t, const std::vector<Peer>& page) override { pages.push_back(page); }
    void OnGameRatings(const CGuid&, uint8_t, int16_t, int16_t) override {}
    void OnClientState(const ClientState&) override {}
    void OnServerText(const char* text) override { serverTexts.push_back(text); }
    void OnUserText(const char* sender, const char* text) override {
        userTexts.push_back(std::string(sender) + ": " + text);
    }
    void OnGameData(const std::vector<uint8_t>& packet) override { gameData.push_back(packet); }
    void OnServerInfo(const ServerInfo& info) override { servers.push_back(info); }
    void OnMasterConnectFailed(const char* text) override { masterFailures.push_back(text); }
    void OnMasterDisconnected(const char* text) override { masterLosses.push_back(text); }
    void OnMasterConnected() override {}
    void OnPeerConnectFailed(const CGuid& peer, const char* text) override { peerFailures.emplace_back(peer, text); }
    void OnPeerDisconnected(const CGuid&, const char* text) override { peerLosses.push_back(text); }
    void OnPeerConnected(const CGuid& peer) override { peersConnected.push_back(peer); }
    void OnSpectatorJoined(const CGuid& spectator) override { spectatorsJoined.push_back(spectator); }
    void OnSpectatorLeft(const CGuid& spectator) override { spectatorsLeft.push_back(spectator); }
    void OnPeerStateChanged(const CGuid& peer) override { peerStates.push_back(peer); }
    void OnSpectatorRejected(const CGuid& host, const char* text) override {
        spectatorRejections.emplace_back(host, text);
    }
    void OnLoggedIn(const CGuid& own) override { loggedIn = own; }
    bool OnInvitation(const CGuid& sender, const GameSettings& settings, bool fresh) override {
        invitations.push_back({sender, settings, fresh});
        return takeInvitations;
    }
    void OnInvitationRejected(uint32_t reason) override { rejections.push_back(reason); }
    void OnGameStarted(const CGuid& from, const GameSettings& settings) override { starts.push_back({from, settings}); }
    void OnGameFinished(const GameFinish& result) override { finishes.push_back(result); }
    void OnStatus(int32_t, int32_t, int32_t, uint32_t) override { statusSeen = true; }
};

// Keeps every reassembled game packet before the game side filters it, and can name another player in
// its peer handshakes, as a forged client would.
struct TestManager : ClientOnlineManagerTnl {
    std::vector<std::vector<uint8_t>> packets;
    std::optional<Peer> claimed;
    void HandleGameData(PeerConnection* from, const std::vector<uint8_t>& packet) override {
        packets.push_back(packet);
        ClientOnlineManagerTnl::HandleGameData(from, packet);
    }
    const Peer& GetOwnPlayer() const override { return claimed ? *claimed : ClientOnlineManagerTnl::GetOwnPlayer(); }
};

struct Client {
    TestManager manager;
    RecordingHandler handler;

    const CGuid& Guid() const { return handler.loggedIn; }
    uint8_t State() const { return manager.GetOwnPlayer().State.State; }
};

class OnlineLoopbackTest : public ::testing::Test {
protected:
    // Ticks every client until the condition holds; false when it never does.
    static bool PumpUntil(std::vector<Client*> clients, const std::function<bool()>& done, int maxTicks = 20000);
    static void Pump(std::vector<Client*> clients, int ticks);
    static bool LogIn(Client& client, const char* name, const MasterServerProcess& master, const char* password = "");
    // The inviter's card for an opponent: eight-ball for a stake, the inviter breaks.
    static GameSettings Card(const Client& inviter, const CGuid& opponent, uint16_t coins);
    // The inviter's card goes out, the invited takes it and sends it back unchanged: both start.
    static void StartGame(Client& inviter, Client& invited, uint16_t coins);
    static void StartGame(Client& inviter, Client& invited, const GameSettings& card);
    // A game against a computer opponent of that level, started at once.
    static void StartComputerGame(Client& player, uint8_t level, bool privateGame);
    static CGuid Bot(uint8_t level);

    void TearDown() override;
};
