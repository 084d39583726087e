/*
 * Runs one match's turn flow: Init builds the rules and both players from the lobby data, each
 * finished local shot is judged by the rules, which decide turn passing, cue-ball placement and
 * respots, and in online play the resulting turn state is serialised and sent, while a received
 * result is kept and applied later. A shot clock runs on a timer thread whose callback only moves
 * the atomic clock state from running to time-up and raises a flag; ProcessTimeUp on the main
 * thread then applies the penalty or ends the game. The three head-up state lines are rebuilt per
 * game type after each change.
 */
#include "game3d/play/Game.h"

#include "common/NameHash.h"
#include "game3d/play/TurnResult.h"
#include "game3d/physics/BallState.h"
#include "gamelink/InitialData.h"

#include <cstdio>
#include <cstdlib>

namespace {
// kTimeUpCode goes to UpdateStateInfo in the same parameter as outcome values, so it selects the
// time-up lines and the foul indicator.
constexpr uint32_t kScoreIndicator = 0;
constexpr uint32_t kClockIndicator = 1;
constexpr uint32_t kFoulIndicator = 10;
constexpr uint32_t kRackSound = 7;
constexpr uint32_t kTimeUpCode = 11;

const char* const kNineBallObjects[] = {"Object: (1) YELLOW", "Object: (2) BLUE",   "Object: (3) RED",
                                        "Object: (4) PURPLE", "Object: (5) ORANGE", "Object: (6) GREEN",
                                        "Object: (7) BROWN",  "Object: (8) BLACK",  "Object: (9) GAME BALL"};
const char* const kSnookerColours[] = {"YELLOW", "GREEN", "BROWN", "BLUE", "PINK", "BLACK"};

// Before the table is opened the time-up shows as a foul, afterwards as a lost turn, matching
// PenaliseTimeUp, which passes the turn only once opened.
const char* TimeUpLine(const GameRules& rules) { return rules.HasOpened() ? "TIME UP - TURN LOOSED" : "TIME UP FOUL"; }
}  // namespace

Game::Game() : m_timers(std::make_unique<sys::TimerQueue>()) {}

Game::~Game() {
    // Stops the timer thread (waiting for a callback in flight) before any other member goes.
    m_timers.reset();
}

void Game::Init(const InitialData& data) {
    // The previous match's timer is deleted and the clock held in setting-up, so OnShotClock's
    // running-to-time-up exchange cannot succeed until a turn starts the clock.
    DeleteShotTimer();
    m_clockState.exchange(ClockSettingUp);
    m_timeUpPending.store(false);
    m_gameOver = false;
    m_timeUpCount = 0;
    m_botLevel = 0;
    m_pendingTurnResult.clear();
    // Both records are reset before the names are set, so no score or pocketed list carries over.
    m_players[0] = m_players[1] = PlayerRecord{};
    m_rules.reset(CreateGameRules(data.GameKind));
    m_players[0].Name = InitialData::GetName(data.PlayerAName);
    m_players[1].Name = InitialData::GetName(data.PlayerBName);
    // Any non-zero FirstPlayer selects player B, index 1.
    m_firstPlayer = m_currentPlayer = data.FirstPlayer != 0 ? 1 : 0;
    // Seconds are cut to whole minutes: 90 gives 1, and anything under 60 gives 0, which DueTimeMs
    // treats as no clock.
    m_shotTimeMinutes = data.ShotTimeLimit / 60;
    // A is remote only for a spectator, B online or for a spectator, so IsSpectating holds exactly
    // when both are remote.
    m_players[0].Remote = data.PlayMode == PlayModeSpectator;
    m_players[1].Remote = data.PlayMode == PlayModeOnline || data.PlayMode == PlayModeSpectator;
    m_vsComputer = data.PlayMode == PlayModeComputer;
    // SetupBot reads player B's name, so it has to follow the names being set.
    if (m_vsComputer)
        SetupBot();
    m_placement = m_rules->NewGame(m_players);
    UpdateStateInfo(0);
}

