// 128-bit identifiers in the Windows GUID layout, with creation and the 36-character text form.
#pragma once

#include <cstdint>
#include <string>

namespace sys {

// Data1..Data3 are numbers (little-endian in memory on this platform), Data4 is 8 bytes as they stand.
struct Guid {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};
};
static_assert(sizeof(Guid) == 16);

// A new random identifier; false when none could be made.
bool CreateGuid(Guid* out);

// Lower-case 8-4-4-4-12 hexadecimal groups without braces.
std::string GuidToString(const Guid& guid);

// Reads exactly the 36-character form (either case); false, leaving `out` alone, on any other text.
bool GuidFromString(const char* text, Guid* out);

}  // namespace sys
