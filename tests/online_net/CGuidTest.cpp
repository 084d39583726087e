/*
 * Checks CGuid's null value and text form, a generated value's round trip through FromString, and
 * that unconvertible text leaves the value alone while a null pointer clears it. Also checks that
 * ordering follows the bytes in memory rather than Data1's number, and which reserved identifiers
 * GetBotLevel reports as a level.
 */
#include "online/net/CGuid.h"

#include <gtest/gtest.h>

namespace {

GUID Make(uint32_t data1, uint8_t data4First = 0, uint8_t data4Last = 0) {
    GUID guid;
    guid.Data1 = data1;
    guid.Data4[0] = data4First;
    guid.Data4[7] = data4Last;
    return guid;
}

}  // namespace

TEST(CGuid, NullTextAndRoundTrip) {
    CGuid guid;
    EXPECT_TRUE(guid.IsNull());
    std::string text;
    guid.ToString(text);
    EXPECT_EQ(text, "00000000-0000-0000-0000-000000000000");

    ASSERT_TRUE(guid.Generate());
    EXPECT_FALSE(guid.IsNull());
    guid.ToString(text);
    CGuid back;
    back.FromString(text.c_str());
    EXPECT_TRUE(back == guid.GetGuid());
    back.FromString("not a guid");
    EXPECT_TRUE(back == guid.GetGuid()) << "text that does not convert changes nothing";
    back.FromString(nullptr);
    EXPECT_TRUE(back.IsNull());
    GUID parsed;
    EXPECT_TRUE(ParseGuid(text.c_str(), parsed));
    EXPECT_FALSE(ParseGuid("", parsed));
}

TEST(CGuid, OrdersByTheBytesInMemory) {
    const CGuid low(Make(256));
    EXPECT_TRUE(low < Make(1)) << "256 lies in memory as 00 01 ..., 1 as 01 00 ...";
    EXPECT_FALSE(CGuid(Make(1)) < Make(256));
    EXPECT_TRUE(low != Make(1));
}

// Per these cases a level comes back only with Data1 and the last Data4 byte at zero: Make(0, 2)
// gives 2, while setting either of them gives 0.
TEST(CGuid, ReservedIdentifiersNameComputerOpponents) {
    EXPECT_EQ(GetBotLevel(Make(0, 2)), 2);
    EXPECT_EQ(GetBotLevel(Make(0, 2, 1)), 0);
    EXPECT_EQ(GetBotLevel(Make(1, 2)), 0);
    EXPECT_EQ(GetBotLevel(GUID{}), 0);
}