void Game::SetupBot() {
    const uint32_t name = NameHash(m_players[1].Name);
    // Bot Master gives level 1, Bot Expert 2, any other name 0.
    m_botLevel = name == NameHash("Bot Master") ? 1 : name == NameHash("Bot Expert") ? 2 : 0;
    m_services->SetupBot(m_players[1], m_botLevel, m_currentPlayer == 1);
}

TurnPlayers Game::Turn() {
    return TurnPlayers{GetCurrentPlayer(), GetOtherPlayer(), m_placement, m_services->BallStates()};
}

uint32_t Game::DueTimeMs() const {
    // Example: a 1-minute limit gives a local player 1*60000+10000 = 70000 ms; for a remote player
    // the minutes become at least 2, giving 2*60000+25000 = 145000 ms.
    if (m_shotTimeMinutes == 0 || IsSpectating())
        return 0;
    if (!IsCurrentRemote())
        return m_shotTimeMinutes * 60000 + 10000;
    const uint32_t minutes = m_shotTimeMinutes + 1 > 2 ? m_shotTimeMinutes + 1 : 2;
    return minutes * 60000 + 25000;
}

void Game::ArmShotTimer() {
    DeleteShotTimer();
    const uint32_t due = DueTimeMs();
    if (due != 0)
        m_shotTimer = m_timers->Create(due, [this] { OnShotClock(true); });
}

void Game::DeleteShotTimer() {
    if (m_shotTimer == 0)
        return;
    m_timers->Delete(m_shotTimer, false);
    m_shotTimer = 0;
}

void Game::RestartClock() {
    // The state stays setting-up while the timer is re-armed; a timer firing before the final
    // exchange finds no running clock and its time-up is ignored.
    m_clockState.exchange(ClockSettingUp);
    m_services->UpdateIndicator(kClockIndicator);
    ArmShotTimer();
    m_clockState.exchange(ClockRunning);
}

void Game::StartTurn() {
    m_services->StopSound(kRackSound);
    if (m_gameOver)
        return;
    RestartClock();
}

bool Game::TryStopClock() {
    // Succeeds only from running or setting-up; if the timer thread already set time-up it returns
    // false and the pending time-up stands, so a strike and a time-up never both take effect. The
    // timer is deleted in either case.
    uint32_t expected = ClockRunning;
    bool stopped = m_clockState.compare_exchange_strong(expected, ClockStopped);
    if (!stopped) {
        expected = ClockSettingUp;
        stopped = m_clockState.compare_exchange_strong(expected, ClockStopped);
    }
    DeleteShotTimer();
    return stopped;
}

void Game::StopClock() {
    // Unlike TryStopClock this forces the stopped state whatever the clock held.
    DeleteShotTimer();
    m_clockState.exchange(ClockStopped);
}

void Game::ResumeAfterNoShot() {
    // Only a stopped clock is restarted; after the game ends, or with the clock running or timed
    // out, nothing happens.
    if (m_gameOver || m_clockState.load() != ClockStopped)
        return;
    RestartClock();
}

