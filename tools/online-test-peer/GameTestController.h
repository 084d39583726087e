// The lobby controller's game half, reduced to what the online-game tests need: takes every invitation
// by answering it unchanged, starts the module-side test program ("Kestrine.bin") at the game start,
// delivers the opponent's packets and result to it, and writes every event as one line to its report.
// Chat lines from the player named "test" are commands for the own module.
#pragma once

#include "online/module/OnlineNetDirectorHandler.h"
#include "online/net/ClientOnlineHandler.h"
#include "online/net/ClientOnlineManagerTnl.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

class GameTestController : public ClientOnlineHandler, public OnlineNetDirectorHandler {
public:
    static constexpr const char* kCommander = "test";

    using Report = std::function<void(const std::string& line)>;

    GameTestController(ClientOnlineManagerTnl& manager, Report report);
    ~GameTestController() override;

    // One idle step of the lobby: the network, the link's window and the module's keep-alive.
    void Step();
    // Asks the own module to close and serves the link until it has, within a bounded wait.
    void CloseModule();

    void OnPlayerList(uint32_t, uint32_t, uint32_t, const std::vector<Peer>&) override {}
    void OnGameRatings(const CGuid&, uint8_t, int16_t, int16_t) override {}
    void OnClientState(const ClientState&) override {}
    void OnServerText(const char*) override {}
    void OnUserText(const char* senderName, const char* text) override;
    void OnGameData(const std::vector<uint8_t>& packet) override;
    void OnServerInfo(const ServerInfo&) override {}
    void OnMasterConnectFailed(const char* text) override;
    void OnMasterDisconnected(const char* text) override;
    void OnMasterConnected() override {}
    void OnPeerConnectFailed(const CGuid&, const char*) override {}
    void OnPeerDisconnected(const CGuid&, const char*) override {}
    void OnPeerConnected(const CGuid&) override {}
    void OnSpectatorJoined(const CGuid&) override {}
    void OnSpectatorLeft(const CGuid&) override {}
    void OnPeerStateChanged(const CGuid&) override {}
    void OnSpectatorRejected(const CGuid&, const char*) override {}
    void OnLoggedIn(const CGuid& own) override;
    bool OnInvitation(const CGuid& sender, const GameSettings& settings, bool fresh) override;
    void OnInvitationRejected(uint32_t reason) override;
    void OnGameStarted(const CGuid& opponentOrHost, const GameSettings& settings) override;
    void OnGameFinished(const GameFinish& result) override;
    void OnStatus(int32_t, int32_t, int32_t, uint32_t) override {}

    void On3DModuleClosed(bool normal) override;
    void On3DModuleChat(const std::string& text) override;

private:
    ClientOnlineManagerTnl& m_manager;
    Report m_report;
    // The invitation taken, answered on the next step (the manager stores it after this callback).
    std::optional<GameSettings> m_answer;
};
