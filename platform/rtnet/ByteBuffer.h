// A block of bytes carried as one value: a 10-bit size, then the bytes (at most 1,023).
#pragma once

#include <cstdint>
#include <vector>

namespace rtnet {

struct ByteBuffer {
    static constexpr size_t kMaxSize = 1023;

    std::vector<uint8_t> bytes;

    bool operator==(const ByteBuffer&) const = default;
};

}  // namespace rtnet
