// The eight sound events the game raises; the sound player picks a sound for each by its volume, the
// recorder keeps them per step of a shot.
#pragma once

#include <cstdint>

enum SoundEvent : uint32_t {
    SoundBallHitBall = 0,
    SoundBallGroupA = 1,
    SoundBallGroupB = 2,
    SoundBallCushion = 3,
    SoundDropIntoPocket = 4,
    SoundHitCueBall = 5,
    SoundPlaceBall = 6,
    SoundShuffleRack = 7,
    SoundEventCount = 8,
};
