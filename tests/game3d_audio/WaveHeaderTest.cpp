// Reading a sound's WAV bytes: only the canonical 44-byte PCM header is taken; extended, truncated and
// lying headers are refused.
#include "game3d/audio/SoundDevice.h"
#include "game3d/audio/SoundSample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Writes value little-endian into width bytes starting at offset at, so 200 with width 4 becomes
// C8 00 00 00. The bytes must already exist in the vector.
void Put(std::vector<uint8_t>& bytes, size_t at, uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A canonical file of `frames` frames.
std::vector<uint8_t> Wave(uint16_t channels, uint16_t bits, uint32_t frames) {
    // Bytes per frame: two channels of 16 bits give 4, and one channel of 8 bits gives 1.
    const uint32_t block = channels * bits / 8u;
    // The header is 44 bytes, and the data is filled with 0x11 so that it is not all zeros.
    std::vector<uint8_t> bytes(44 + frames * block, 0x11);
    std::memcpy(bytes.data(), "RIFF", 4);
    // The RIFF size is the file length less the 8 bytes of the RIFF tag and size field, which is
    // 36 plus the data.
    Put(bytes, 4, 36 + frames * block, 4);
    std::memcpy(bytes.data() + 8, "WAVEfmt ", 8);
    // A 16-byte format chunk with tag 1 for integer PCM, followed by channels, rate, byte rate,
    // block alignment and bits at offsets 22 to 34.
    Put(bytes, 16, 16, 4);
    Put(bytes, 20, 1, 2);
    Put(bytes, 22, channels, 2);
    Put(bytes, 24, 44100, 4);
    Put(bytes, 28, 44100 * block, 4);
    Put(bytes, 32, block, 2);
    Put(bytes, 34, bits, 2);
    std::memcpy(bytes.data() + 36, "data", 4);
    // The data size sits at offset 40, just before the samples, which start at 44.
    Put(bytes, 40, frames * block, 4);
    return bytes;
}

// Takes the bytes by value, so each case edits its own copy.
std::vector<uint8_t> Changed(std::vector<uint8_t> bytes, const std::function<void(std::vector<uint8_t>&)>& change) {
    change(bytes);
    return bytes;
}

// A format chunk of 18 bytes (with the extra-size field) moves "data" two bytes on.
std::vector<uint8_t> Extended() {
    std::vector<uint8_t> bytes = Wave(1, 16, 100);
    Put(bytes, 16, 18, 4);
    bytes.insert(bytes.begin() + 36, {0, 0});
    return bytes;
}

// A "LIST" chunk between the format and the data.
std::vector<uint8_t> ListBeforeData() {
    std::vector<uint8_t> bytes = Wave(1, 16, 100);
    // Twelve bytes: the tag, a size of 4 and the 4-byte INFO body, which push "data" to offset 48.
    const uint8_t list[] = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
    bytes.insert(bytes.begin() + 36, std::begin(list), std::end(list));
    return bytes;
}

struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    bool accepted;
    // The size Load should report, which is 0 for every refused file.
    uint32_t dataSize;
};

class WaveHeaderTest : public ::testing::Test {
protected:
    // A full device rather than the loopback, since Load needs a device. TearDown releases it
    // after each test.
    void SetUp() override { ASSERT_TRUE(SoundDevice::Instance().Create()); }
    void TearDown() override { SoundDevice::Instance().Release(); }
};

