/*
 * Connects the online manager's lobby callbacks to the module link for the test peer. Step drives
 * the manager's Tick with this object as handler, then pumps the link's window and keeps the
 * module alive. An invitation is reported and stored, then sent back unchanged on the next Step. A
 * game start fills the module's initial record and starts the director, after which the opponent's
 * packets and the result are passed on to the module and module events come back as report lines.
 * The constructor registers the object as the director's handler and the destructor clears that
 * again.
 */
#include "tools/online-test-peer/GameTestController.h"

#include "gamelink/InitialData.h"
#include "online/module/ModuleMessagePacket.h"
#include "online/module/NetDirector.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Guid.h"
#include "platform/win/MessageWindow.h"

namespace {

// The most passes CloseModule makes while waiting for the module to stop.
constexpr int kCloseWaits = 500;

// ToString fills an out-parameter; this returns the text so report lines can be concatenated.
std::string GuidText(const CGuid& guid) {
    std::string text;
    guid.ToString(text);
    return text;
}

}  // namespace

GameTestController::GameTestController(ClientOnlineManagerTnl& manager, Report report)
    : OnlineNetDirectorHandler(manager), m_manager(manager), m_report(std::move(report)) {
    NetDirector::Instance().SetHandler(this);
}

GameTestController::~GameTestController() { NetDirector::Instance().SetHandler(nullptr); }

void GameTestController::Step() {
    // The stored answer is cleared before it is sent, so an invitation taken during this step's
    // Tick is kept for the next step rather than lost.
    if (m_answer) {
        const GameSettings answer = *m_answer;
        m_answer.reset();
        m_manager.SendInvitation(answer);
    }
    m_manager.Tick(this);
    win::MessageWindow::PumpAll(0);
    NetDirector::Instance().KeepAlive();
}

void GameTestController::CloseModule() {
    NetDirector& director = NetDirector::Instance();
    if (!director.IsRunning())
        return;
    // The close request travels as a chat line to the commander name, the same channel that
    // OnUserText relays commands on.
    director.SendChat(kCommander, "close");
    // Ends as soon as the director stops running, or after kCloseWaits passes if it never does.
    for (int i = 0; i < kCloseWaits && director.IsRunning(); ++i) {
        win::MessageWindow::PumpAll(10);
        director.KeepAlive();
    }
}

void GameTestController::OnUserText(const char* senderName, const char* text) {
    m_report(std::string("text ") + senderName + ": " + text);
    // Every text is reported, but only the commander's is relayed to the module, unchanged, as a
    // command.
    if (std::string(senderName) == kCommander)
        NetDirector::Instance().SendChat(kCommander, text);
}

void GameTestController::OnGameData(const std::vector<uint8_t>& packet) {
    ModuleMessagePacket message;
    // A packet that Assign does not accept is dropped without a report.
    if (message.Assign(packet.data(), packet.size()))
        NetDirector::Instance().SendGameData(message);
}

void GameTestController::OnMasterConnectFailed(const char* text) { m_report(std::string("master-failed ") + text); }

void GameTestController::OnMasterDisconnected(const char* text) { m_report(std::string("master-lost ") + text); }

void GameTestController::OnLoggedIn(const CGuid& own) { m_report("logged-in " + GuidText(own)); }

bool GameTestController::OnInvitation(const CGuid& sender, const GameSettings& settings, bool) {
    m_report("invited-by " + GuidText(sender));
    // Returning true takes the invitation; Step answers it with these same settings.
    m_answer = settings;
    return true;
}

void GameTestController::OnInvitationRejected(uint32_t reason) { m_report("rejected " + std::to_string(reason)); }

void GameTestController::OnGameStarted(const CGuid& opponentOrHost, const GameSettings& settings) {
    InitialData record = InitialData::ModuleDefault();
    // The player's own game plays online; any other kind opens the module as a spectator.
    record.PlayMode = settings.Kind == GameSettings::kOwnGame ? PlayModeOnline : PlayModeSpectator;
    record.RoomStyle = settings.Room;
    record.Stake = settings.Coins;
    record.ShotTimeLimit = settings.ShotTime;
    InitialData::SetName(record.PlayerAName, m_manager.GetOwnPlayer().Name);
    // Player B is named by the settings' message when it has one, otherwise by the GUID text of
    // the opponent or host.
    InitialData::SetName(record.PlayerBName, settings.Message.empty() ? GuidText(opponentOrHost) : settings.Message);
    settings.CopyRackSequence(record.RackSequence);
    sys::Guid link;
    // A new GUID per game start gives each start its own link name.
    sys::CreateGuid(&link);
    const bool started = NetDirector::Instance().Start(sys::GuidToString(link), &record);
    // The line names the first and last rack of the sequence, so it relies on the sequence holding
    // at least one entry; a failed start is still reported, with " without module" appended.
    m_report("started " + GuidText(opponentOrHost) + " " + std::to_string(settings.RackSequence.front()) + " " +
             std::to_string(settings.RackSequence.back()) + (started ? "" : " without module"));
}

void GameTestController::OnGameFinished(const GameFinish& result) {
    m_report("finished " + std::to_string(result.Won) + " " + std::to_string(result.Reason) + " " +
             std::to_string(result.Coins) + " " + std::to_string(result.Rating));
    // The result is reported first, then passed on to the module.
    NetDirector::Instance().SendGameOver(result);
}

void GameTestController::On3DModuleClosed(bool normal) { m_report(normal ? "module-closed" : "module-lost"); }

void GameTestController::On3DModuleChat(const std::string& text) { m_report("module " + text); }
