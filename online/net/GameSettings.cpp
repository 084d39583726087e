/*
 * Copies every rack value in order; the destination must hold that many.
 */
#include "online/net/GameSettings.h"

#include <algorithm>

void GameSettings::CopyRackSequence(uint32_t* destination) const {
    std::copy(RackSequence.begin(), RackSequence.end(), destination);
}
