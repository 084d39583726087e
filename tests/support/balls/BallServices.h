// The game's services wired to the ball set, shared by the ball set's tests and its benchmark.
#pragma once

#include "game3d/balls/Balls.h"
#include "tests/support/play/QuietGameServices.h"

// The ball operations go to the ball set; the rest is silent.
class BallServices final : public QuietGameServices {
public:
    void RespotBalls(const std::vector<uint32_t>& balls) override { Balls::Instance().Respot(balls); }
    void RerackBalls() override { Balls::Instance().Rerack(); }
    bool BallsMoving() const override { return Balls::Instance().IsMoving(); }
    std::vector<BallState>& BallStates() override { return Balls::Instance().BallStates(); }
};
