#include "common/NameHash.h"

#include <gtest/gtest.h>

TEST(NameHash, KnownValues) {
    struct Case {
        const char* name;
        uint32_t hash;
    };
    const Case cases[] = {
        {"", 0u},
        {"a", 0x61u},
        {"ab", 0x6162u},
        {"abcd", 0x61626364u},
        {"abcde", 0x626364C6u},  // the first character has wrapped into the low byte
        {"\xE9", 0xFFFFFFE9u},  // a byte above 127 adds a negative number
        {"a\xE9", 0x6100u + 0xFFFFFFE9u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameHash(c.name), c.hash) << '"' << c.name << '"';
    EXPECT_EQ(NameHash(nullptr), 0u);
    EXPECT_EQ(NameHash(std::string("abcde")), 0x626364C6u);
}

TEST(NameHash, NamesDifferingLateStillDiffer) {
    EXPECT_NE(NameHash("txtr_ball_01"), NameHash("txtr_ball_02"));
    EXPECT_NE(NameHash("CushionLongA_9ft"), NameHash("CushionLongA_10ft"));
}
