// The byte writer and reader of the link payloads: little-endian values of 1, 4, 8 or 16 bytes,
// of which the `drop` high-order bytes are left out on the wire.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

template <class T>
void WriteBytes(const T& value, std::vector<uint8_t>& buffer, size_t drop) {
    static_assert(std::is_trivially_copyable_v<T> && std::endian::native == std::endian::little);
    static_assert(sizeof(T) == 1 || sizeof(T) == 4 || sizeof(T) == 8 || sizeof(T) == 16);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    buffer.insert(buffer.end(), bytes, bytes + (sizeof(T) - drop));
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
