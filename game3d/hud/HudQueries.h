// Small questions about the match and the input that several indicators ask.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// Player A's and player B's names.
std::pair<std::string, std::string> GetPlayerNames();
// The game has a computer opponent and player B is on turn.
bool IsComputerOnTurn();
// The player on turn is not controlled here: remote, or the computer.
bool IsObserving();

// Queries on an action word (bit n set while action n is active); bit 17 never counts.
bool IsAnyActionActive(uint32_t actions, uint32_t a, uint32_t b, uint32_t c);
bool IsActionActive(uint32_t actions, uint32_t a);
bool IsActionInactive(uint32_t actions, uint32_t a);
