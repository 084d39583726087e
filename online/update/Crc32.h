// The standard CRC-32 (reflected polynomial 0x04C11DB7, initial value and final complement all ones).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class Crc32 {
public:
    static constexpr std::size_t kFileChunk = 0x20000;

    Crc32();
    uint32_t Of(const void* data, std::size_t size) const;
    // A file that cannot be opened has the CRC 0.
    uint32_t OfFile(const std::string& path) const;

private:
    uint32_t Update(uint32_t crc, const unsigned char* data, std::size_t size) const;

    std::array<uint32_t, 256> m_table;
};
