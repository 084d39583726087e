#include "online/module/ModuleMessagePacket.h"

#include <algorithm>

namespace {

void PutLittle32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetLittle32(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

}  // namespace

ModuleMessagePacket::ModuleMessagePacket(uint32_t code, const void* payload, uint32_t size) {
    const uint32_t kept = payload ? size : 0;
    m_bytes.resize(HeaderSize + kept);
    PutLittle32(m_bytes.data(), code);
    PutLittle32(m_bytes.data() + 4, kept);
    if (kept > 0) {
        const auto* bytes = static_cast<const uint8_t*>(payload);
        std::copy(bytes, bytes + kept, m_bytes.begin() + HeaderSize);
    }
}

bool ModuleMessagePacket::Assign(const void* bytes, size_t size) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    if (in == nullptr || size < HeaderSize || GetLittle32(in + 4) > size - HeaderSize)
        return false;
    m_bytes.assign(in, in + HeaderSize + GetLittle32(in + 4));
    return true;
}

uint32_t ModuleMessagePacket::Code() const {
    return GetLittle32(m_bytes.data());
}

uint32_t ModuleMessagePacket::PayloadSize() const {
    return GetLittle32(m_bytes.data() + 4);
}
