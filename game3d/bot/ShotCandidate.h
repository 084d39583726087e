// One shot the computer opponent considered: a pocket shot, a plain contact or the fallback.
#pragma once

#include <cstdint>

struct ShotCandidate {
    int32_t Ball = 0;  // target ball; -1 for the shot towards the table centre
    int32_t Pocket = 0;  // index into the pocket lists; -1 for a contact shot or the fallback
    double DirectionX = 0.0;
    double DirectionZ = 0.0;
    double Approach = 0.0;  // how squarely the object ball enters the pocket
    double CutCosine = 0.0;  // cue-ball direction against object-ball direction
    double CueTravel = 0.0;  // pocket shots: cue ball to ghost ball over the longest run; contact shots: rating
    double ObjectTravel = 0.0;  // object ball to its aim point over the longest run
    bool ObjectBlocked = false;
};
