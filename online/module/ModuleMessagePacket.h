// One link message as it travels between lobby clients: code, payload size and payload, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ModuleMessagePacket {
public:
    static constexpr size_t HeaderSize = 8;

    ModuleMessagePacket() = default;
    ModuleMessagePacket(uint32_t code, const void* payload, uint32_t size);

    // From received bytes: false, leaving the packet as it was, when they are shorter than the header
    // or the size field promises more bytes than follow it. Bytes beyond the payload are not kept.
    bool Assign(const void* bytes, size_t size);

    uint32_t Code() const;
    uint32_t PayloadSize() const;
    const uint8_t* Payload() const { return m_bytes.data() + HeaderSize; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes = std::vector<uint8_t>(HeaderSize, 0);
};
