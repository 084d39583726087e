/*
 * Builds the 256-entry table once per object, then computes CRC-32 one byte at a time, either over
 * a memory block or over a file read in chunks of kFileChunk bytes.
 */
#include "online/update/Crc32.h"

#include <cstdio>
#include <memory>
#include <vector>

Crc32::Crc32() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = value & 1 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        m_table[i] = value;
    }
}

uint32_t Crc32::Update(uint32_t crc, const unsigned char* data, std::size_t size) const {
    for (std::size_t i = 0; i < size; ++i)
        crc = m_table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t Crc32::Of(const void* data, std::size_t size) const {
    return ~Update(0xFFFFFFFFu, static_cast<const unsigned char*>(data), size);
}

uint32_t Crc32::OfFile(const std::string& path) const {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return 0;
    std::vector<unsigned char> chunk(kFileChunk);
    uint32_t crc = 0xFFFFFFFFu;
    // The register passes between chunks uncomplemented, so the file's result equals Of over its
    // whole contents. A read error ends the loop just as end of file does.
    while (const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), file.get()))
        crc = Update(crc, chunk.data(), count);
    return ~crc;
}
