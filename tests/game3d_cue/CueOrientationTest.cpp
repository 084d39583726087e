/*
 * Checks the 28-byte encoding of a cue's world matrix as little-endian floats. Write must produce
 * exactly 28 bytes, and Read must rebuild every matrix entry to within 1e-5. Read accepts only a
 * non-null buffer of exactly 28 bytes and otherwise leaves the destination matrix untouched.
 */
#include "game3d/cue/CueOrientation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CueOrientationTest, PoseTravelsAsTwentyEightBytes) {
    gfx::D3DXMATRIX turn, move, world;
    // Rotation first, then translation, so the product keeps the offset in the matrix's last row.
    gfx::D3DXMatrixRotationYawPitchRoll(&turn, 0.7f, 0.1f, 0.0f);
    gfx::D3DXMatrixTranslation(&move, 812.5f, 61.25f, -3.5f);
    gfx::D3DXMatrixMultiply(&world, &turn, &move);
    const std::vector<uint8_t> bytes = CueOrientation::Write(world);
    ASSERT_EQ(bytes.size(), 28u);
    // Little-endian floats: the tip's x at offset 16.
    const uint8_t x[4] = {0x00, 0x20, 0x4B, 0x44};  // 812.5f
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 20), std::vector<uint8_t>(x, x + 4));
    gfx::D3DXMATRIX back;
    ASSERT_TRUE(CueOrientation::Read(bytes.data(), bytes.size(), back));
    // All sixteen entries must come back, so the bytes carry the full rotation as well as the
    // position.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(back.m[r][c], world.m[r][c], 1e-5) << r << "," << c;
}

TEST(CueOrientationTest, OtherSizesAreRefusedAndLeaveThePose) {
    // The buffer holds 29 bytes, so every size tried is backed by memory and only the size check
    // can refuse it.
    std::vector<uint8_t> bytes(29, 0x41);
    gfx::D3DXMATRIX world;
    gfx::D3DXMatrixTranslation(&world, 1.0f, 2.0f, 3.0f);
    const gfx::D3DXMATRIX before = world;
    for (size_t size : {size_t(0), size_t(27), size_t(29)})
        EXPECT_FALSE(CueOrientation::Read(bytes.data(), size, world)) << size;
    EXPECT_FALSE(CueOrientation::Read(nullptr, 28, world));
    // Byte comparison proves that none of the four failed reads wrote to the matrix.
    EXPECT_EQ(std::memcmp(&world, &before, sizeof world), 0);
}

}  // namespace
