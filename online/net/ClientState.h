// A player's wishes and numbers as the master server and peers exchange them.
#pragma once

#include <cstdint>

struct ClientState {
    // GameType bits of the disciplines wanted.
    uint8_t Games = 0;
    // 1 training, 2 rating, 4 coins.
    uint8_t PlayFor = 0;
    // PlayerState.
    uint8_t State = 0;
    uint16_t Rating = 0;
    uint16_t Coins = 0;

    bool operator==(const ClientState&) const = default;
};
