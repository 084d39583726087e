/*
 * Answers match questions through the Game singleton and tests single bits of an action word for
 * the indicators.
 */
#include "game3d/hud/HudQueries.h"

#include "game3d/play/Game.h"

namespace {
constexpr uint32_t kIgnoredAction = 17;

// The n < 32 check keeps the shift defined for any input, so an out-of-range action reads as
// inactive.
bool Bit(uint32_t actions, uint32_t n) { return n < 32 && n != kIgnoredAction && (actions >> n & 1) != 0; }
}  // namespace

std::pair<std::string, std::string> GetPlayerNames() {
    Game& game = Game::Instance();
    return {game.GetPlayer(0).Name, game.GetPlayer(1).Name};
}

bool IsComputerOnTurn() { return Game::Instance().IsComputerOnTurn(); }

// A remote player on turn and the computer on turn both count as observing.
bool IsObserving() { return Game::Instance().IsCurrentRemote() || IsComputerOnTurn(); }

bool IsAnyActionActive(uint32_t actions, uint32_t a, uint32_t b, uint32_t c) {
    return Bit(actions, a) || Bit(actions, b) || Bit(actions, c);
}

bool IsActionActive(uint32_t actions, uint32_t a) { return Bit(actions, a); }

bool IsActionInactive(uint32_t actions, uint32_t a) { return !Bit(actions, a); }
