// The computer opponent of a game against the computer, as the cue asks it for its shot: the classic
// pool opponent reading a copy of the balls that stays put while the ball set's keyframes grow and move.
#pragma once

#include "game3d/cue/BotOpponent.h"
#include "game3d/bot/BotPoolClassic.h"
#include "game3d/physics/BallState.h"

#include <vector>

class ComputerOpponent final : public BotOpponent {
public:
    ComputerOpponent();

    void Setup(PlayerRecord& player, int32_t level, bool opening) { m_bot.Setup(player, level, opening); }
    void GetShot(double elapsedSeconds, Point2D& direction, float& elevation, float& tipGap, float& speed) override;
    void OnCueLifted(float lift) override { m_bot.OnCueLifted(lift); }

    const BotPoolClassic& Bot() const { return m_bot; }

private:
    std::vector<BallState> m_balls;
    BotPoolClassic m_bot;
};