void Game::OnShotFinished(const ShotReport& report) {
    // Only the side whose player shot judges it; the other side takes the outcome from
    // ApplyTurnResult.
    if (IsCurrentRemote() || m_gameOver)
        return;
    ShotContext context{report,       GetCurrentPlayer(),       GetOtherPlayer(),
                        m_placement,  m_services->BallStates(), m_services->IsOnline(),
                        m_vsComputer, m_currentPlayer};
    m_rules->EvaluateShot(context);
    const ShotOutcome outcome = context.Outcome;
    // The placement comes from the outcome before any turn switch, while AfterShot below already
    // sees the switched turn.
    m_placement = m_rules->GetPlacement(outcome);

    switch (outcome) {
        case OutcomeContinue:
            // Only a continue or a pass resets the time-up count; fouls and other outcomes leave
            // it as it is.
            m_timeUpCount = 0;
            break;
        case OutcomePass:
            SwitchTurn();
            m_timeUpCount = 0;
            break;
        case OutcomeFoul:
        case OutcomeFoulBallInHand:
        case OutcomeBreakFoul:
        case OutcomeFoulInOff:
            SwitchTurn();
            break;
        case OutcomeReRack:
            // A re-rack respots nothing, since the whole rack is reset.
            context.Respot.clear();
            m_services->RerackBalls();
            break;
        default:
            break;
    }

    m_services->RespotBalls(context.Respot);
    TurnPlayers turn = Turn();
    m_rules->AfterShot(outcome, turn);
    UpdateStateInfo(outcome);
    m_services->UpdateIndicator(kScoreIndicator);

    if (m_services->IsOnline()) {
        // Taken after respots, AfterShot and the turn switch, so the peer receives the state play
        // goes on from.
        TurnResultState state = CurrentTurnState();
        state.Outcome = outcome;
        m_rules->SaveState(state.RulesState);
        std::vector<uint8_t> bytes;
        WriteTurnResult(state, bytes);
        m_services->SendTurnResult(bytes);
    }

    if (outcome >= OutcomeWin) {
        // Outcome 8: the shooter won; 9 and 10: he lost. `lost` always speaks of player A.
        const bool lost = outcome == OutcomeWin ? m_currentPlayer != 0 : m_currentPlayer == 0;
        // Example: player B wins with OutcomeWin, so lost is true; a loss by fouls ends with
        // EndFouls, other deciding outcomes with EndPlayed.
        EndGame(outcome == OutcomeLossByFouls ? EndFouls : EndPlayed, lost, false);
        return;
    }
    // A game that goes on gets a fresh clock for whoever is now on turn.
    RestartClock();
}

TurnResultState Game::CurrentTurnState() {
    TurnResultState state;
    state.Balls = m_services->BallStates();
    state.Players[0] = m_players[0];
    state.Players[1] = m_players[1];
    state.CurrentPlayer = m_currentPlayer;
    state.Placement = m_placement;
    state.FirstPlayer = m_firstPlayer;
    return state;
}

void Game::ReceiveTurnResult(const std::vector<uint8_t>& bytes) {
    // Only the latest payload is kept; a spectator applies it at once when the balls are still,
    // otherwise it waits for ApplyTurnResult.
    m_pendingTurnResult = bytes;
    if (IsSpectating() && !m_services->BallsMoving())
        ApplyTurnResult();
}

bool Game::ApplyTurnResult() {
    if (m_pendingTurnResult.empty())
        return false;
    // The current state is the base ReadTurnResult overwrites, and the shooter is read before the
    // current player changes, because lost below speaks of the shooter.
    TurnResultState state = CurrentTurnState();
    const uint32_t shooter = m_currentPlayer;
    // A turn result that does not read whole changes nothing.
    const bool whole = ReadTurnResult(m_pendingTurnResult, state, IsSpectating());
    m_pendingTurnResult.clear();
    if (whole) {
        m_services->BallStates() = std::move(state.Balls);
        m_players[0] = std::move(state.Players[0]);
        m_players[1] = std::move(state.Players[1]);
        // The mask keeps the index at 0 or 1.
        m_currentPlayer = state.CurrentPlayer & 1;
        m_placement = static_cast<CueBallPlacement>(state.Placement);
        m_rules->LoadState(state.RulesState);
        UpdateStateInfo(state.Outcome);
        m_services->UpdateIndicator(kScoreIndicator);
        // The peer's shot decided the frame: this side reports its own end too, or its clock would run on and
        // end the game as the peer's disconnection, a win for both.
        if (state.Outcome >= OutcomeWin && !IsSpectating()) {
            // Example: shooter 0 with OutcomeWin gives lost false, so player A is reported as
            // winner.
            const bool lost = state.Outcome == OutcomeWin ? shooter != 0 : shooter == 0;
            StopClock();
            EndGame(state.Outcome == OutcomeLossByFouls ? EndFouls : EndPlayed, lost, false);
            return true;
        }
    } else {
        std::fprintf(stderr, "turn result rejected: the payload does not read whole\n");
    }
    // A rejected payload and an applied one both restart the clock for the player now on turn.
    RestartClock();
    return true;
}

