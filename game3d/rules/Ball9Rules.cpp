/*
 * Nine-ball rules on the GameRules interface. NewGame resets the break flag and the foul counts.
 * EvaluateShot turns the report's first hits and pocketed balls into an outcome and a list of
 * balls to respot, then sets the next ball on for both players. A negative BallOn marks a
 * push-out: EvaluateShot and OnTimeUp clear the sign before they use the ball number. SaveState
 * and LoadState carry only the opened flag, so the foul counts stay on this side.
 */
#include "game3d/rules/Ball9Rules.h"

#include "game3d/physics/BallState.h"
#include "game3d/physics/ShotReport.h"

#include <algorithm>
#include <cstdlib>

// Both players start on ball 1, and the cue ball starts in the head area. Pocketed lists and
// points are left as they are.
CueBallPlacement Ball9Rules::NewGame(PlayerRecord players[2]) {
    m_opened = false;
    m_fouls[0] = m_fouls[1] = 0;
    players[0].BallOn = players[1].BallOn = 1;
    return PlacementHeadArea;
}

// Before the opening, a legal shot must hit the lowest ball first, must not scratch, and must
// either pot a ball or send object balls to four or more cushions. On a push-out only a scratch
// fouls. After that, any pot or any cushion contact after the hit is enough.
bool Ball9Rules::IsFoul(const ShotContext& context, bool pushOut, bool lowestFirst, bool cuePocketed,
                        bool anything) const {
    const ShotReport& report = context.Report;
    if (!m_opened)
        return !(lowestFirst && !cuePocketed && (report.objectBallCushionCount >= 4 || anything));
    if (pushOut)
        return cuePocketed;
    const bool cushion = report.cueCushionsAfterHit >= 1 || report.objectBallCushionCount > 0;
    return !(lowestFirst && !cuePocketed && (cushion || anything));
}

void Ball9Rules::EvaluateShot(ShotContext& context) {
    PlayerRecord& player = context.Current;
    // For example, BallOn -3 means a push-out with ball 3 on; BallOn becomes 3 before the
    // first-hit check.
    const bool pushOut = player.BallOn < 0;
    player.BallOn = static_cast<int8_t>(std::abs(player.BallOn));
    const auto& hits = context.Report.firstHitBalls;
    // The ball on counts as hit first if it is anywhere in firstHitBalls.
    const bool lowestFirst = std::find(hits.begin(), hits.end(), static_cast<uint32_t>(player.BallOn)) != hits.end();

    bool cuePocketed = false, ninePocketed = false, objectPocketed = false;
    for (uint32_t ball : context.Report.pocketedBalls) {
        if (ball == 0) {
            cuePocketed = true;
            context.Respot.push_back(ball);
        } else if (ball == 9) {
            ninePocketed = true;
        } else {
            objectPocketed = true;
            player.Pocketed.push_back(ball);
        }
    }

    const bool opening = !m_opened;
    const bool foul = IsFoul(context, pushOut, lowestFirst, cuePocketed, objectPocketed || ninePocketed);
    // With FoulsPerPlayer, the shooter's index picks that player's slot. Otherwise both players
    // share slot 0.
    uint32_t& fouls = m_fouls[context.FoulsPerPlayer ? (context.Shooter & 1) : 0];
    if (!foul) {
        fouls = 0;
        // A push-out that pots the nine without hitting the ball on first is not a win: the nine
        // is respotted and the turn passes.
        if (ninePocketed && pushOut && player.BallOn != 9 && !lowestFirst) {
            context.Respot.push_back(9);
            context.Outcome = OutcomePass;
        } else if (ninePocketed) {
            player.Pocketed.push_back(9);
            context.Outcome = OutcomeWin;
        } else {
            context.Outcome = objectPocketed ? OutcomeContinue : OutcomePass;
        }
    } else {
        if (ninePocketed)
            context.Respot.push_back(9);
        ++fouls;
        // For example, online, a third foul in a row gives a loss by fouls. Offline the limit is
        // the fifth.
        const uint32_t limit = context.Online ? 3 : 5;
        context.Outcome = fouls >= limit ? OutcomeLossByFouls : OutcomeFoulBallInHand;
    }

    if (context.Outcome != OutcomeWin && context.Outcome != OutcomeLossByFouls) {
        // Finds the first unpocketed ball from 1 to 9. If none is found, or States is shorter, it
        // stays 9.
        int8_t lowest = 9;
        for (uint32_t ball = 1; ball < 10 && ball < context.States.size(); ++ball) {
            if (!context.States[ball].Pocketed) {
                lowest = static_cast<int8_t>(ball);
                break;
            }
        }
        // After a legal opening the next shot may be a push-out.
        const int8_t on = opening && !foul ? static_cast<int8_t>(-lowest) : lowest;
        // Both players get the same ball on, so whoever shoots next reads it from their own
        // record.
        context.Current.BallOn = context.Other.BallOn = on;
    }
    // Set after every shot, so the opening test in IsFoul applies only to the first evaluated
    // shot.
    m_opened = true;
}

CueBallPlacement Ball9Rules::GetPlacement(ShotOutcome outcome) const {
    // Only a plain foul gives ball in hand anywhere. Every other outcome, a loss by fouls
    // included, leaves the cue ball as it lies.
    return outcome == OutcomeFoulBallInHand ? PlacementAnywhere : PlacementAsItLies;
}

void Ball9Rules::SaveState(std::vector<uint8_t>& bytes) const { bytes.assign(1, m_opened ? 1 : 0); }

// An empty payload is rejected. Any nonzero first byte means the break has been played.
bool Ball9Rules::LoadState(const std::vector<uint8_t>& bytes) {
    if (bytes.empty())
        return false;
    m_opened = bytes[0] != 0;
    return true;
}

// Nine-ball queues no balls for later crediting, so the list is empty and the result is false.
bool Ball9Rules::GetOpenTableBalls(std::vector<uint8_t>& balls) const {
    balls.clear();
    return false;
}

// A time-up cancels a pending push-out for both players. The head area is kept if that was the
// placement; otherwise the cue ball goes anywhere.
CueBallPlacement Ball9Rules::OnTimeUp(TurnPlayers& players) {
    players.Current.BallOn = static_cast<int8_t>(std::abs(players.Current.BallOn));
    players.Other.BallOn = static_cast<int8_t>(std::abs(players.Other.BallOn));
    return players.Placement == PlacementHeadArea ? PlacementHeadArea : PlacementAnywhere;
}
