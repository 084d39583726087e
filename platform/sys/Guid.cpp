/*
 * Makes, prints and parses GUIDs through libuuid, with FromRfcBytes turning its RFC 4122 byte
 * array into the Guid fields.
 */
#include "platform/sys/Guid.h"

#include <uuid/uuid.h>

#include <cstdio>
#include <cstring>

namespace sys {

namespace {

// libuuid keeps the RFC 4122 byte order: the first three groups big-endian.
Guid FromRfcBytes(const uuid_t bytes) {
    Guid guid;
    // Example: bytes 01 02 03 04 give Data1 = 0x01020304.
    guid.Data1 = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                 static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    guid.Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    guid.Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return guid;
}

}  // namespace

bool CreateGuid(Guid* out) {
    uuid_t bytes;
    // uuid_generate_random returns nothing to check, so this reports true every time.
    uuid_generate_random(bytes);
    *out = FromRfcBytes(bytes);
    return true;
}

std::string GuidToString(const Guid& guid) {
    // 36 characters plus the terminating NUL.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

bool GuidFromString(const char* text, Guid* out) {
    // out is written only after both the length check and the parse pass.
    if (text == nullptr || std::strlen(text) != 36)
        return false;
    uuid_t bytes;
    if (uuid_parse(text, bytes) != 0)
        return false;
    *out = FromRfcBytes(bytes);
    return true;
}

}  // namespace sys
