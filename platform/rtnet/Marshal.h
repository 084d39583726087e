// Writers and readers of the value types that remote-procedure arguments are made of. A record type
// of the program joins them by declaring write(BitStream&, const T&) and read(BitStream&, T&) next
// to the type; the procedure templates find them by argument-dependent lookup.
// Widths: bool one flag bit; 8-, 16- and 32-bit integers their width; std::string the string coding
// (at most 255 characters); ByteBuffer a 10-bit size then the bytes; std::vector<T> an 8-bit count
// (at most 255 elements) then the elements; IPAddress 48 bits (IPAddress.h).
#pragma once

#include "platform/rtnet/BitStream.h"
#include "platform/rtnet/ByteBuffer.h"
#include "platform/rtnet/IPAddress.h"

#include <string>
#include <vector>

namespace rtnet {

constexpr size_t kMaxVectorCount = 255;

inline void write(BitStream& stream, bool value) { stream.WriteFlag(value); }
inline void write(BitStream& stream, uint8_t value) { stream.WriteInt(value, 8); }
inline void write(BitStream& stream, int8_t value) { stream.WriteInt(static_cast<uint8_t>(value), 8); }
inline void write(BitStream& stream, uint16_t value) { stream.WriteInt(value, 16); }
inline void write(BitStream& stream, int16_t value) { stream.WriteInt(static_cast<uint16_t>(value), 16); }
inline void write(BitStream& stream, uint32_t value) { stream.WriteInt(value, 32); }
inline void write(BitStream& stream, int32_t value) { stream.WriteInt(static_cast<uint32_t>(value), 32); }
inline void write(BitStream& stream, const std::string& value) { stream.WriteString(value); }
void write(BitStream& stream, const ByteBuffer& value);

inline void read(BitStream& stream, bool& value) { value = stream.ReadFlag(); }
inline void read(BitStream& stream, uint8_t& value) { value = static_cast<uint8_t>(stream.ReadInt(8)); }
inline void read(BitStream& stream, int8_t& value) { value = static_cast<int8_t>(stream.ReadInt(8)); }
inline void read(BitStream& stream, uint16_t& value) { value = static_cast<uint16_t>(stream.ReadInt(16)); }
inline void read(BitStream& stream, int16_t& value) { value = static_cast<int16_t>(stream.ReadInt(16)); }
inline void read(BitStream& stream, uint32_t& value) { value = stream.ReadInt(32); }
inline void read(BitStream& stream, int32_t& value) { value = static_cast<int32_t>(stream.ReadInt(32)); }
inline void read(BitStream& stream, std::string& value) { stream.ReadString(value); }
void read(BitStream& stream, ByteBuffer& value);

// More than 255 elements cannot be coded: the stream is marked in error instead of cutting silently.
template <class T>
void write(BitStream& stream, const std::vector<T>& values) {
    if (values.size() > kMaxVectorCount) {
        stream.SetError();
        return;
    }
    stream.WriteInt(static_cast<uint32_t>(values.size()), 8);
    for (const T& value : values)
        write(stream, value);
}

// On error the vector is left empty.
template <class T>
void read(BitStream& stream, std::vector<T>& values) {
    values.clear();
    const uint32_t count = stream.ReadInt(8);
    values.resize(count);
    for (T& value : values)
        read(stream, value);
    if (!stream.IsValid())
        values.clear();
}

}  // namespace rtnet
