// Nine-ball: the lowest ball first, a push-out after the opening, the nine to win, three fouls in a row lose.
#pragma once

#include "game3d/rules/GameRules.h"

class Ball9Rules final : public GameRules {
public:
    uint32_t GetGameType() const override { return 3; }
    uint32_t GetBallCount() const override { return 10; }
    CueBallPlacement NewGame(PlayerRecord players[2]) override;
    void EvaluateShot(ShotContext& context) override;
    CueBallPlacement GetPlacement(ShotOutcome outcome) const override;
    void SaveState(std::vector<uint8_t>& bytes) const override;
    bool LoadState(const std::vector<uint8_t>& bytes) override;
    bool GetOpenTableBalls(std::vector<uint8_t>& balls) const override;
    bool HasOpened() const override { return m_opened; }
    CueBallPlacement OnTimeUp(TurnPlayers& players) override;
    void AfterShot(ShotOutcome, TurnPlayers&) override {}

private:
    bool IsFoul(const ShotContext& context, bool pushOut, bool lowestFirst, bool cuePocketed, bool anything) const;

    bool m_opened = false;
    // Fouls in a row; one count for the whole table unless each side keeps its own.
    uint32_t m_fouls[2] = {0, 0};
};
