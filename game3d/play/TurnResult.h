// The game state after a shot as the shooter's module sends it (link code 134): both players, the
// player on turn, the table state, the outcome, every ball's place and the rule set's saved state.
#pragma once

#include "game3d/physics/BallState.h"
#include "game3d/rules/PlayerRecord.h"

#include <cstdint>
#include <vector>

struct TurnResultState {
    std::vector<BallState> Balls;
    PlayerRecord Players[2];
    uint32_t CurrentPlayer = 0;
    uint32_t Placement = 0;
    uint32_t Outcome = 0;
    // The game's first player: 0 player A, 1 player B.
    uint32_t FirstPlayer = 0;
    std::vector<uint8_t> RulesState;
};

void WritePlayerRecord(const PlayerRecord& record, std::vector<uint8_t>& out);
bool ReadPlayerRecord(PlayerRecord& record, const std::vector<uint8_t>& payload, size_t& position);

void WriteTurnResult(const TurnResultState& state, std::vector<uint8_t>& out);

// Reads the opponent's turn result into this side's view (the sender's player A is our player B), or,
// when `watching`, the watched game's in the order of its first player. `state` is changed only when
// the whole payload reads with values in range; otherwise the result is rejected whole with false.
// The rule set's saved state is the rest of the payload and is checked by the rule set that loads it.
bool ReadTurnResult(const std::vector<uint8_t>& payload, TurnResultState& state, bool watching);
