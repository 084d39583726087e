// The bit-level coding of everything the real-time layer carries: integers of 1 to 32 bits, flags,
// raw bytes and short strings, packed without alignment. A reader that runs past the end (or meets a
// count above its bound) sets an error and from then on yields only zeros and empty values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtnet {

class BitStream {
public:
    static constexpr size_t kDefaultMaxBytes = 65536;
    static constexpr size_t kMaxStringLength = 255;

    // An empty stream for writing, refusing to grow past maxBytes.
    explicit BitStream(size_t maxBytes = kDefaultMaxBytes);
    // A stream for reading a copy of size bytes.
    BitStream(const uint8_t* data, size_t size);
    // A stream for reading exactly bitCount bits of data.
    BitStream(const uint8_t* data, size_t size, size_t bitCount);

    // Low bitCount bits (1 to 32) of value; out-of-range counts are an error.
    void WriteInt(uint32_t value, int bitCount);
    // Writes one bit and returns the value, so a writer can branch on it.
    bool WriteFlag(bool value);
    void WriteBytes(const void* data, size_t size);
    void WriteBits(const void* data, size_t bitCount);
    // Length in 8 bits, then the characters; longer texts are cut to 255 characters.
    void WriteString(std::string_view text);

    uint32_t ReadInt(int bitCount);
    bool ReadFlag();
    // Fills size bytes; on error they are zero and false is returned.
    bool ReadBytes(void* data, size_t size);
    bool ReadBits(void* data, size_t bitCount);
    // A text longer than maxLength is an error.
    bool ReadString(std::string& text, size_t maxLength = kMaxStringLength);

    bool IsValid() const { return !m_error; }
    void SetError() { m_error = true; }

    size_t GetBitPosition() const { return m_bitPosition; }
    size_t GetBitSize() const { return m_bitSize; }
    size_t GetByteSize() const { return (m_bitSize + 7) / 8; }
    size_t GetBitsLeft() const { return m_bitSize - m_bitPosition; }
    const uint8_t* GetData() const { return m_bytes.data(); }
    // Back to the first bit for reading what has been written; the error state stays.
    void Rewind() { m_bitPosition = 0; }

private:
    bool Reserve(size_t bitCount);
    bool Consume(size_t bitCount);
    void PutBit(bool bit);
    bool GetBit();

    std::vector<uint8_t> m_bytes;
    size_t m_maxBytes;
    size_t m_bitSize = 0;
    size_t m_bitPosition = 0;
    bool m_error = false;
    bool m_reading = false;
};

}  // namespace rtnet