void Game::OnShotClock(bool timerFired) {
    if (!timerFired)
        return;
    // Only a running clock can time out; a clock being set up, stopped by a strike or already
    // timed out makes the callback do nothing.
    uint32_t expected = ClockRunning;
    if (m_clockState.compare_exchange_strong(expected, ClockTimeUp))
        m_timeUpPending.store(true);
}

void Game::ProcessTimeUp() {
    // The exchange clears the flag, so each handed-over time-up is handled once.
    if (!m_timeUpPending.exchange(false))
        return;
    DeleteShotTimer();
    HandleTimeUp();
}

void Game::HandleTimeUp() {
    // A remote player's clock running out here ends the game as a disconnection, with this side
    // not losing.
    if (IsCurrentRemote()) {
        EndGame(EndDisconnected, false, false);
        return;
    }
    // The count includes this time-up: the first two are penalised, the third ends the game with A
    // losing only if A is on turn.
    if (++m_timeUpCount >= 3) {
        // The player on turn ran out of time for the third time: he loses.
        EndGame(EndFouls, m_currentPlayer == 0, false);
        return;
    }
    if (m_services->IsOnline())
        m_services->SendTimeUp();
    PenaliseTimeUp();
    // The penalty can decide the frame; OutcomeWin makes the player now on turn the winner, any
    // other decision the opponent, and lost is true when B wins.
    const ShotOutcome decided = m_rules->CheckScoreLimit(Turn());
    if (decided != OutcomeNone) {
        const uint32_t winner = decided == OutcomeWin ? m_currentPlayer : m_currentPlayer ^ 1;
        EndGame(EndPlayed, winner != 0, false);
        return;
    }
    RestartClock();
}

void Game::OnPeerTimeUp() {
    // Forcing time-up before the penalty makes the local timer's running-to-time-up exchange fail,
    // so it cannot add a second time-up.
    DeleteShotTimer();
    m_clockState.exchange(ClockTimeUp);
    PenaliseTimeUp();
    RestartClock();
}

// Own or the peer's: once the table is open the turn passes, and the rules set the foul's placement.
void Game::PenaliseTimeUp() {
    if (m_rules->HasOpened())
        SwitchTurn();
    TurnPlayers turn = Turn();
    m_placement = m_rules->OnTimeUp(turn);
    UpdateStateInfo(kTimeUpCode);
    m_services->UpdateIndicator(kScoreIndicator);
}

void Game::EndGame(GameEndReason reason, bool lost, bool fromPeer) {
    // Set first on every path, so OnShotFinished, StartTurn and ResumeAfterNoShot stop at once,
    // even while an online end is still awaited.
    m_gameOver = true;
    const bool online = m_services->IsOnline();
    if (online && !fromPeer) {
        // Shown when the lobby client answers with its own end of game.
        m_services->SendGameOver(reason, !lost);
        return;
    }
    if (online)
        m_services->ActivateWindow();
    m_services->PostGameEvent(UIEventGameOver, reason, lost ? 1 : 0);
}

void Game::UpdateStateInfo(uint32_t code) {
    // Before Init creates the rules there is nothing to show.
    if (!m_rules)
        return;
    // All three lines are emptied, so a line not set below stays blank.
    m_stateLines = {};
    // Game types 0, 2 and 3 have builders; any other type posts blank lines.
    switch (m_rules->GetGameType()) {
        case 0:
            StateLinesPool(code);
            break;
        case 2:
            StateLinesSnooker(code);
            break;
        case 3:
            StateLines9Ball(code);
            break;
        default:
            break;
    }
    m_services->PostGameEvent(UIEventGameInfo, GameInfoStateLines, 0);
    // Any code from OutcomeFoul through OutcomeReRack, or the time-up code, lights the foul
    // indicator.
    if ((code >= OutcomeFoul && code <= OutcomeReRack) || code == kTimeUpCode)
        m_services->ActivateIndicator(kFoulIndicator);
}

