// The sound side of a shot's playback, own or received: each drawn frame plays the recorded sounds of
// the simulation steps its keyframes passed, so the sounds fall on the frames where the balls collide.
#pragma once

#include <cstddef>

class ShotSoundPlayback {
public:
    // The playback passed `passed` keyframes in this drawn frame: their steps' sounds play at once.
    // False when the steps held no sound.
    static bool PassKeyframes(size_t passed);
};
