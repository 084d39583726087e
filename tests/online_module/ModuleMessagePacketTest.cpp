/*
 * Checks the byte layout of a module message packet and how Assign accepts or refuses raw bytes
 * whose header does not match their length. The layout is a little-endian four-byte code, then a
 * little-endian four-byte payload size, then the payload.
 */
#include "online/module/ModuleMessagePacket.h"

#include <gtest/gtest.h>

TEST(ModuleMessagePacket, CarriesCodeSizeAndPayloadLittleEndian) {
    const ModuleMessagePacket packet(134, "abc", 3);
    const std::vector<uint8_t> expected{134, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
    EXPECT_EQ(packet.Bytes(), expected);
    EXPECT_EQ(packet.Code(), 134u);
    EXPECT_EQ(packet.PayloadSize(), 3u);

    ModuleMessagePacket back;
    ASSERT_TRUE(back.Assign(expected.data(), expected.size()));
    EXPECT_EQ(back.Bytes(), expected);
}

TEST(ModuleMessagePacket, RefusesHeadersThatDoNotFitTheirBytes) {
    const std::vector<uint8_t> longer{139, 0, 0, 0, 2, 0, 0, 0, 'x', 'y', 'z'};
    ModuleMessagePacket packet(1, "q", 1);
    // Extra trailing bytes are accepted and cut off: a size of 2 keeps 8 + 2 = 10 of the 11 bytes.
    ASSERT_TRUE(packet.Assign(longer.data(), longer.size()));
    EXPECT_EQ(packet.Bytes().size(), 10u);

    const std::vector<uint8_t> promisesMore{139, 0, 0, 0, 4, 0, 0, 0, 'x', 'y', 'z'};
    EXPECT_FALSE(packet.Assign(promisesMore.data(), promisesMore.size()));
    EXPECT_FALSE(packet.Assign(longer.data(), 7));
    EXPECT_FALSE(packet.Assign(nullptr, 0));
    const std::vector<uint8_t> huge{139, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};
    // A size of 0xFFFFFFFF cannot fit in the bytes given. After the refusals, the packet still
    // holds code 139 from the last accepted Assign.
    EXPECT_FALSE(packet.Assign(huge.data(), huge.size()));
    EXPECT_EQ(packet.Code(), 139u);
}
