// The one random generator of both programs: the classic 15-bit linear congruential sequence (0..32767),
// so that every formula written for it behaves the same on every machine.
#pragma once

#include <cstdint>

namespace sys {

constexpr int kRand15Max = 32767;

void SeedRand15(uint32_t seed);
int Rand15();

}  // namespace sys
