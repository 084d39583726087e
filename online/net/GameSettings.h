// The settings of one game: the invitation being negotiated, then the game played or watched.
#pragma once

#include "online/net/CGuid.h"

#include <cstdint>
#include <string>
#include <vector>

struct GameSettings {
    static constexpr size_t kRackValues = 24;
    static constexpr int kOwnGame = 1;
    static constexpr int kSpectatorCopy = 2;

    int32_t Kind = kOwnGame;
    CGuid Game;
    CGuid PlayerA;
    CGuid PlayerB;
    uint8_t Type = 0;
    uint16_t Coins = 0;
    uint16_t Points = 0;
    uint16_t Points2 = 0;
    bool Private = false;
    uint8_t Room = 0;
    CGuid FirstShot;
    uint16_t ShotTime = 0;
    std::string Message;
    // Always exactly kRackValues values: both 3D modules build the same rack from them.
    std::vector<uint32_t> RackSequence = std::vector<uint32_t>(kRackValues, 0);

    // The 24 values, in order, into the start-up record's rack sequence.
    void CopyRackSequence(uint32_t* destination) const;
};
