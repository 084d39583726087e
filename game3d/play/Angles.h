// Degrees to radians as the cameras, the cue and the computer opponent convert them: the product is
// formed in double precision and rounded once to single.
#pragma once

inline float DegToRad(float degrees) { return static_cast<float>(static_cast<double>(degrees) * 0.0174532925199432); }
