// One match: the rule set, the two players, whose turn it is, where the cue ball may go, the turn
// results in both directions, the state lines and the shot clock.
#pragma once

#include "common/Singleton.h"
#include "game3d/play/GameServices.h"
#include "game3d/rules/GameRules.h"
#include "gamelink/GameFinish.h"
#include "platform/sys/TimerQueue.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>

struct InitialData;
struct TurnResultState;
class ShotReport;

enum ClockState : uint32_t {
    ClockSettingUp = 0,
    ClockRunning = 1,
    ClockStopped = 2,
    ClockTimeUp = 3,
};

// Event types and identifiers that the game posts to the head-up display.
constexpr uint32_t UIEventGameInfo = 4;
constexpr uint32_t UIEventGameOver = 5;
constexpr uint32_t GameInfoStateLines = 2;

class Game : public Singleton<Game> {
public:
    ~Game() override;

    void SetServices(GameServices* services) { m_services = services; }
    void Init(const InitialData& data);

    GameRules* GetRules() const { return m_rules.get(); }
    PlayerRecord& GetCurrentPlayer() { return m_players[m_currentPlayer & 1]; }
    PlayerRecord& GetOtherPlayer() { return m_players[(m_currentPlayer & 1) ^ 1]; }
    PlayerRecord& GetPlayer(uint32_t index) { return m_players[index & 1]; }
    uint32_t GetCurrentPlayerIndex() const { return m_currentPlayer; }
    uint32_t GetFirstPlayer() const { return m_firstPlayer; }
    CueBallPlacement Placement() const { return m_placement; }
    void SwitchTurn() { m_currentPlayer ^= 1; }
    bool IsCurrentRemote() const { return m_players[m_currentPlayer & 1].Remote; }
    // A computer opponent plays player B and B is on turn.
    bool IsComputerOnTurn() const { return m_vsComputer && (m_currentPlayer & 1) == 1; }
    bool IsSpectating() const { return m_players[0].Remote && m_players[1].Remote; }
    bool IsGameOver() const { return m_gameOver; }
    const std::array<std::string, 3>& GetStateLines() const { return m_stateLines; }
    uint32_t GetShotTimeMinutes() const { return m_shotTimeMinutes; }
    uint32_t GetShotClockState() const { return m_clockState.load(); }
    uint32_t GetTimeUpCount() const { return m_timeUpCount; }
    uint32_t GetBotLevel() const { return m_botLevel; }
    // Milliseconds the shot clock allows the player on turn; 0 when no clock runs.
    uint32_t DueTimeMs() const;

    void StartTurn();
    bool TryStopClock();
    void StopClock();
    // A strike that made no shot: the same player goes on with a fresh clock, so a time-up stays possible.
    void ResumeAfterNoShot();
    void OnShotFinished(const ShotReport& report);
    void ReceiveTurnResult(const std::vector<uint8_t>& bytes);
    bool ApplyTurnResult();
    void OnPeerTimeUp();
    void EndGame(GameEndReason reason, bool lost, bool fromPeer);
    void UpdateStateInfo(uint32_t code);

    // Timer thread: decides between the time-up and a shot being struck, then hands the time-up over.
    void OnShotClock(bool timerFired);
    // Main thread, once per frame: handles a time-up that the shot clock handed over.
    void ProcessTimeUp();

protected:
    Game();

private:
    void SetupBot();
    void RestartClock();
    void ArmShotTimer();
    void DeleteShotTimer();
    void HandleTimeUp();
    void PenaliseTimeUp();
    TurnPlayers Turn();
    TurnResultState CurrentTurnState();
    void StateLinesPool(uint32_t code);
    void StateLines9Ball(uint32_t code);
    void StateLinesSnooker(uint32_t code);

    GameServices* m_services = nullptr;
    std::unique_ptr<GameRules> m_rules;
    PlayerRecord m_players[2];
    uint32_t m_firstPlayer = 0;
    uint32_t m_currentPlayer = 0;
    CueBallPlacement m_placement = PlacementNone;
    std::vector<uint8_t> m_pendingTurnResult;
    bool m_gameOver = false;
    bool m_vsComputer = false;
    uint32_t m_botLevel = 0;
    std::array<std::string, 3> m_stateLines;
    uint32_t m_timeUpCount = 0;
    uint32_t m_shotTimeMinutes = 0;
    std::atomic<uint32_t> m_clockState{ClockSettingUp};
    std::atomic<bool> m_timeUpPending{false};
    sys::TimerQueue::TimerId m_shotTimer = 0;
    // Declared last: destroyed first, so no timer callback outlives the game's state.
    std::unique_ptr<sys::TimerQueue> m_timers;
};
