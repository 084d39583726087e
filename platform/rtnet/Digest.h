// HMAC-SHA-256 over a list of byte ranges: key derivation, cookies, punch tags and packet tags.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace rtnet {

using Digest32 = std::array<uint8_t, 32>;
using Nonce16 = std::array<uint8_t, 16>;

class Digest {
public:
    static Digest32 Hmac(std::span<const uint8_t> key, std::initializer_list<std::span<const uint8_t>> parts);
    // Comparison whose time does not depend on where the bytes differ.
    static bool Equal(const uint8_t* a, const uint8_t* b, size_t size);
};

// The bytes of a text label, without its terminating zero.
template <size_t N>
std::span<const uint8_t> Label(const char (&text)[N]) {
    return {reinterpret_cast<const uint8_t*>(text), N - 1};
}

}  // namespace rtnet
