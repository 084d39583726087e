// The 148-byte start-up record that the lobby client places in shared memory for the 3D module.
// Both programs are built here for one little-endian platform, so the record is its own wire form.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

enum GameKind : uint32_t {
    GameKindPool = 0,
    GameKindStraightPool = 1,
    GameKindSnooker = 2,
    GameKindNineBall = 3,
};

enum PlayMode : uint32_t {
    PlayModePractice = 0,
    PlayModeOnline = 1,
    PlayModeSpectator = 2,
    PlayModeComputer = 3,
};

struct InitialData {
    static constexpr size_t NameSize = 16;
    static constexpr size_t RackSize = 24;

    uint32_t GameKind;
    uint32_t PlayMode;
    char PlayerAName[NameSize];
    char PlayerBName[NameSize];
    uint8_t FirstPlayer;
    uint8_t Reserved;
    uint8_t RoomStyle;
    uint8_t Padding1;
    uint16_t Stake;
    uint16_t Points;
    uint16_t ShotTimeLimit;
    uint16_t Padding2;
    uint32_t RackSequence[RackSize];

    // The module's record before the link fills it: zeros with the reserved byte 1.
    static InitialData ModuleDefault();
    // Bounded copy: at most 15 characters, the rest of the field NUL.
    static void SetName(char (&field)[NameSize], const std::string& name);
    // The text before the first NUL, never read past the field.
    static std::string GetName(const char (&field)[NameSize]);
};

static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(InitialData) == 148);
static_assert(offsetof(InitialData, PlayerAName) == 8 && offsetof(InitialData, PlayerBName) == 24);
static_assert(offsetof(InitialData, FirstPlayer) == 40 && offsetof(InitialData, RoomStyle) == 42);
static_assert(offsetof(InitialData, Stake) == 44 && offsetof(InitialData, ShotTimeLimit) == 48);
static_assert(offsetof(InitialData, RackSequence) == 52);
