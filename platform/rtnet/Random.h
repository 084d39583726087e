// The layer's random numbers: libtomcrypt's Yarrow generator, seeded from the system on first use.
// Nonces, keys, cookies' secrets and the 48 bytes of an arranged connection come from here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rtnet {

class Random {
public:
    static void GetBytes(void* data, size_t size);
    static uint32_t GetUInt32();
    // Mixes more entropy into the generator (for example clock readings).
    static void AddEntropy(const void* data, size_t size);
};

}  // namespace rtnet
