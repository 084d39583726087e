/*
 * Bits are packed least significant first, within each byte and within each value, into one byte
 * vector; m_bitPosition is the cursor and m_bitSize the furthest bit written or the readable
 * length. Writes go through Reserve, which grows the vector up to m_maxBytes, and reads through
 * Consume, which checks the bits left. Either one sets the sticky error flag on failure, after
 * which writes do nothing and reads give zeros.
 */
#include "platform/rtnet/BitStream.h"

#include <algorithm>
#include <cstring>

namespace rtnet {

BitStream::BitStream(size_t maxBytes) : m_maxBytes(maxBytes) {}

BitStream::BitStream(const uint8_t* data, size_t size) : BitStream(data, size, size * 8) {}

BitStream::BitStream(const uint8_t* data, size_t size, size_t bitCount)
    : m_bytes(data, data + size), m_maxBytes(size), m_bitSize(std::min(bitCount, size * 8)), m_reading(true) {}

bool BitStream::Reserve(size_t bitCount) {
    if (m_error || m_reading)
        return m_error = true, false;
    // Rounds up to whole bytes: at position 5, writing 10 bits needs (5 + 10 + 7) / 8 = 2 bytes.
    const size_t bytesNeeded = (m_bitPosition + bitCount + 7) / 8;
    if (bytesNeeded > m_maxBytes)
        return m_error = true, false;
    if (bytesNeeded > m_bytes.size())
        m_bytes.resize(bytesNeeded, 0);
    return true;
}

bool BitStream::Consume(size_t bitCount) {
    // Comparing with the bits left, not position plus count, cannot overflow for huge counts; on
    // failure the cursor moves to the end so later reads fail too.
    if (!m_error && bitCount <= m_bitSize - m_bitPosition)
        return true;
    m_error = true;
    m_bitPosition = m_bitSize;
    return false;
}

void BitStream::PutBit(bool bit) {
    uint8_t& byte = m_bytes[m_bitPosition / 8];
    const uint8_t mask = static_cast<uint8_t>(1u << (m_bitPosition % 8));
    // The bit is cleared as well as set, since a write after Rewind can land on bits written
    // before.
    byte = bit ? (byte | mask) : (byte & ~mask);
    ++m_bitPosition;
    // m_bitSize tracks the furthest bit written, so rewriting earlier bits after Rewind does not
    // shrink the stream.
    m_bitSize = std::max(m_bitSize, m_bitPosition);
}

bool BitStream::GetBit() {
    // Relies on Consume having checked that the bit exists.
    const bool bit = (m_bytes[m_bitPosition / 8] >> (m_bitPosition % 8)) & 1u;
    ++m_bitPosition;
    return bit;
}

void BitStream::WriteInt(uint32_t value, int bitCount) {
    if (bitCount < 1 || bitCount > 32) {
        m_error = true;
        return;
    }
    if (!Reserve(bitCount))
        return;
    // Low bit first: the value 6 in 3 bits is written as 0, 1, 1.
    for (int i = 0; i < bitCount; ++i)
        PutBit((value >> i) & 1u);
}

bool BitStream::WriteFlag(bool value) {
    if (Reserve(1))
        PutBit(value);
    // The value comes back even when the bit could not be written.
    return value;
}

// An event without arguments writes and reads no bits, and may come with no buffer at all.
void BitStream::WriteBits(const void* data, size_t bitCount) {
    if (bitCount == 0)
        return;
    if (!Reserve(bitCount))
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Byte-aligned whole bytes are copied at once; every other case goes bit by bit.
    if (m_bitPosition % 8 == 0 && bitCount % 8 == 0) {
        std::memcpy(&m_bytes[m_bitPosition / 8], bytes, bitCount / 8);
        m_bitPosition += bitCount;
        m_bitSize = std::max(m_bitSize, m_bitPosition);
        return;
    }
    for (size_t i = 0; i < bitCount; ++i)
        PutBit((bytes[i / 8] >> (i % 8)) & 1u);
}

void BitStream::WriteBytes(const void* data, size_t size) { WriteBits(data, size * 8); }

void BitStream::WriteString(std::string_view text) {
    const size_t length = std::min(text.size(), kMaxStringLength);
    // kMaxStringLength is 255, so the cut length always fits the 8-bit count.
    WriteInt(static_cast<uint32_t>(length), 8);
    WriteBytes(text.data(), length);
}

uint32_t BitStream::ReadInt(int bitCount) {
    if (bitCount < 1 || bitCount > 32) {
        m_error = true;
        return 0;
    }
    if (!Consume(bitCount))
        return 0;
    uint32_t value = 0;
    for (int i = 0; i < bitCount; ++i)
        value |= static_cast<uint32_t>(GetBit()) << i;
    return value;
}

bool BitStream::ReadFlag() { return Consume(1) && GetBit(); }

bool BitStream::ReadBits(void* data, size_t bitCount) {
    // Nothing is read and data may be null; the result is just whether the stream is still valid.
    if (bitCount == 0)
        return IsValid();
    auto* bytes = static_cast<uint8_t*>(data);
    const size_t byteCount = (bitCount + 7) / 8;
    if (!Consume(bitCount)) {
        std::memset(bytes, 0, byteCount);
        return false;
    }
    if (m_bitPosition % 8 == 0 && bitCount % 8 == 0) {
        std::memcpy(bytes, &m_bytes[m_bitPosition / 8], byteCount);
        m_bitPosition += bitCount;
        return true;
    }
    // The loop only ORs bits in, so the buffer is zeroed first; the unused high bits of a last
    // partial byte stay zero.
    std::memset(bytes, 0, byteCount);
    for (size_t i = 0; i < bitCount; ++i)
        bytes[i / 8] |= static_cast<uint8_t>(GetBit() << (i % 8));
    return true;
}

bool BitStream::ReadBytes(void* data, size_t size) { return ReadBits(data, size * 8); }

bool BitStream::ReadString(std::string& text, size_t maxLength) {
    text.clear();
    const size_t length = ReadInt(8);
    // A length above maxLength fails before any character is read or stored; a failed ReadInt has
    // already set the error and yields length 0.
    if (length > maxLength)
        m_error = true;
    if (m_error)
        return false;
    std::string read(length, '\0');
    if (!ReadBytes(read.data(), length))
        return false;
    // text stays empty unless every character was read.
    text = std::move(read);
    return true;
}

}  // namespace rtnet
