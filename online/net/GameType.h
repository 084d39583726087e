// Values of GameSettings::Type and bits of ClientState::Games.
#pragma once

#include <cstdint>

enum GameType : uint8_t {
    GameEightBall = 1,
    GameSnooker = 2,
    GameNineBall = 4,
    GameStraightPool = 8,
};
