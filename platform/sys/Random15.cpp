#include "platform/sys/Random15.h"

namespace sys {

namespace {
// Per thread, as the C library keeps it: a worker thread never disturbs the game's sequence.
thread_local uint32_t t_state = 1;
}  // namespace

void SeedRand15(uint32_t seed) { t_state = seed; }

int Rand15() {
    t_state = t_state * 214013u + 2531011u;
    return static_cast<int>((t_state >> 16) & 0x7FFF);
}

}  // namespace sys
