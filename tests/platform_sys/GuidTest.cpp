/*
 * Covers the text form of sys::Guid through GuidToString, GuidFromString and CreateGuid.
 */
#include "platform/sys/Guid.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Guid, TextFormRoundTripsAndUsesTheNumericGroups) {
    sys::Guid guid;
    guid.Data1 = 0x01020304;
    guid.Data2 = 0x0506;
    guid.Data3 = 0x0708;
    const uint8_t tail[8] = {0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0xff};
    std::memcpy(guid.Data4, tail, 8);
    // Data1, Data2 and Data3 print as 8, 4 and 4 hex digits, then the eight Data4 bytes in order
    // as 4 and 12 digits, all lowercase.
    EXPECT_EQ(sys::GuidToString(guid), "01020304-0506-0708-090a-0b0c0d0e0fff");

    sys::Guid back;
    // Parsing accepts uppercase digits and must rebuild every byte of the structure.
    ASSERT_TRUE(sys::GuidFromString("01020304-0506-0708-090A-0B0C0D0E0FFF", &back));
    EXPECT_EQ(std::memcmp(&back, &guid, sizeof guid), 0);
    EXPECT_EQ(sys::GuidToString(sys::Guid{}), "00000000-0000-0000-0000-000000000000");
}

TEST(Guid, RejectsMalformedText) {
    // Null, empty, one digit short, braces, one digit too many, and a non-hex digit.
    const char* cases[] = {nullptr,
                           "",
                           "01020304-0506-0708-090a-0b0c0d0e0ff",
                           "{01020304-0506-0708-090a-0b0c0d0e0fff}",
                           "01020304-0506-0708-090a-0b0c0d0e0fffa",
                           "0102030g-0506-0708-090a-0b0c0d0e0fff"};
    for (const char* text : cases) {
        sys::Guid out;
        out.Data1 = 7;
        EXPECT_FALSE(sys::GuidFromString(text, &out)) << (text ? text : "null");
        // A refused text leaves the output unchanged, so Data1 keeps its 7.
        EXPECT_EQ(out.Data1, 7u);
    }
}

TEST(Guid, CreatedIdentifiersDiffer) {
    sys::Guid a, b;
    ASSERT_TRUE(sys::CreateGuid(&a));
    ASSERT_TRUE(sys::CreateGuid(&b));
    EXPECT_NE(sys::GuidToString(a), sys::GuidToString(b));
}
