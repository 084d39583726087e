/*
 * Implements the lobby controller, which drives the player from the start dialog through the
 * update check, the web site's guest entry, the server list and login, to the lobby, invitations,
 * watching and games. OnCommand maps dialog buttons to these steps. Results come back
 * asynchronously: web results arrive through Idle calling ProcessResults, and network events
 * arrive through the online manager's Tick. Most handlers act only while a particular dialog is
 * current, so late replies are ignored once the player has moved on. Idle also pumps the 3D
 * module's messages, steps the game controller, carries out a deferred go-offline request, and
 * repeats player and server queries on timers.
 */
#include "lobby/app/Druvel.h"

#include "lobby/app/GuiResourceTable.h"
#include "lobby/gui/GuiManager.h"
#include "lobby/gui/ResourceStorage.h"
#include "online/module/NetDirector.h"
#include "online/net/ClientOnlineManager.h"
#include "online/site/WebSite.h"
#include "online/update/COnlineUpdater.h"
#include "online/web/WebManager.h"
#include "platform/sys/Browser.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Random15.h"
#include "platform/win/MessageWindow.h"
#include "platform/win/Win.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace lobby {

namespace {

constexpr int kBackCommand = 33;
constexpr int kPlayOnline = 35;
constexpr int kNewsStart = 54;
constexpr int kLoginOrConnect = 40;
constexpr int kEntryCancel = 41;
constexpr int kRegister = 42;
constexpr int kChooseServer = 43;
constexpr int kServerListBack = 44;
constexpr int kLobbyBack = 45;
constexpr int kLobbySend = 46;
constexpr int kLobbyWatch = 48;
constexpr int kLobbyPlay = 49;
constexpr int kCashier = 50;
constexpr int kCardSend = 51;
constexpr int kCardDecline = 52;
constexpr int kPracticePlay = 53;
// State flags passed to the online manager's SetState: busy after a rejection or a finished game,
// and ready-forced when the lobby is entered.
constexpr uint8_t kStateBusy = 1;
constexpr uint8_t kStateReadyForced = 128;
// While the server list is shown it is queried again after 5 s; while the lobby is shown, the
// player page is queried again after 10 s.
constexpr uint32_t kServerQueryMs = 5000;
constexpr uint32_t kPlayerQueryMs = 10000;
constexpr int kPortAttempts = 8;
// Rejection reason that sends the player back to the lobby without a message box.
constexpr uint32_t kRejectLocal = 4;
// A server's row is given a deadline 7 s after its latest reply; in LAN mode, rows past their
// deadline are dropped on the next query.
constexpr uint32_t kServerReplyMs = 7000;
// The idle step waits this long for window or network work: no core spins, and input waits at most a
// few milliseconds, well under a frame.
constexpr uint32_t kIdleWaitMs = 4;

// Where local-network servers are looked for: "broadcast" unless PV_DISCOVERY_ADDRESS names a host.
std::string DiscoveryHost() {
    // An empty value counts as unset.
    const char* value = std::getenv("PV_DISCOVERY_ADDRESS");
    return value && *value ? value : "broadcast";
}

// The unsigned subtraction keeps working when the millisecond clock wraps: with since = 0xFFFFFFF0
// and now = 5, now - since is 21. A gap of exactly ms does not count as elapsed.
bool Elapsed(uint32_t now, uint32_t since, uint32_t ms) { return now - since > ms; }

// The random numbers (the own UDP port, a practice rack) differ from start to start.
void SeedRandomNumbers() {
    // Seconds since the epoch plus the millisecond clock. Then 0 to 9 more values are drawn and
    // thrown away.
    sys::SeedRand15(static_cast<uint32_t>(std::time(nullptr)) + sys::TimeGetTime());
    const int skip = sys::Rand15() % 10;
    for (int i = 0; i < skip; ++i)
        sys::Rand15();
}

}  // namespace

// The game controller receives the four message boxes it shows itself, and the update flow
// receives its progress and result boxes.
Druvel::Druvel()
    : m_games(*this, {m_invRejectedBox, m_spectRejectedBox, m_waitJoinBox, m_moduleErrorBox}),
      m_update(*this, m_updateProgressBox, m_updateResultBox) {}

// Throws std::bad_cast when the current application object is not a Druvel.
Druvel& GetDruvel() { return dynamic_cast<Druvel&>(*Application::Current()); }

