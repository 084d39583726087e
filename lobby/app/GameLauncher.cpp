/*
 * Runs the 3D module for practice, played and watched games. StartPractice and OnGameStarted build
 * an InitialData record and hand it to BeginModule, which hides the main window and asks the
 * shared NetDirector to start. Step, called on each idle step, polls that start until it succeeds
 * or fails. Watch and OnPeerConnectFailed keep m_watchedHost so that a failed peer can be matched
 * to the waiting box. On3DModuleClosed, reached on a normal end, a module failure or a failed
 * start, picks the screen to return to and sets m_moduleClosed, which the next Step uses.
 */
#include "lobby/app/GameLauncher.h"

#include "lobby/app/Druvel.h"
#include "lobby/dialogs/DlgPractice.h"
#include "lobby/dialogs/DlgStart.h"
#include "lobby/dialogs/MsgBox.h"
#include "lobby/gui/GuiManager.h"
#include "online/module/NetDirector.h"
#include "online/net/ClientOnlineManager.h"
#include "platform/sys/Random15.h"

namespace lobby {

namespace {

// The own-player state flag that Watch and OnPeerConnectFailed set.
constexpr uint8_t kStateBusy = 1;

// Maps the settings' game type to the module's game kind; any value other than 2, 4 or 8 (0
// included) gives pool, so type 4 becomes nine ball and type 5 becomes pool.
GameKind KindOfGameType(uint8_t type) {
    switch (type) {
        case 2:
            return GameKindSnooker;
        case 4:
            return GameKindNineBall;
        case 8:
            return GameKindStraightPool;
        default:
            return GameKindPool;
    }
}

std::string GuidText(const CGuid& guid) {
    std::string text;
    guid.ToString(text);
    return text;
}

// The one NetDirector shared through Singleton: BeginModule starts it, Step polls it and
// AbortWatch checks it.
NetDirector& Director() { return Singleton<NetDirector>::Instance(); }

}  // namespace

GameLauncher::GameLauncher(Druvel& controller, Boxes boxes)
    : OnlineNetDirectorHandler(*GetClientOnlineManager()), m_controller(controller), m_boxes(boxes) {}

void GameLauncher::StartPractice(const DlgPractice& practice) {
    InitialData record = InitialData::ModuleDefault();
    practice.FillInitialData(record);
    // A failed generation leaves the null identifier, which still names a link.
    CGuid link;
    link.Generate();
    // Each rack entry gets its own Rand15 value, so every practice game gets a fresh rack order.
    for (uint32_t& value : record.RackSequence)
        value = static_cast<uint32_t>(sys::Rand15());
    BeginModule(GuidText(link), record, Start::Practice);
}

InitialData GameLauncher::BuildOnlineRecord(const CGuid& opponentOrHost, const GameSettings& settings) const {
    const ClientOnlineManager& online = *GetClientOnlineManager();
    const Peer& own = online.GetOwnPlayer();
    // Computer opponents are listed by the lobby's own page only.
    const Peer* other = GetBotLevel(opponentOrHost.GetGuid()) != 0 ? m_controller.GetLobby().FindPlayer(opponentOrHost)
                                                                   : online.FindPlayer(opponentOrHost);
    // An opponent missing from the chosen list leaves the name empty, and the record is still
    // built.
    const std::string otherName = other ? other->Name : "";
    InitialData record = InitialData::ModuleDefault();
    record.GameKind = KindOfGameType(settings.Type);
    record.PlayMode = GetBotLevel(opponentOrHost.GetGuid()) != 0      ? PlayModeComputer
                      : settings.Kind == GameSettings::kSpectatorCopy ? PlayModeSpectator
                                                                      : PlayModeOnline;
    const bool watched = record.PlayMode == PlayModeSpectator;
    // In a watched game the host is player A and settings.Message supplies player B's name;
    // otherwise the own player is A and the opponent is B.
    InitialData::SetName(record.PlayerAName, watched ? otherName : own.Name);
    InitialData::SetName(record.PlayerBName, watched ? settings.Message : otherName);
    const CGuid& playerA = watched ? opponentOrHost : own.Guid;
    // Player A shoots first (0) only if FirstShot is set and equals A's identifier; a null
    // FirstShot or any other player gives 1.
    record.FirstPlayer = !settings.FirstShot.IsNull() && settings.FirstShot == playerA.GetGuid() ? 0 : 1;
    record.Reserved = 1;
    record.RoomStyle = settings.Room;
    record.Stake = settings.Coins;
    record.Points = settings.Points;
    record.ShotTimeLimit = settings.ShotTime;
    settings.CopyRackSequence(record.RackSequence);
    return record;
}

void GameLauncher::OnGameStarted(const CGuid& opponentOrHost, const GameSettings& settings) {
    // The game has started, so any pending watch is over; clearing the host stops a later peer
    // failure from showing box 18.
    m_watchedHost.Clear();
    const InitialData record = BuildOnlineRecord(opponentOrHost, settings);
    // Played and watched online games both use the own player's identifier as the link name.
    BeginModule(GuidText(GetClientOnlineManager()->GetOwnPlayer().Guid), record, Start::Online);
}

void GameLauncher::BeginModule(const std::string& linkId, const InitialData& record, Start kind) {
    // The window is hidden before the start is requested, so if BeginStart fails, On3DModuleClosed
    // brings it back.
    m_controller.HideMainWindow();
    if (!Director().BeginStart(linkId, &record)) {
        OnStartFailed(kind);
        return;
    }
    // m_starting is set only after BeginStart succeeds, so Step polls only starts that are really
    // pending.
    m_starting = kind;
}

// The server hears of an online game that could not be played; the player sees box 23.
void GameLauncher::OnStartFailed(Start kind) {
    m_starting = Start::None;
    if (kind == Start::Online)
        GetClientOnlineManager()->FinishGame(GameFinish{false, EndTerminated, 0, 0});
    On3DModuleClosed(false);
}

void GameLauncher::Step() {
    const Dialog* current = GuiManager::Instance().GetCurrentDialog();
    // The flag is cleared only when a dialog is current, so the focus waits until one is shown
    // again; it moves only if that dialog is the lobby.
    if (m_moduleClosed && current) {
        m_moduleClosed = false;
        if (current == &m_controller.GetLobby())
            m_controller.GetLobby().FocusMessage();
    }
    if (m_starting == Start::None)
        return;
    // The kind is copied because the Started case resets m_starting before it decides whether a
    // practice game is running.
    const Start kind = m_starting;
    switch (Director().PollStart(0)) {
        case NetDirector::StartState::Waiting:
            return;
        case NetDirector::StartState::Started:
            m_starting = Start::None;
            m_practiceRunning = kind == Start::Practice;
            return;
        case NetDirector::StartState::Failed:
            OnStartFailed(kind);
            return;
    }
}

void GameLauncher::Watch(const CGuid& host) {
    ClientOnlineManager& online = *GetClientOnlineManager();
    // The own state is marked busy before the watch request goes out, and box 19 stays up until
    // the game starts or the peer fails.
    online.SetState(kStateBusy, true);
    m_watchedHost = host;
    GuiManager::Instance().ShowDialog(m_boxes.waitJoin.GetId(), true);
    online.Watch(host);
}

void GameLauncher::AbortWatch() {
    // Once a module runs or its start is pending, abort does nothing and the game proceeds.
    if (Director().IsRunning() || m_starting != Start::None)
        return;
    m_watchedHost.Clear();
    GetClientOnlineManager()->StopWatching();
    m_controller.ShowLobby();
    m_controller.GetLobby().QueryPage();
}

void GameLauncher::OnPeerConnectFailed(const CGuid& peer, const char* text) {
    const Dialog* current = GuiManager::Instance().GetCurrentDialog();
    MsgBox* box = nullptr;
    // A failure is handled only if the waiting box is shown for this same host, or the invite card
    // is shown for this opponent; any other peer failure is ignored.
    if (current == &m_boxes.waitJoin && !m_watchedHost.IsNull() && m_watchedHost == peer.GetGuid())
        box = &m_boxes.watchRejected;
    else if (current == &m_controller.GetInvite() && m_controller.GetInvite().GetOpponent() == peer.GetGuid())
        box = &m_boxes.invitationRejected;
    if (!box)
        return;
    m_watchedHost.Clear();
    GetClientOnlineManager()->SetState(kStateBusy, true);
    // A null text is shown as an empty box text.
    box->SetText(text ? text : "");
    GuiManager::Instance().ShowDialog(box->GetId(), true);
}

void GameLauncher::On3DModuleClosed(bool normal) {
    m_starting = Start::None;
    ClientOnlineManager& online = *GetClientOnlineManager();
    // A practice game returns to the start dialog, and a watched copy always stops the watch but
    // returns to the lobby with a leave notice only on a normal end; after a failure no screen is
    // chosen here and box 23 is shown instead.
    if (m_practiceRunning) {
        m_practiceRunning = false;
        if (normal)
            GuiManager::Instance().ShowDialog(DlgStart::kId, true);
    } else if (online.GetGameSettings().Kind == GameSettings::kSpectatorCopy) {
        online.StopWatching();
        if (normal) {
            m_controller.ShowLobby();
            m_controller.GetLobby().AddChatLine("INFO", m_controller.GetNickName() + " left room.");
            m_controller.GetLobby().QueryPage();
        }
    } else if (normal) {
        m_controller.ShowLobby();
    }
    BringMainWindowToFront(true);
    // Tells the next Step to give the lobby's chat field the focus.
    m_moduleClosed = true;
    if (!normal) {
        m_boxes.moduleError.SetText("3D Module failure.");
        GuiManager::Instance().ShowDialog(m_boxes.moduleError.GetId(), true);
    }
}

// The online manager has the line already: the link handed it on before this call.
void GameLauncher::On3DModuleChat(const std::string& text) {
    m_controller.GetLobby().AddChatLine(m_controller.GetNickName(), text);
}

}  // namespace lobby
