/*
 * HMAC-SHA-256 through libtomcrypt, feeding each part in order so the result equals the HMAC of
 * the parts joined together.
 */
#include "platform/rtnet/Digest.h"

#include "platform/rtnet/detail/CryptoLibrary.h"

#include <tomcrypt.h>

namespace rtnet {

Digest32 Digest::Hmac(std::span<const uint8_t> key, std::initializer_list<std::span<const uint8_t>> parts) {
    hmac_state state;
    Digest32 out{};
    unsigned long size = out.size();
    hmac_init(&state, CryptoLibrary::Sha256Index(), key.data(), static_cast<unsigned long>(key.size()));
    for (const auto& part : parts)
        hmac_process(&state, part.data(), static_cast<unsigned long>(part.size()));
    hmac_done(&state, out.data(), &size);
    return out;
}

bool Digest::Equal(const uint8_t* a, const uint8_t* b, size_t size) {
    uint8_t difference = 0;
    // Every byte is visited whatever the first difference, and the ORed XORs are zero only when
    // all bytes match.
    for (size_t i = 0; i < size; ++i)
        difference |= a[i] ^ b[i];
    return difference == 0;
}

}  // namespace rtnet