bool Druvel::Init() {
    // Seeding comes first because the port draw and the practice racks use the random numbers.
    // Resources are read before the help text is handed on, and the dialogs are registered before
    // the start dialog is shown.
    SeedRandomNumbers();
    RegisterResources();
    m_help.SetHelpText(m_helpText);
    RegisterDialogs();
    Singleton<NetDirector>::Instance().SetHandler(&m_games);
    GuiManager::Instance().ShowDialog(DlgStart::kId, false);
    return true;
}

void Druvel::BeforeShow() { m_news.OpenNews(); }

void Druvel::Exit() {
    // The network director's handler is detached first so that no game callbacks reach m_games
    // during shutdown. Then the online connection and the web session are closed if open.
    Singleton<NetDirector>::Instance().SetHandler(nullptr);
    ClientOnlineManager* online = GetClientOnlineManager();
    if (online && online->IsOpen())
        online->Close();
    if (GetWebManager().IsRunning())
        GetWebManager().Stop();
}

void Druvel::RegisterDialogs() {
    GuiManager& gui = GuiManager::Instance();
    gui.AddDialog(&m_start, DlgStart::kId, "Main");
    gui.AddDialog(&m_login, DlgLogin::kId, "Login");
    gui.AddDialog(&m_name, DlgName::kId, "Nick name");
    gui.AddDialog(&m_servers, DlgServers::kId, "Available Servers");
    gui.AddDialog(&m_lobby, DlgLobby::kId, "Players Online");
    gui.AddDialog(&m_invite, DlgInvite::kId, "Invitation page");
    gui.AddDialog(&m_practice, DlgPractice::kId, "Practice");
    gui.AddDialog(&m_settings, DlgSettings::kId, "Settings");
    gui.AddDialog(&m_help, DlgHelp::kId, "Help");
    gui.AddDialog(&m_news, DlgDailyNews::kId, "Daily News");
    // Each box keeps its own id and has no caption.
    for (MsgBox* box : std::initializer_list<MsgBox*>{&m_exitBox, &m_waitConnectBox, &m_errConnectBox, &m_errLoginBox,
                                                      &m_waitServerBox, &m_errServerBox, &m_invRejectedBox,
                                                      &m_spectRejectedBox, &m_waitJoinBox, &m_updateStartBox,
                                                      &m_updateProgressBox, &m_updateResultBox, &m_moduleErrorBox})
        gui.AddDialog(box, 0, "");
}

void Druvel::OnCommand(int commandId, int buttonId) {
    GuiManager& gui = GuiManager::Instance();
    switch (commandId) {
        case MsgBox_Exit::kId:
            // Yes quits. Any other answer returns to the dialog that was open before the box, or
            // to the lobby if there was none.
            if (buttonId == MsgBox::Yes) {
                QuitApplication();
                return;
            }
            gui.ShowDialog(m_exitBox.GetPrevious() ? m_exitBox.GetPrevious()->GetId() : DlgLobby::kId, true);
            return;
        case MsgBox_WaitConnect::kId:
            if (buttonId == MsgBox::Abort)
                CloseSession();
            return;
        case kServerListBack:
            CloseSession();
            return;
        // Cancel ends the session; any other button tries the web entry again.
        case MsgBox_ErrConnect::kId:
            if (buttonId == MsgBox::Cancel)
                CloseSession();
            else
                StartWebEntry();
            return;
        // Only Retry tries again; any other button ends the session.
        case MsgBox_ErrLogin::kId:
            if (buttonId == MsgBox::Retry)
                StartWebEntry();
            else
                CloseSession();
            return;
        case MsgBox_WaitServer::kId:
            if (buttonId == MsgBox::Cancel)
                ShowServerList();
            return;
        case kEntryCancel:
        case kLobbyBack:
            ShowServerList();
            return;
        // Back returns to the server list; any other button connects to the selected server again.
        case MsgBox_ErrServer::kId:
            if (buttonId == MsgBox::Back)
                ShowServerList();
            else
                ConnectToServer();
            return;
        case kLoginOrConnect:
            ConnectToServer();
            return;
        case MsgBox_InvRejected::kId:
        case MsgBox_SpectRejected::kId:
            ShowLobby();
            return;
        case MsgBox_WaitJoin::kId:
            if (buttonId == MsgBox::Abort)
                m_games.AbortWatch();
            return;
        case MsgBox_UpdateStart::kId:
            m_update.OnUpdateFound(buttonId);
            return;
        case MsgBox_UpdateProgress::kId:
            m_update.OnProgressButton();
            return;
        case MsgBox_UpdateResult::kId:
            m_update.InstallUpdate();
            return;
        case kPracticePlay:
            m_games.StartPractice(m_practice);
            return;
        case MsgBox_3DModuleError::kId:
            QuitApplication();
            return;
        case kBackCommand:
            // Shows the start dialog unless it is already current.
            if (gui.GetCurrentDialog() != &m_start)
                gui.ShowDialog(DlgStart::kId, true);
            return;
        case kPlayOnline:
            // The daily news come first when their page could be loaded.
            if (m_news.IsAvailable())
                gui.ShowDialog(DlgDailyNews::kId, true);
            else
                CheckForUpdate();
            return;
        case kNewsStart:
            CheckForUpdate();
            return;
        case kRegister:
            sys::OpenInBrowser(WebSite::RegistrationUrl());
            return;
        case kCashier:
            sys::OpenInBrowser(WebSite::CashierUrl());
            return;
        case kChooseServer:
            ChooseServer();
            return;
        case kLobbySend:
            SendChatLine();
            return;
        case kLobbyWatch:
            Watch();
            return;
        case kLobbyPlay:
            OpenInvitationCard();
            return;
        case kCardSend:
            SendInvitation();
            return;
        case kCardDecline:
            if (ClientOnlineManager* online = GetClientOnlineManager())
                online->DeclineInvitation();
            return;
        default:
            return;
    }
}

