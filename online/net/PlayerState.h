// Values of ClientState::State and the text the lobby's player list shows for each.
#pragma once

#include <cstdint>

enum PlayerState : uint8_t {
    PlayerReady = 0,
    PlayerBusy = 1,
    PlayerInviting = 2,
    PlayerInvitingYou = 3,
    PlayerNegotiating = 4,
    PlayerPlaying = 5,
    PlayerWatching = 6,
    PlayerAway = 7,
    PlayerNoState = 8,
};

// A state byte with this bit set is taken as it is, even over "playing".
constexpr uint8_t kPlayerStateForced = 0x80;

// Values above 8 read "ready".
const char* PlayerStateText(uint8_t state);
