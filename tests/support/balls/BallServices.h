// The game's services wired to the ball set, shared by the ball set's tests and its benchmark.
#pragma once

#include "game3d/balls/Balls.h"
#include "game3d/play/GameServices.h"

// The ball operations go to the ball set; the rest is silent.
class BallServices final : public GameServices {
public:
    void RespotBalls(const std::vector<uint32_t>& balls) override { Balls::Instance().RespotBalls(balls); }
    void RerackBalls() override { Balls::Instance().RerackBalls(); }
    bool BallsMoving() const override { return Balls::Instance().BallsMoving(); }
    std::vector<BallState>& BallStates() override { return Balls::Instance().BallStates(); }
    bool IsOnline() const override { return false; }
    bool SendTurnResult(const std::vector<uint8_t>&) override { return true; }
    void SendGameOver(uint32_t, bool) override {}
    void SendTimeUp() override {}
    void PostGameEvent(uint32_t, uint32_t, uint32_t) override {}
    void UpdateIndicator(uint32_t) override {}
    void ActivateIndicator(uint32_t) override {}
    void StopSound(uint32_t) override {}
    void ActivateWindow() override {}
    void SetupBot(PlayerRecord&, uint32_t, bool) override {}
};
