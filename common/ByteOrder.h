// Little-endian byte order, the order of every file, packet and link record the programs write:
// values of up to four bytes at a pointer, and whole values appended to or read from a byte buffer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// The byteCount (at most 8) low-order bytes of value, lowest first.
inline void PutLittle(uint8_t* out, uint64_t value, size_t byteCount) {
    for (size_t i = 0; i < byteCount; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A value of byteCount (at most 4) bytes, lowest first.
inline uint32_t GetLittle(const uint8_t* in, size_t byteCount) {
    uint32_t value = 0;
    for (size_t i = 0; i < byteCount; ++i)
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    return value;
}

inline void AppendLittle(std::vector<uint8_t>& out, uint32_t value, size_t byteCount) {
    out.resize(out.size() + byteCount);
    PutLittle(out.data() + out.size() - byteCount, value, byteCount);
}

// Whole values of 1, 4, 8 or 16 bytes (integers, floats, doubles), of which the `drop` high-order
// bytes are left out.
template <class T>
void WriteBytes(const T& value, std::vector<uint8_t>& buffer, size_t drop) {
    static_assert(std::is_trivially_copyable_v<T> && std::endian::native == std::endian::little);
    static_assert(sizeof(T) == 1 || sizeof(T) == 4 || sizeof(T) == 8 || sizeof(T) == 16);
    const size_t width = sizeof(T) - drop;
    const size_t at = buffer.size();
    buffer.resize(at + width);
    std::memcpy(buffer.data() + at, &value, width);
}

// Fills the value's low-order bytes and advances `position`; false, changing nothing, when the buffer
// ends first. The value's other bytes keep what they held.
template <class T>
bool ReadBytes(T& value, const std::vector<uint8_t>& buffer, size_t& position, size_t drop) {
    static_assert(std::is_trivially_copyable_v<T> && std::endian::native == std::endian::little);
    static_assert(sizeof(T) == 1 || sizeof(T) == 4 || sizeof(T) == 8 || sizeof(T) == 16);
    const size_t width = sizeof(T) - drop;
    if (position > buffer.size() || buffer.size() - position < width)
        return false;
    std::memcpy(reinterpret_cast<uint8_t*>(&value), buffer.data() + position, width);
    position += width;
    return true;
}
