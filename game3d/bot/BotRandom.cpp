/*
 * Scales each 15-bit draw linearly into the asked range: a draw of zero gives lo, the generator's
 * maximum gives hi.
 */
#include "game3d/bot/BotRandom.h"

#include "platform/sys/Random15.h"

namespace bot {

void RandomFloat(float& out, float lo, float hi) {
    out = lo + (hi - lo) * static_cast<float>(sys::Rand15()) / static_cast<float>(sys::kRand15Max);
}

int32_t RandomInt(int32_t lo, int32_t hi) {
    // The extra half lets the truncating cast reach hi: for lo 0 and hi 2 the span is 2.5, so
    // draws give 0, 1 or 2.
    const float span = static_cast<float>(hi) + 0.5f - static_cast<float>(lo);
    return static_cast<int32_t>(static_cast<float>(lo) +
                                span * static_cast<float>(sys::Rand15()) / static_cast<float>(sys::kRand15Max));
}

void RandomDouble(double& out, double lo, double hi) {
    out = lo + (hi - lo) * static_cast<double>(sys::Rand15()) / static_cast<double>(sys::kRand15Max);
}

void DegreesToRadians(float& out, uint32_t degrees) {
    out = static_cast<float>(static_cast<double>(degrees) * 0.0174532925199432);
}

}  // namespace bot
