// Random draws of the computer opponent, all from the game's one 15-bit generator.
#pragma once

#include <cstdint>

namespace bot {

void RandomFloat(float& out, float lo, float hi);
int32_t RandomInt(int32_t lo, int32_t hi);
void RandomDouble(double& out, double lo, double hi);
void DegreesToRadians(float& out, uint32_t degrees);

}  // namespace bot
