// A game's result: reported by the 3D module at its end, answered by the master server with the
// player's new numbers, and carried in this 12-byte form on the link to the 3D module.
#pragma once

#include <cstddef>
#include <cstdint>

enum GameEndReason : uint32_t {
    EndPlayed = 0,
    EndSurrender = 1,
    EndFouls = 2,
    EndDisconnected = 3,
    EndConnectionLost = 4,
    EndTerminated = 5,
};

struct GameFinish {
    static constexpr size_t LinkSize = 12;

    bool Won = false;
    uint32_t Reason = EndPlayed;
    uint16_t Coins = 0;
    uint16_t Rating = 0;

    // Byte 0 the won flag, bytes 1-3 zero, then Reason, Coins and Rating little-endian.
    void WriteLink(uint8_t out[LinkSize]) const;
    // Only a payload of exactly LinkSize bytes reads; anything else leaves `out` alone.
    static bool ReadLink(const void* data, size_t size, GameFinish* out);
};
