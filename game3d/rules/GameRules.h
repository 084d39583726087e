// The rule set of one discipline: what a shot means, where the cue ball goes next, what a time-up costs,
// and which of its state travels to the peer. Implemented by PoolRules, Ball9Rules and SnookerRules;
// owned and called by Game.
#pragma once

#include "game3d/rules/PlayerRecord.h"

#include <cstdint>
#include <vector>

struct BallState;
class ShotReport;

// Everything one evaluation reads and writes.
struct ShotContext {
    const ShotReport& Report;
    PlayerRecord& Current;
    PlayerRecord& Other;
    CueBallPlacement Placement;
    // The ball set's current states, one per ball in ball-number order.
    const std::vector<BallState>& States;
    // The link carries game messages (every play mode but practice).
    bool Online = false;
    // Against the computer each side's fouls count only against that side.
    bool FoulsPerPlayer = false;
    // Index (0 = A, 1 = B) of the player who shot.
    uint32_t Shooter = 0;
    ShotOutcome Outcome = OutcomeNone;
    // Balls (0 = cue ball) the ball set puts back on the table after the evaluation.
    std::vector<uint32_t> Respot;
};

// The players around a time-up or the end of a turn, the player on turn first.
struct TurnPlayers {
    PlayerRecord& Current;
    PlayerRecord& Other;
    CueBallPlacement Placement;
    const std::vector<BallState>& States;
};

class GameRules {
public:
    virtual ~GameRules() = default;

    virtual uint32_t GetGameType() const = 0;
    virtual uint32_t GetBallCount() const = 0;
    virtual CueBallPlacement NewGame(PlayerRecord players[2]) = 0;
    virtual void EvaluateShot(ShotContext& context) = 0;
    virtual CueBallPlacement GetPlacement(ShotOutcome outcome) const = 0;
    virtual void SaveState(std::vector<uint8_t>& bytes) const = 0;
    virtual bool LoadState(const std::vector<uint8_t>& bytes) = 0;
    virtual bool GetOpenTableBalls(std::vector<uint8_t>& balls) const = 0;
    virtual bool HasOpened() const = 0;
    virtual CueBallPlacement OnTimeUp(TurnPlayers& players) = 0;
    virtual void AfterShot(ShotOutcome outcome, TurnPlayers& players) = 0;
    // A frame decided by the score alone outside a shot (a time-up penalty): OutcomeWin or OutcomeLoss
    // for the player on turn, else OutcomeNone.
    virtual ShotOutcome CheckScoreLimit(const TurnPlayers&) const { return OutcomeNone; }
};

// The rule set of a game kind of the start-up record: 2 snooker, 3 nine-ball, anything else eight-ball.
GameRules* CreateGameRules(uint32_t gameKind);
