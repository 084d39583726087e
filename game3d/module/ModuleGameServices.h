// The game flow's services in the running module: the ball set, the link to the lobby client, the
// head-up display through the interface's event queue, the sounds, the window and the computer opponent.
#pragma once

#include "game3d/module/ComputerOpponent.h"
#include "game3d/play/GameServices.h"

#include <memory>

class ModuleGameServices final : public GameServices {
public:
    void RespotBalls(const std::vector<uint32_t>& balls) override;
    void RerackBalls() override;
    bool BallsMoving() const override;
    std::vector<BallState>& BallStates() override;

    bool IsOnline() const override;
    bool SendTurnResult(const std::vector<uint8_t>& bytes) override;
    void SendGameOver(uint32_t reason, bool won) override;
    void SendTimeUp() override;

    void PostGameEvent(uint32_t type, uint32_t id, uint32_t param) override;
    void UpdateIndicator(uint32_t slot) override;
    void ActivateIndicator(uint32_t slot) override;
    void StopSound(uint32_t soundEvent) override;
    void ActivateWindow() override;

    void SetupBot(PlayerRecord& player, uint32_t level, bool movesFirst) override;
    ComputerOpponent* Opponent() const { return m_opponent.get(); }

private:
    std::unique_ptr<ComputerOpponent> m_opponent;
};