// Order of work on each turn: first web results and the online tick deliver their callbacks. Then
// module messages, keep-alive and game steps run, then any deferred go-offline. Only after the
// short wait do the timed queries for whichever dialog is current run.
void Druvel::Idle() {
    GetWebManager().ProcessResults(*this);
    ClientOnlineManager* online = GetClientOnlineManager();
    if (online && online->IsOpen())
        online->Tick(this);
    // The 3D module's messages wait for the lobby to take them: served on every step, not only while a
    // keep-alive ping waits for its answer.
    win::MessageWindow::PumpAll(0);
    Singleton<NetDirector>::Instance().KeepAlive();
    m_games.Step();
    // Set by the master-server failure handlers, so going offline happens here rather than inside
    // the callback that reported it.
    if (m_goOfflinePending) {
        if (online)
            online->GoOffline();
        m_goOfflinePending = false;
    }
    win::WaitMessageTimeout(kIdleWaitMs);
    const Dialog* current = GuiManager::Instance().GetCurrentDialog();
    if (!current)
        return;
    const uint32_t now = sys::TimeGetTime();
    // The player page is requested again 10 s after the last query or the last received page,
    // since OnPlayerList also resets the timer.
    if (current->GetId() == DlgLobby::kId && Elapsed(now, m_lastPlayerQuery, kPlayerQueryMs)) {
        m_lastPlayerQuery = now;
        m_lobby.QueryPage();
    }
    if (current->GetId() == DlgServers::kId && Elapsed(now, m_lastServerQuery, kServerQueryMs))
        QueryServers();
    // The update download advances only while its progress box is shown.
    if (current->GetId() == MsgBox_UpdateProgress::kId)
        m_update.Step();
}

// Without an update to offer, the road goes on to the web site's guest entry.
void Druvel::CheckForUpdate() {
    // LAN mode skips both the update check and the web site and goes straight to the server list.
    if (m_settings.IsLanMode()) {
        ShowServerList();
        return;
    }
    COnlineUpdater& updater = GetOnlineUpdater();
    // A check is made once per run: after it has been done, or if it cannot be started, the web
    // entry follows.
    if (updater.GetStatus().checked || !updater.CheckForUpdate(WebSite::UpdateScriptUrl())) {
        StartWebEntry();
        return;
    }
    const UpdateStatus status = updater.GetStatus();
    if (status.downloadNeeded) {
        char text[128];
        // At least 1 KB is shown: 300 bytes gives 0 and becomes 1; 5,000,000 bytes gives 4882.
        std::snprintf(text, sizeof text, "A new update is found. Download size %d KB. Press Yes to start download.",
                      std::max(1, status.bytesToDownload / 1024));
        m_updateStartBox.SetText(text);
        GuiManager::Instance().ShowDialog(MsgBox_UpdateStart::kId, true);
    } else if (status.installNeeded) {
        m_updateResultBox.SetText("A new update downloaded successfully. Press OK to install it.");
        GuiManager::Instance().ShowDialog(MsgBox_UpdateResult::kId, true);
    } else {
        StartWebEntry();
    }
}

