/*
 * Codes a ByteBuffer as a 10-bit size followed by its raw bytes.
 */
#include "platform/rtnet/Marshal.h"

namespace rtnet {

void write(BitStream& stream, const ByteBuffer& value) {
    // A buffer larger than kMaxSize marks the stream in error instead of being truncated.
    if (value.bytes.size() > ByteBuffer::kMaxSize) {
        stream.SetError();
        return;
    }
    stream.WriteInt(static_cast<uint32_t>(value.bytes.size()), 10);
    stream.WriteBytes(value.bytes.data(), value.bytes.size());
}

void read(BitStream& stream, ByteBuffer& value) {
    value.bytes.assign(stream.ReadInt(10), 0);
    // If the bytes cannot be read, the buffer is left empty.
    if (!stream.ReadBytes(value.bytes.data(), value.bytes.size()))
        value.bytes.clear();
}

}  // namespace rtnet