TEST_F(WaveHeaderTest, OnlyCanonicalPcmHeadersAreRead) {
    // 100 mono 16-bit frames make 200 bytes, 50 stereo frames also make 200, and 7 mono 8-bit
    // frames make 7. A 10-frame file is 64 bytes: the near-4 GB size makes 44 plus it wrap to 28
    // in 32-bit arithmetic, below 64, yet it must be refused. A data size of 19 is not a whole
    // number of 2-byte frames.
    const std::vector<Case> cases = {
        {"mono 16-bit", Wave(1, 16, 100), true, 200},
        {"stereo 16-bit", Wave(2, 16, 50), true, 200},
        {"mono 8-bit", Wave(1, 8, 7), true, 7},
        {"bytes after the data are ignored", Changed(Wave(1, 16, 10), [](auto& b) { b.resize(b.size() + 9, 0); }), true,
         20},
        {"data shorter than the file says in RIFF", Changed(Wave(1, 16, 10), [](auto& b) { Put(b, 4, 999, 4); }), true,
         20},
        {"extended format chunk", Extended(), false, 0},
        {"chunk before data", ListBeforeData(), false, 0},
        {"truncated header", Changed(Wave(1, 16, 10), [](auto& b) { b.resize(43); }), false, 0},
        {"data runs past the end", Changed(Wave(1, 16, 10), [](auto& b) { b.resize(b.size() - 1); }), false, 0},
        {"data size near 4 GB", Changed(Wave(1, 16, 10), [](auto& b) { Put(b, 40, 0xFFFFFFF0u, 4); }), false, 0},
        {"no data", Wave(1, 16, 0), false, 0},
        {"not RIFF", Changed(Wave(1, 16, 10), [](auto& b) { b[0] = 'X'; }), false, 0},
        {"not WAVE", Changed(Wave(1, 16, 10), [](auto& b) { b[8] = 'A'; }), false, 0},
        {"no format chunk", Changed(Wave(1, 16, 10), [](auto& b) { b[12] = 'F'; }), false, 0},
        {"no data chunk", Changed(Wave(1, 16, 10), [](auto& b) { b[36] = 'D'; }), false, 0},
        {"IEEE float format", Changed(Wave(1, 16, 10), [](auto& b) { Put(b, 20, 3, 2); }), false, 0},
        {"extensible format tag", Changed(Wave(1, 16, 10), [](auto& b) { Put(b, 20, 0xFFFE, 2); }), false, 0},
        {"no channels", Changed(Wave(1, 16, 10), [](auto& b) { Put(b, 22, 0, 2); }), false, 0},
        {"six channels", Changed(Wave(1, 16, 10), [](auto& b) { Put(b, 22, 6, 2); }), false, 0},
        {"block alignment lies", Changed(Wave(1, 16, 10), [](auto& b) { Put(b, 32, 4, 2); }), false, 0},
        {"byte rate lies", Changed(Wave(1, 16, 10), [](auto& b) { Put(b, 28, 1, 4); }), false, 0},
        {"24-bit samples", Wave(1, 24, 10), false, 0},
        {"no sample rate",
         Changed(Wave(1, 16, 10),
                 [](auto& b) {
                     // Zeroing the byte rate along with the rate keeps them consistent (0 = 0 ×
                     // 2), so only the zero rate itself refuses this file.
                     Put(b, 24, 0, 4);
                     Put(b, 28, 0, 4);
                 }),
         false, 0},
        {"half a sample frame", Changed(Wave(1, 16, 10), [](auto& b) { Put(b, 40, 19, 4); }), false, 0},
    };
    for (const Case& c : cases) {
        // A fresh sample is used for each case, since a sample accepts only one Load.
        SoundSample sample;
        EXPECT_EQ(sample.Load(c.bytes.data(), c.bytes.size()), c.accepted) << c.name;
        EXPECT_EQ(sample.IsEmpty(), !c.accepted) << c.name;
        // A refused load leaves DataSize at 0.
        EXPECT_EQ(sample.DataSize(), c.dataSize) << c.name;
    }
}

TEST_F(WaveHeaderTest, LoadNeedsADeviceAnEmptySampleAndBytes) {
    const auto wave = Wave(1, 16, 10);
    SoundSample sample;
    // A null pointer and a zero size are both refused, and the sample stays loadable, as the
    // successful load below shows.
    EXPECT_FALSE(sample.Load(nullptr, wave.size()));
    EXPECT_FALSE(sample.Load(wave.data(), 0));
    ASSERT_TRUE(sample.Load(wave.data(), wave.size()));
    EXPECT_FALSE(sample.Load(wave.data(), wave.size())) << "a sample is loaded once";

    // Once the device is released, a new empty sample's Load fails even on good bytes.
    SoundDevice::Instance().Release();
    SoundSample without;
    EXPECT_FALSE(without.Load(wave.data(), wave.size()));
}

TEST_F(WaveHeaderTest, PrepareNeedsSamples) {
    SoundSample empty;
    // An empty sample returns false and creates no buffers.
    EXPECT_FALSE(empty.Prepare(2, 0.0f, 1.0f));
    EXPECT_EQ(empty.BufferCount(), 0u);
}

// No fixture is needed: BufferVolume is static and uses no device.
TEST(SoundSampleVolume, LoudnessToBufferLevel) {
    struct Level {
        float loudness;
        int32_t hundredths;
    };
    // Loudness maps linearly onto -3000 to 0 hundredths, so 0.5 gives -1500. 0.3333 works out to
    // -2000.1 and is expected as -2001, so fractions go downward. -2 and 7 are clamped to the
    // ends.
    const Level levels[] = {{0.0f, -3000}, {1.0f, 0}, {0.5f, -1500}, {0.3333f, -2001}, {-2.0f, -3000}, {7.0f, 0}};
    for (const Level& level : levels)
        EXPECT_EQ(SoundSample::BufferVolume(level.loudness), level.hundredths) << level.loudness;
}

}  // namespace