void Druvel::StartWebEntry() {
    // Starts a guest session on the web site. Its progress arrives in OnSessionOpened and then
    // OnSiteLogin while the wait box is shown.
    GetWebManager().Start("", "", WebSite::SiteUrl(), WebSite::kEntryPage, "guest");
    m_waitConnectBox.SetText("");
    GuiManager::Instance().ShowDialog(MsgBox_WaitConnect::kId, true);
}

void Druvel::ShowServerList() {
    // The list is cleared and shown before any query, so old rows do not stay while new replies
    // arrive.
    m_servers.Clear(false);
    GuiManager::Instance().ShowDialog(DlgServers::kId, true);
    ClientOnlineManager* online = GetClientOnlineManager();
    if (!online)
        return;
    // Any open connection is taken offline first. Then up to kPortAttempts ports are drawn, each
    // 5000 plus the draw modulo 55000 (so within 5000 to 59999), stopping as soon as one opens.
    if (online->IsOpen())
        online->GoOffline();
    // Another client on this machine may hold the port drawn (two started in the same millisecond
    // draw the same one): the next number is tried.
    for (int attempt = 0; attempt < kPortAttempts && !online->IsOpen(); ++attempt)
        online->Open(static_cast<uint16_t>(5000 + sys::Rand15() % 55000));
    if (m_settings.IsLanMode()) {
        QueryServers();
        return;
    }
    // In internet mode, the server list comes from the web site; the session is started if needed
    // and the reply arrives in OnServerList.
    WebManager& web = GetWebManager();
    if (!web.IsRunning())
        web.Start("", "", WebSite::SiteUrl(), WebSite::kEntryPage, "guest");
    web.QueryServerList();
}

void Druvel::QueryServers() {
    // The time is stamped even when nothing can be sent, so Idle does not retry on every step.
    m_lastServerQuery = sys::TimeGetTime();
    ClientOnlineManager* online = GetClientOnlineManager();
    if (!online)
        return;
    if (!m_settings.IsLanMode()) {
        // Each server listed by the web site is asked for its info separately; replies update its
        // row through OnServerInfo.
        for (const auto& [server, deadline] : m_servers.GetRows())
            online->QueryServerInfo(server.Address.c_str());
        return;
    }
    // In LAN mode one query goes to "IP:" followed by the discovery host and the configured port,
    // for example "IP:broadcast:" plus the port. Rows whose reply deadline has passed are then
    // removed.
    online->QueryServerInfo(("IP:" + DiscoveryHost() + ":" + m_settings.GetPort()).c_str());
    m_servers.DropExpired(m_lastServerQuery);
}

void Druvel::ChooseServer() {
    const ServerInfo* server = m_servers.GetSelected();
    if (!server)
        return;
    // Servers that need a password get the login dialog; others only ask for a name. Both start
    // with the last nick name used.
    if (server->ReqPassword) {
        m_login.SetName(m_nickName);
        GuiManager::Instance().ShowDialog(DlgLogin::kId, true);
    } else {
        m_name.SetName(m_nickName);
        GuiManager::Instance().ShowDialog(DlgName::kId, true);
    }
}

void Druvel::ConnectToServer() {
    const ServerInfo* server = m_servers.GetSelected();
    ClientOnlineManager* online = GetClientOnlineManager();
    if (!server || !online)
        return;
    m_serverName = server->ServerName;
    const std::string address = server->Address;
    // The nick name is taken from whichever dialog ChooseServer opened. The window title then
    // shows it in parentheses after the program title.
    if (server->ReqPassword) {
        m_nickName = m_login.GetName();
        online->Connect(m_nickName.c_str(), m_login.GetPassword().c_str(), address.c_str());
    } else {
        m_nickName = m_name.GetName();
        online->Connect(m_nickName.c_str(), "", address.c_str());
    }
    win::SetWindowText(GetMainWindow(), std::string(kTitle) + " (" + m_nickName + ")");
    m_waitServerBox.SetText("Connecting to server. Please wait...");
    GuiManager::Instance().ShowDialog(MsgBox_WaitServer::kId, true);
}

