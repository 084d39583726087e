// The game half of the lobby's controller: starts the 3D module for a practice game, for an online game
// and for a watched game, waits for it as a state of the idle step (the lobby keeps painting and the
// network keeps ticking), relays the game's messages and result, and brings the lobby back when the
// module ends. It is the 3D-module link's handler: the game messages go on to the online manager, the
// module's end and chat lines come here.
#pragma once

#include "gamelink/InitialData.h"
#include "online/module/OnlineNetDirectorHandler.h"
#include "online/net/CGuid.h"
#include "online/net/GameSettings.h"

#include <string>

namespace lobby {

class Druvel;
class DlgPractice;
class MsgBox;

class GameLauncher : public OnlineNetDirectorHandler {
public:
    struct Boxes {
        MsgBox& invitationRejected;  // 17
        MsgBox& watchRejected;  // 18
        MsgBox& waitJoin;  // 19
        MsgBox& moduleError;  // 23
    };

    GameLauncher(Druvel& controller, Boxes boxes);

    // "play" of the practice dialog.
    void StartPractice(const DlgPractice& practice);
    // The online manager's game start, played or watched.
    void OnGameStarted(const CGuid& opponentOrHost, const GameSettings& settings);
    // "watch" in the lobby: box 19 until the host's game reaches this client.
    void Watch(const CGuid& host);
    // Box 19's "abort": only while no module runs.
    void AbortWatch();
    // A peer that could not be reached: the watch waiting for it ends with box 18, the card whose
    // invitation waits for it with box 17.
    void OnPeerConnectFailed(const CGuid& peer, const char* text);
    // The module start's wait, and the chat field's focus after a module; called on every idle step.
    void Step();

    bool IsPracticeRunning() const { return m_practiceRunning; }
    bool IsStarting() const { return m_starting != Start::None; }

    void On3DModuleClosed(bool normal) override;
    void On3DModuleChat(const std::string& text) override;

private:
    enum class Start { None, Practice, Online };

    // The record of an online game, played or watched.
    InitialData BuildOnlineRecord(const CGuid& opponentOrHost, const GameSettings& settings) const;
    void BeginModule(const std::string& linkId, const InitialData& record, Start kind);
    void OnStartFailed(Start kind);

    Druvel& m_controller;
    Boxes m_boxes;
    Start m_starting = Start::None;
    bool m_practiceRunning = false;
    // A module ended: the next idle step with a dialog gives the lobby's chat field the focus.
    bool m_moduleClosed = false;
    CGuid m_watchedHost;
};

}  // namespace lobby
