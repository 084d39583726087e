// The game's services with nothing behind them: a plain list of ball states and a record of the computer
// opponent's set-up. Tests and benchmarks override what they watch.
#pragma once

#include "game3d/physics/BallState.h"
#include "game3d/play/GameServices.h"

#include <vector>

class QuietGameServices : public GameServices {
public:
    std::vector<BallState> states;
    PlayerRecord* botPlayer = nullptr;
    uint32_t botLevel = 0;
    bool botMovesFirst = false;

    void RespotBalls(const std::vector<uint32_t>&) override {}
    void RerackBalls() override {}
    bool BallsMoving() const override { return false; }
    std::vector<BallState>& BallStates() override { return states; }
    bool IsOnline() const override { return false; }
    bool SendTurnResult(const std::vector<uint8_t>&) override { return true; }
    void SendGameOver(uint32_t, bool) override {}
    void SendTimeUp() override {}
    void PostGameEvent(uint32_t, uint32_t, uint32_t) override {}
    void UpdateIndicator(uint32_t) override {}
    void ActivateIndicator(uint32_t) override {}
    void StopSound(uint32_t) override {}
    void ActivateWindow() override {}
    void SetupBot(PlayerRecord& player, uint32_t level, bool movesFirst) override {
        botPlayer = &player;
        botLevel = level;
        botMovesFirst = movesFirst;
    }
};
