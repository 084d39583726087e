// What the game flow calls in the rest of the module: the ball set, the link to the lobby client, the
// head-up display and the sounds. The module's start-up wires the real ones; tests record the calls.
#pragma once

#include "game3d/rules/PlayerRecord.h"

#include <cstdint>
#include <string>
#include <vector>

struct BallState;

class GameServices {
public:
    virtual ~GameServices() = default;

    // Ball set.
    virtual void RespotBalls(const std::vector<uint32_t>& balls) = 0;
    virtual void RerackBalls() = 0;
    virtual bool BallsMoving() const = 0;
    virtual std::vector<BallState>& BallStates() = 0;

    // Link to the lobby client.
    virtual bool IsOnline() const = 0;
    virtual bool SendTurnResult(const std::vector<uint8_t>& bytes) = 0;
    virtual void SendGameOver(uint32_t reason, bool won) = 0;
    virtual void SendTimeUp() = 0;

    // Head-up display, window and sounds.
    virtual void PostGameEvent(uint32_t type, uint32_t id, uint32_t param) = 0;
    virtual void UpdateIndicator(uint32_t slot) = 0;
    virtual void ActivateIndicator(uint32_t slot) = 0;
    virtual void StopSound(uint32_t soundEvent) = 0;
    virtual void ActivateWindow() = 0;

    // Computer opponent: plays `player` at `level` (0, 1, 2).
    virtual void SetupBot(PlayerRecord& player, uint32_t level, bool movesFirst) = 0;
};
