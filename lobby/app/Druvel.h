// The lobby client's controller: the application object of the lobby client (the program builds the
// one object in its main.cpp). It owns the dialogs and message boxes, registers them and the GUI
// resources at start-up, reads the command line and answers every button through its dispatcher.
#pragma once

#include "lobby/app/Application.h"
#include "lobby/app/GameLauncher.h"
#include "lobby/app/UpdateFlow.h"
#include "lobby/dialogs/DlgDailyNews.h"
#include "lobby/dialogs/DlgHelp.h"
#include "lobby/dialogs/DlgInvite.h"
#include "lobby/dialogs/DlgLobby.h"
#include "lobby/dialogs/DlgLogin.h"
#include "lobby/dialogs/DlgName.h"
#include "lobby/dialogs/DlgPractice.h"
#include "lobby/dialogs/DlgServers.h"
#include "lobby/dialogs/DlgSettings.h"
#include "lobby/dialogs/DlgStart.h"
#include "lobby/dialogs/MsgBox_3DModuleError.h"
#include "lobby/dialogs/MsgBox_ErrConnect.h"
#include "lobby/dialogs/MsgBox_ErrLogin.h"
#include "lobby/dialogs/MsgBox_ErrServer.h"
#include "lobby/dialogs/MsgBox_Exit.h"
#include "lobby/dialogs/MsgBox_InvRejected.h"
#include "lobby/dialogs/MsgBox_SpectRejected.h"
#include "lobby/dialogs/MsgBox_UpdateProgress.h"
#include "lobby/dialogs/MsgBox_UpdateResult.h"
#include "lobby/dialogs/MsgBox_UpdateStart.h"
#include "lobby/dialogs/MsgBox_WaitConnect.h"
#include "lobby/dialogs/MsgBox_WaitJoin.h"
#include "lobby/dialogs/MsgBox_WaitServer.h"
#include "online/net/ClientOnlineHandler.h"
#include "online/web/WebHandler.h"

#include <cstdint>
#include <string>

namespace lobby {

class Druvel : public ClientOnlineHandler, public WebHandler, public Application {
public:
    Druvel();

    // The command dispatcher: boxes report (box id, button id), dialogs (item id, 0).
    void OnCommand(int commandId, int buttonId) override;
    bool Init() override;
    void Exit() override;
    void Idle() override;
    void OnArgument(const std::string& token) override;
    // Starts loading the daily news page while the window is still hidden.
    void BeforeShow() override;

    bool RegisterResources();
    void RegisterDialogs();

    // The roads of the entry screens.
    void CheckForUpdate();
    void StartWebEntry();
    void ShowServerList();
    void QueryServers();
    void ChooseServer();
    void ConnectToServer();
    void ShowLobby();
    // The card for the lobby's selected player; shown when the two share a game and a way to play.
    void OpenInvitationCard();
    void SendInvitation();
    // Closes the online services that are open and shows the main menu.
    void CloseSession();
    const std::string& GetHelpText() const { return m_helpText; }
    const std::string& GetNickName() const { return m_nickName; }
    DlgServers& GetServerList() { return m_servers; }
    DlgDailyNews& GetDailyNews() { return m_news; }
    GameLauncher& GetGameLauncher() { return m_games; }
    DlgLobby& GetLobby() { return m_lobby; }
    DlgInvite& GetInvite() { return m_invite; }

    // ClientOnlineHandler.
    void OnPlayerList(uint32_t playersOnline, uint32_t firstIndex, uint32_t playersAfter,
                      const std::vector<Peer>& page) override;
    void OnGameRatings(const CGuid& player, uint8_t gameType, int16_t value1, int16_t value2) override;
    void OnClientState(const ClientState& filter) override;
    void OnServerText(const char* text) override;
    void OnUserText(const char* senderName, const char* text) override;
    void OnGameData(const std::vector<uint8_t>& packet) override;
    void OnServerInfo(const ServerInfo& info) override;
    void OnMasterConnectFailed(const char* text) override;
    void OnMasterDisconnected(const char* text) override;
    void OnMasterConnected() override;
    void OnPeerConnectFailed(const CGuid& peer, const char* text) override;
    void OnPeerDisconnected(const CGuid& peer, const char* text) override;
    void OnPeerConnected(const CGuid& peer) override;
    void OnSpectatorJoined(const CGuid& spectator) override;
    void OnSpectatorLeft(const CGuid& spectator) override;
    void OnPeerStateChanged(const CGuid& peer) override;
    void OnSpectatorRejected(const CGuid& host, const char* text) override;
    void OnLoggedIn(const CGuid& own) override;
    bool OnInvitation(const CGuid& sender, const GameSettings& settings, bool fresh) override;
    void OnInvitationRejected(uint32_t reason) override;
    void OnGameStarted(const CGuid& opponentOrHost, const GameSettings& settings) override;
    void OnGameFinished(const GameFinish& result) override;
    void OnStatus(int32_t rating, int32_t coins, int32_t value3, uint32_t value4) override;

    // WebHandler.
    void OnSessionOpened(bool ok, const std::string& text) override;
    void OnSiteLogin(bool ok, const std::string& text) override;
    void OnServerList(std::vector<ServerInfo>& servers) override;
    void OnLoginReply(bool ok, const std::string& text, const CGuid* requestId, const CGuid* playerId, int rating,
                      int credit, int role) override;
    void OnMemberStatus(const CGuid* playerId, int rating, int credit, int role) override;
    void OnCommand(int command, const void* data, int length) override;

private:
    bool IsCurrent(int id) const;
    // Sets a shown box's text and repaints it.
    void RedrawBox(MsgBox& box, const std::string& text);
    // The lobby's message: on the own board, and to the selected player unless it is a computer.
    void SendChatLine();
    void Watch();

    DlgStart m_start;
    DlgLogin m_login;
    DlgName m_name;
    DlgServers m_servers;
    DlgLobby m_lobby;
    DlgInvite m_invite;
    DlgPractice m_practice;
    DlgSettings m_settings;
    DlgHelp m_help;
    DlgDailyNews m_news;
    MsgBox_Exit m_exitBox;
    MsgBox_WaitConnect m_waitConnectBox;
    MsgBox_ErrConnect m_errConnectBox;
    MsgBox_ErrLogin m_errLoginBox;
    MsgBox_WaitServer m_waitServerBox;
    MsgBox_ErrServer m_errServerBox;
    MsgBox_InvRejected m_invRejectedBox;
    MsgBox_SpectRejected m_spectRejectedBox;
    MsgBox_WaitJoin m_waitJoinBox;
    MsgBox_UpdateStart m_updateStartBox;
    MsgBox_UpdateProgress m_updateProgressBox;
    MsgBox_UpdateResult m_updateResultBox;
    MsgBox_3DModuleError m_moduleErrorBox;
    GameLauncher m_games;
    UpdateFlow m_update;
    std::string m_helpText;
    bool m_goOfflinePending = false;
    std::string m_serverName;
    std::string m_nickName;
    uint32_t m_lastPlayerQuery = 0;
    uint32_t m_lastServerQuery = 0;
};

// The program's controller.
Druvel& GetDruvel();

}  // namespace lobby