void Game::StateLinesPool(uint32_t code) {
    const PlayerRecord& p = GetCurrentPlayer();
    // Seven pocketed balls put the game ball on; the opening-shot code then overrides
    // m_stateLines[1].
    if (p.Pocketed.size() == 7)
        m_stateLines[1] = "Object: GAME BALL (8)";
    else if (p.Target == 1)
        m_stateLines[1] = "OPEN TABLE";
    if (code == 0)
        m_stateLines[1] = "OPENING SHOT";
    if (code == OutcomeFoulBallInHand || code == OutcomeBreakFoul || code == OutcomeFoulInOff)
        m_stateLines[0] = "FOUL PENALTY";
    else if (code == OutcomeReRack)
        m_stateLines[0] = "REBREAK";
    else if (code == kTimeUpCode)
        m_stateLines[0] = TimeUpLine(*m_rules);
    if (m_placement == PlacementHeadArea)
        m_stateLines[2] = "CUE BALL BEHIND HEAD STRING";
    else if (m_placement == PlacementAnywhere)
        m_stateLines[2] = "CUE BALL IN HAND";
}

void Game::StateLines9Ball(uint32_t code) {
    const PlayerRecord& p = GetCurrentPlayer();
    if (code == OutcomeFoulBallInHand)
        m_stateLines[0] = "FOUL PENALTY";
    else if (code == kTimeUpCode)
        m_stateLines[0] = TimeUpLine(*m_rules);
    // A negative BallOn still names its ball: -3 shows "Object: (3) RED" and below replaces the
    // placement line with the push-out text.
    const int on = std::abs(p.BallOn);
    if (on >= 1 && on <= 9)
        m_stateLines[1] = kNineBallObjects[on - 1];
    if (m_placement == PlacementHeadArea)
        m_stateLines[2] = "CUE BALL BEHIND HEAD STRING";
    else if (m_placement == PlacementAnywhere)
        m_stateLines[2] = "CUE BALL IN HAND";
    if (p.BallOn < 0)
        m_stateLines[2] = "PUSH OUT possible";
}

void Game::StateLinesSnooker(uint32_t code) {
    const PlayerRecord& p = GetCurrentPlayer();
    // The sign marks a free ball: b = -17 gives on 17, kSnookerColours[1], and the line "Object:
    // (FREE) GREEN ball".
    const int b = p.BallOn;
    const int on = std::abs(b);
    if (m_placement == PlacementInD)
        m_stateLines[2] = "CUE BALL WITHING THE D zone";
    if (p.Target == 4) {
        // Only b equal to 1 shows the plain red; any other value shows it as free.
        m_stateLines[1] = b == 1 ? "Object: RED ball" : "Object: (FREE) RED ball";
    } else if (p.Target == 5 && on == 8) {
        m_stateLines[1] = b == 8 ? "Object: COLOR ball" : "Object: (FREE) COLOR ball";
    } else if (p.Target == 5 && on >= 16 && on <= 21) {
        m_stateLines[1] = std::string(b > 0 ? "Object: " : "Object: (FREE) ") + kSnookerColours[on - 16] + " ball";
    }
    if (code == OutcomeFoul || code == OutcomeFoulInOff)
        m_stateLines[0] = b > 0 ? "FOUL PENALTY" : "FOUL - SNOOKERED";
    else if (code == kTimeUpCode)
        m_stateLines[0] = b > 0 ? "TIME UP FOUL" : "TIME UP FOUL - SNOOKERED";
}
