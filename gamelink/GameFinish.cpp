/*
 * Packs a game result into its fixed 12-byte link form and unpacks it again.
 */
#include "gamelink/GameFinish.h"

#include "common/ByteOrder.h"

#include <cstring>

void GameFinish::WriteLink(uint8_t out[LinkSize]) const {
    // Zeroing first keeps bytes 1 to 3 zero, since no field writes them.
    std::memset(out, 0, LinkSize);
    out[0] = Won ? 1 : 0;
    PutLittle(out + 4, Reason, 4);
    PutLittle(out + 8, Coins, 2);
    PutLittle(out + 10, Rating, 2);
}

bool GameFinish::ReadLink(const void* data, size_t size, GameFinish* out) {
    if (data == nullptr || size != LinkSize)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Any nonzero byte counts as won.
    out->Won = bytes[0] != 0;
    out->Reason = GetLittle(bytes + 4, 4);
    // Only two bytes are read here, so the value fits uint16_t.
    out->Coins = static_cast<uint16_t>(GetLittle(bytes + 8, 2));
    out->Rating = static_cast<uint16_t>(GetLittle(bytes + 10, 2));
    return true;
}