void Druvel::ShowLobby() {
    if (ClientOnlineManager* online = GetClientOnlineManager())
        online->SetState(kStateReadyForced, true);
    GuiManager::Instance().ShowDialog(DlgLobby::kId, true);
}

void Druvel::OpenInvitationCard() {
    ClientOnlineManager* online = GetClientOnlineManager();
    const Peer* player = m_lobby.GetSelectedPlayer();
    if (!online || !player)
        return;
    const Peer opponent = *player;
    online->StopWatching();
    GameSettings settings = online->GetGameSettings();
    // The card always opens with both point values at zero. Negotiation with the opponent starts
    // only if the card could be opened.
    settings.Points = 0;
    settings.Points2 = 0;
    if (!m_invite.OpenCard(online->GetOwnPlayer(), opponent, settings))
        return;
    online->StartNegotiation(opponent.Guid);
    GuiManager::Instance().ShowDialog(DlgInvite::kId, true);
}

void Druvel::SendInvitation() {
    GameSettings settings;
    m_invite.ReadSettings(settings);
    // The card's controls are changed while the invitation is out.
    m_invite.EnableCard(false, true);
    if (ClientOnlineManager* online = GetClientOnlineManager())
        online->SendInvitation(settings);
}

void Druvel::SendChatLine() {
    const std::string text = m_lobby.GetMessage();
    // The line is echoed into the player's own chat, and passed to the 3D module, before it is
    // sent. It is sent over the network only when the selected recipient's bot level is 0.
    m_lobby.ClearMessage(true);
    OnUserText(m_nickName.c_str(), text.c_str());
    const CGuid to = m_lobby.GetSelectedGuid();
    ClientOnlineManager* online = GetClientOnlineManager();
    if (online && GetBotLevel(to.GetGuid()) == 0)
        online->SendChat(to, text.c_str());
}

void Druvel::Watch() { m_games.Watch(m_lobby.GetSelectedGuid()); }

void Druvel::CloseSession() {
    ClientOnlineManager* online = GetClientOnlineManager();
    if (online && online->IsOpen())
        online->Close();
    if (GetWebManager().IsRunning())
        GetWebManager().Stop();
    // Every path that ends a session lands on the start dialog.
    GuiManager::Instance().ShowDialog(DlgStart::kId, true);
}

bool Druvel::IsCurrent(int id) const {
    const Dialog* current = GuiManager::Instance().GetCurrentDialog();
    return current && current->GetId() == id;
}

void Druvel::RedrawBox(MsgBox& box, const std::string& text) {
    box.SetText(text);
    GuiManager::Instance().InvalidateItem(&box);
}

// ---- web results ----

void Druvel::OnSessionOpened(bool ok, const std::string&) {
    // Only matters while the connect box waits; a failure stops the web session and offers a
    // retry.
    if (!IsCurrent(MsgBox_WaitConnect::kId))
        return;
    if (!ok) {
        GetWebManager().Stop();
        m_errConnectBox.SetText("Internet connection not available.");
        GuiManager::Instance().ShowDialog(MsgBox_ErrConnect::kId, true);
        return;
    }
    RedrawBox(m_waitConnectBox, "Connected. Logging in. Please wait...");
}

void Druvel::OnSiteLogin(bool ok, const std::string& text) {
    // Success leads to the server list; on failure the site's text is appended directly after
    // "Login failed.".
    if (!IsCurrent(MsgBox_WaitConnect::kId))
        return;
    if (ok) {
        ShowServerList();
        return;
    }
    GetWebManager().Stop();
    m_errLoginBox.SetText("Login failed." + text);
    GuiManager::Instance().ShowDialog(MsgBox_ErrLogin::kId, true);
}

void Druvel::OnServerList(std::vector<ServerInfo>& servers) {
    // The web session is no longer needed once the list has arrived. Its rows get no expiry
    // deadline and each server is then queried for its info.
    GetWebManager().Stop();
    m_servers.SetServers(servers, DlgServers::kNoDeadline);
    QueryServers();
}

