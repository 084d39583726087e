/*
 * Stores a packet as one byte buffer: an 8-byte little-endian header of code and payload size,
 * then the payload.
 */
#include "online/module/ModuleMessagePacket.h"

#include "common/ByteOrder.h"

#include <algorithm>

ModuleMessagePacket::ModuleMessagePacket(uint32_t code, const void* payload, uint32_t size) {
    // A null payload is stored with size 0, so the header never counts bytes that are not there.
    const uint32_t kept = payload ? size : 0;
    m_bytes.resize(HeaderSize + kept);
    PutLittle(m_bytes.data(), code, 4);
    PutLittle(m_bytes.data() + 4, kept, 4);
    if (kept > 0) {
        const auto* bytes = static_cast<const uint8_t*>(payload);
        std::copy(bytes, bytes + kept, m_bytes.begin() + HeaderSize);
    }
}

bool ModuleMessagePacket::Assign(const void* bytes, size_t size) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    // The size is compared with size - HeaderSize, which cannot underflow once size covers the
    // header: 10 bytes with a size field of 3 fail, since 3 > 2.
    if (in == nullptr || size < HeaderSize || GetLittle(in + 4, 4) > size - HeaderSize)
        return false;
    m_bytes.assign(in, in + HeaderSize + GetLittle(in + 4, 4));
    return true;
}

uint32_t ModuleMessagePacket::Code() const {
    return GetLittle(m_bytes.data(), 4);
}

uint32_t ModuleMessagePacket::PayloadSize() const {
    return GetLittle(m_bytes.data() + 4, 4);
}
