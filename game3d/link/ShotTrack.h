// The keyframes of a simulated shot as the shooter sends them (link code 133): per keyframe its time,
// present, moving and pocketed masks, then the listed balls' floats.
#pragma once

#include "game3d/physics/ShotKeyframe.h"

#include <cstdint>
#include <vector>

void WriteShotTrack(const std::vector<ShotKeyframe>& keyframes, std::vector<uint8_t>& out);

// Reads a whole track on top of `base` (the balls' current keyframe). False, leaving `out` empty,
// when the payload is not one whole track: it is empty, ends inside a record, names a ball the set does not
// have, holds a value that is not a finite number, holds more keyframes than a simulated shot can, or
// leaves a ball moving at its end, listed in the last record or not (a shot always ends with every ball
// at rest, so such a track was cut short).
bool ReadShotTrack(const std::vector<uint8_t>& payload, std::vector<ShotKeyframe>& out, const ShotKeyframe& base);