// Web-site replies the lobby does not use.
void Druvel::OnLoginReply(bool, const std::string&, const CGuid*, const CGuid*, int, int, int) {}

void Druvel::OnMemberStatus(const CGuid*, int, int, int) {}

void Druvel::OnCommand(int, const void*, int) {}

// ---- real-time network ----

void Druvel::OnPlayerList(uint32_t playersOnline, uint32_t firstIndex, uint32_t playersAfter,
                          const std::vector<Peer>& page) {
    // A received page counts as a query, so the 10 s timer in Idle starts again from now.
    m_lastPlayerQuery = sys::TimeGetTime();
    m_lobby.FillPlayers(m_serverName, playersOnline, firstIndex, playersAfter, page, true);
}

void Druvel::OnGameRatings(const CGuid& player, uint8_t gameType, int16_t value1, int16_t value2) {
    m_invite.ShowRatings(player, gameType, value1, value2);
}

// The server's allowed wishes go to the lobby's switches, and what they show is sent back, so that
// invitations find common games.
void Druvel::OnClientState(const ClientState& filter) {
    m_lobby.ApplyPreferences(filter);
    const ClientState wishes = m_lobby.GetPreferences();
    // Two bytes are sent: the game choices first, then the play-for choice.
    const uint8_t preferences[2] = {wishes.Games, wishes.PlayFor};
    if (ClientOnlineManager* online = GetClientOnlineManager())
        online->SetPreferences(preferences);
}

void Druvel::OnServerText(const char* text) {
    // Each chat line is shown in the lobby and also passed to the 3D module.
    m_lobby.AddChatLine("SERVER", text ? text : "");
    Singleton<NetDirector>::Instance().SendChat("SERVER", text);
}

void Druvel::OnUserText(const char* senderName, const char* text) {
    m_lobby.AddChatLine(senderName ? senderName : "", text ? text : "");
    Singleton<NetDirector>::Instance().SendChat(senderName, text);
}

void Druvel::OnGameData(const std::vector<uint8_t>& packet) {
    ModuleMessagePacket message;
    // Only packets that Assign accepts are forwarded to the 3D module.
    if (message.Assign(packet.data(), packet.size()))
        Singleton<NetDirector>::Instance().SendGameData(message);
}

// Each reply extends the server's row until 7 s from now.
void Druvel::OnServerInfo(const ServerInfo& info) { m_servers.UpdateServer(info, sys::TimeGetTime() + kServerReplyMs); }

void Druvel::OnMasterConnectFailed(const char*) {
    // Acted on only while the player waits for the server; the error box offers a retry and going
    // offline is deferred to Idle.
    if (!IsCurrent(MsgBox_WaitServer::kId))
        return;
    m_errServerBox.SetText("Server not available. Try another server, please.");
    GuiManager::Instance().ShowDialog(MsgBox_ErrServer::kId, true);
    m_goOfflinePending = true;
}

void Druvel::OnMasterDisconnected(const char* text) {
    if (!IsCurrent(MsgBox_WaitServer::kId))
        return;
    m_errServerBox.SetText(text ? text : "");
    GuiManager::Instance().ShowDialog(MsgBox_ErrServer::kId, true);
    m_goOfflinePending = true;
}

void Druvel::OnMasterConnected() {
    if (IsCurrent(MsgBox_WaitServer::kId))
        RedrawBox(m_waitServerBox, "Connection established.\nChecking your status. Please, wait...");
}

void Druvel::OnPeerConnectFailed(const CGuid& peer, const char* text) { m_games.OnPeerConnectFailed(peer, text); }
// Peer and spectator events refresh that player's row in the lobby, giving only the GUID.
void Druvel::OnPeerDisconnected(const CGuid& peer, const char*) { m_lobby.UpdatePlayer({"", peer, {}}); }
void Druvel::OnPeerConnected(const CGuid& peer) { m_lobby.UpdatePlayer({"", peer, {}}); }
void Druvel::OnSpectatorJoined(const CGuid& spectator) { m_lobby.UpdatePlayer({"", spectator, {}}); }
void Druvel::OnSpectatorLeft(const CGuid& spectator) { m_lobby.UpdatePlayer({"", spectator, {}}); }
void Druvel::OnPeerStateChanged(const CGuid& peer) { m_lobby.UpdatePlayer({"", peer, {}}); }

