/*
 * Tests named shared memory: Create makes a named block of a given size, OpenReadOnly maps an
 * existing one without write access, and the name disappears when the owner closes.
 */
#include "platform/sys/Guid.h"
#include "platform/sys/SharedMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A fresh GUID in the name keeps blocks from other runs or tests from colliding.
std::string UniqueName() {
    sys::Guid guid;
    sys::CreateGuid(&guid);
    return "SharedMemoryTest_" + sys::GuidToString(guid);
}

}  // namespace

TEST(SharedMemory, OwnerWritesReaderSeesAndNameGoesWithOwner) {
    const std::string name = UniqueName();
    sys::SharedMemory owner;
    ASSERT_TRUE(owner.Create(name, 148));
    ASSERT_NE(owner.WritableData(), nullptr);
    // Seven bytes copy the terminating zero too, so the reader's STREQ sees a complete string.
    std::memcpy(owner.WritableData(), "record", 7);

    sys::SharedMemory reader;
    ASSERT_TRUE(reader.OpenReadOnly(name));
    EXPECT_EQ(reader.Size(), 148u);
    EXPECT_EQ(reader.WritableData(), nullptr);
    EXPECT_STREQ(static_cast<const char*>(reader.Data()), "record");
    reader.Close();

    owner.Close();
    EXPECT_FALSE(reader.OpenReadOnly(name));
}

TEST(SharedMemory, CreateReplacesAStaleBlock) {
    const std::string name = UniqueName();
    sys::SharedMemory first, second;
    ASSERT_TRUE(first.Create(name, 16));
    std::memset(first.WritableData(), 0xAB, 16);
    ASSERT_TRUE(second.Create(name, 148));
    // The second Create replaces the first block instead of opening it: its first byte is zero,
    // not the 0xAB written through the first.
    EXPECT_EQ(static_cast<const unsigned char*>(second.Data())[0], 0);
}

TEST(SharedMemory, RefusesBadNamesAndMissingBlocks) {
    sys::SharedMemory block;
    EXPECT_FALSE(block.Create("", 148));
    EXPECT_FALSE(block.Create("a/b", 148));
    EXPECT_FALSE(block.Create(std::string(300, 'x'), 148));
    EXPECT_FALSE(block.Create(UniqueName(), 0));
    EXPECT_FALSE(block.OpenReadOnly(UniqueName()));
    EXPECT_FALSE(block.OpenReadOnly("../etc"));
    EXPECT_FALSE(block.IsOpen());
}