void Druvel::OnSpectatorRejected(const CGuid&, const char* text) {
    // The busy state is sent and the reason is shown only while the player waits to join as a
    // spectator.
    if (!IsCurrent(MsgBox_WaitJoin::kId))
        return;
    if (ClientOnlineManager* online = GetClientOnlineManager())
        online->SetState(kStateBusy, true);
    m_spectRejectedBox.SetText(text ? text : "");
    GuiManager::Instance().ShowDialog(MsgBox_SpectRejected::kId, true);
}

void Druvel::OnLoggedIn(const CGuid&) {
    // Accepted while waiting for the server or already in the lobby. The player list is emptied
    // with zero counts and the chat is cleared before the lobby is shown.
    if (!IsCurrent(MsgBox_WaitServer::kId) && !IsCurrent(DlgLobby::kId))
        return;
    m_lastPlayerQuery = sys::TimeGetTime();
    m_lobby.QueryPage();
    m_lobby.FillPlayers(m_serverName, 0, 0, 0, {}, false);
    m_lobby.ClearChat();
    ShowLobby();
}

bool Druvel::OnInvitation(const CGuid& sender, const GameSettings& settings, bool fresh) {
    ClientOnlineManager* online = GetClientOnlineManager();
    // Returns false, leaving the invitation unanswered here, unless the lobby or the invitation
    // card is current, the sender is a known player and the card accepts it. An invitation that is
    // not fresh is shown as a repeat.
    if (!online || (!IsCurrent(DlgLobby::kId) && !IsCurrent(DlgInvite::kId)))
        return false;
    const Peer* player = online->FindPlayer(sender);
    if (!player || !m_invite.ShowInvitation(online->GetOwnPlayer(), *player, settings, !fresh))
        return false;
    GuiManager::Instance().ShowDialog(DlgInvite::kId, true);
    return true;
}

void Druvel::OnInvitationRejected(uint32_t reason) {
    if (!IsCurrent(DlgInvite::kId))
        return;
    if (reason == kRejectLocal) {
        ShowLobby();
        return;
    }
    // Reasons 0, 1 and 5 have their own text; any other shows an empty box. Either way the busy
    // state is sent before the box appears.
    switch (reason) {
        case 0:
            m_invRejectedBox.SetText("Peer cannot accept your invitation now. It is disconnected.");
            break;
        case 1:
            m_invRejectedBox.SetText("Peer cannot accept your invitation now. It is busy.");
            break;
        case 5:
            m_invRejectedBox.SetText("Server goes offline, your invitation rejected.");
            break;
        default:
            m_invRejectedBox.SetText("");
    }
    if (ClientOnlineManager* online = GetClientOnlineManager())
        online->SetState(kStateBusy, true);
    GuiManager::Instance().ShowDialog(MsgBox_InvRejected::kId, true);
}

void Druvel::OnGameStarted(const CGuid& opponentOrHost, const GameSettings& settings) {
    m_games.OnGameStarted(opponentOrHost, settings);
}

void Druvel::OnGameFinished(const GameFinish& result) {
    // The result goes to the 3D module, the busy state is sent, and the lobby's coin display is
    // refreshed.
    Singleton<NetDirector>::Instance().SendGameOver(result);
    if (ClientOnlineManager* online = GetClientOnlineManager())
        online->SetState(kStateBusy, true);
    m_lobby.RefreshCoins();
}

void Druvel::OnStatus(int32_t, int32_t, int32_t, uint32_t) { m_lobby.RefreshCoins(); }

void Druvel::OnArgument(const std::string& token) {
    // Reached from ParseCommandLine, so an argument such as "/window" starts the client in a
    // window.
    if (token == "window")
        SetFullScreen(false);
}

bool Druvel::RegisterResources() {
    RegisterGuiResourceTable();

    ResourceStorage& storage = ResourceStorage::Instance();
    // If the help text cannot be read, it is imported and read once more. The storage is closed
    // either way and the method always reports success.
    if (!storage.ReadText("GameHelp.txt", m_helpText)) {
        storage.Import("", "GameHelp.txt");
        storage.ReadText("GameHelp.txt", m_helpText);
    }
    storage.Close();
    return true;
}

}  // namespace lobby
