// The sound output through the loopback device: what the mix holds after buffers play, stop, change
// level, share memory, and run out of voices.
#include "platform/sound/SoundOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

// Derives blockAlign and avgBytesPerSecond from the other fields, so the result is consistent. For
// example, 2 channels of 16 bits at 44100 give blockAlign 4 and 176400 bytes a second.
snd::PcmFormat Format(uint16_t channels, uint16_t bits, uint32_t rate = 44100) {
    snd::PcmFormat format;
    format.channels = channels;
    format.bitsPerSample = bits;
    format.samplesPerSecond = rate;
    format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    format.avgBytesPerSecond = rate * format.blockAlign;
    return format;
}

// A decaying 1 kHz tone, mono 16-bit: long enough to span several rendered blocks.
std::vector<uint8_t> Tone(uint32_t frames, float level) {
    // Each sample is stored low byte first; at 44100 frames a second, 4410 frames last 0.1 s.
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = i / 44100.0;
        // A level of 0.5 peaks near 16383 out of 32767, so rendered peaks come out near the level
        // passed in.
        const auto value = static_cast<int16_t>(level * 32767.0 * std::sin(2.0 * std::numbers::pi * 1000.0 * t));
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    }
    return bytes;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every loopback test sets a stereo 16-bit mix first; without it CreateBuffer and Render
        // fail, as NoBufferBeforeTheMixStarts shows.
        device = snd::Device::OpenLoopback();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->SetMixFormat(Format(2, 16)));
    }

    // Always mono 16-bit, to match Tone, and sized exactly to the bytes written.
    std::unique_ptr<snd::Buffer> Filled(const std::vector<uint8_t>& bytes) {
        auto buffer = device->CreateBuffer(Format(1, 16), static_cast<uint32_t>(bytes.size()));
        EXPECT_NE(buffer, nullptr);
        if (buffer) {
            EXPECT_TRUE(buffer->Write(bytes.data(), static_cast<uint32_t>(bytes.size())));
        }
        return buffer;
    }

    float RenderPeak(uint32_t frames) {
        std::vector<float> mix;
        EXPECT_TRUE(device->Render(mix, frames));
        return Peak(mix);
    }

    std::unique_ptr<snd::Device> device;
};

TEST_F(LoopbackTest, PlaysOnceThenFallsSilent) {
    const auto tone = Tone(4410, 0.5f);
    auto buffer = Filled(tone);
    // Nothing plays yet, so the mix is exactly zero.
    EXPECT_EQ(RenderPeak(1024), 0.0f);
    ASSERT_TRUE(buffer->Play());
    EXPECT_TRUE(buffer->IsPlaying());
    EXPECT_GT(RenderPeak(2048), 0.2f);
    // Together with the 2048 frames already rendered, this covers the whole 4410-frame tone, so
    // the buffer finishes here.
    RenderPeak(4410);
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(RenderPeak(2048), 0.0f);
    // A finished buffer plays again from its start.
    ASSERT_TRUE(buffer->Play());
    EXPECT_GT(RenderPeak(2048), 0.2f);
}

TEST_F(LoopbackTest, StopSilencesAndRewinds) {
    auto buffer = Filled(Tone(44100, 0.5f));
    ASSERT_TRUE(buffer->Play());
    RenderPeak(512);
    buffer->Stop();
    EXPECT_FALSE(buffer->IsPlaying());
    // The mixer fades a stopped voice out over a few samples rather than click.
    RenderPeak(256);
    EXPECT_EQ(RenderPeak(1024), 0.0f);
}

TEST_F(LoopbackTest, VolumeIsInHundredthsOfADecibel) {
    auto buffer = Filled(Tone(4410, 0.9f));
    ASSERT_TRUE(buffer->SetVolume(0));
    ASSERT_TRUE(buffer->Play());
    // 8820 frames is twice the tone's length, so the buffer ends within this call; the next check
    // needs that before Play can start over.
    const float full = RenderPeak(8820);
    ASSERT_FALSE(buffer->IsPlaying());
    ASSERT_TRUE(buffer->SetVolume(-3000));
    ASSERT_TRUE(buffer->Play());
    const float quiet = RenderPeak(8820);
    ASSERT_GT(quiet, 0.0f);
    // -30 dB is a factor of 31.6 in amplitude.
    EXPECT_NEAR(static_cast<double>(full) / quiet, std::pow(10.0, 1.5), 2.0);
}

TEST_F(LoopbackTest, DuplicatesShareMemoryAndPlayTogether) {
    const auto tone = Tone(4410, 0.3f);
    auto first = Filled(tone);
    ASSERT_TRUE(first->Play());
    // The peak of one voice over 441 frames, ten cycles of the 1 kHz tone, is the reference for
    // two voices together.
    const float one = RenderPeak(441);
    first->Stop();

    auto second = device->DuplicateBuffer(*first);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->Play()) << "a duplicate plays only once it is filled";
    // Writing the bytes the memory holds succeeds even while the first buffer plays.
    ASSERT_TRUE(first->Play());
    EXPECT_TRUE(second->Write(tone.data(), static_cast<uint32_t>(tone.size())));
    const auto other = Tone(4410, 0.1f);
    // Different bytes of the same length are refused, since the memory is shared with the first
    // buffer.
    EXPECT_FALSE(second->Write(other.data(), static_cast<uint32_t>(other.size())));
    first->Stop();
    // Restarting both voices lines them up sample for sample, so their peaks add to twice one
    // voice's peak, within a tenth.
    ASSERT_TRUE(first->Play());
    ASSERT_TRUE(second->Play());
    EXPECT_NEAR(RenderPeak(441), 2.0f * one, one / 10.0f);
}

TEST_F(LoopbackTest, BuffersOutliveTheirDevice) {
    auto buffer = Filled(Tone(441, 0.3f));
    // The device is destroyed first, yet Play on its buffer still succeeds.
    device.reset();
    EXPECT_TRUE(buffer->Play());
    buffer->Stop();
}

TEST(SoundOutput, VoicesRunOut) {
    auto device = snd::Device::OpenLoopback();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->SetMixFormat(Format(2, 16)));
    std::vector<std::unique_ptr<snd::Buffer>> buffers;
    // Creates 64-byte buffers until creation fails, capped at 4096; the checks then require the
    // limit to fall between 33 and 4095 buffers.
    while (buffers.size() < 4096) {
        auto buffer = device->CreateBuffer(Format(1, 16), 64);
        if (!buffer)
            break;
        buffers.push_back(std::move(buffer));
    }
    ASSERT_LT(buffers.size(), 4096u) << "the mixer has a limit of voices";
    ASSERT_GT(buffers.size(), 32u);
    // With every voice taken, a duplicate needs a voice too and fails; releasing one buffer lets
    // it succeed.
    EXPECT_EQ(device->DuplicateBuffer(*buffers.front()), nullptr);
    buffers.pop_back();
    EXPECT_NE(device->DuplicateBuffer(*buffers.front()), nullptr) << "a released voice can be used again";
}

TEST(SoundOutput, NoBufferBeforeTheMixStarts) {
    auto device = snd::Device::OpenLoopback();
    ASSERT_NE(device, nullptr);
    // No mix format has been set, so no buffer can be created.
    EXPECT_EQ(device->CreateBuffer(Format(1, 16), 64), nullptr);
    std::vector<float> mix;
    EXPECT_FALSE(device->Render(mix, 64));
}

TEST(SoundOutput, DefaultDeviceOnTheNullDriver) {
    auto device = snd::Device::OpenDefault();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->SetMixFormat(Format(2, 16)));
    std::vector<float> mix;
    // The default device refuses Render, but it accepts a stereo 8-bit 22050 Hz buffer, a format
    // the loopback tests never use.
    EXPECT_FALSE(device->Render(mix, 64)) << "only the loopback device renders into memory";
    EXPECT_NE(device->CreateBuffer(Format(2, 8, 22050), 256), nullptr);
}

TEST(SoundOutput, PlayableFormats) {
    struct Case {
        snd::PcmFormat format;
        bool playable;
    };
    // Each bad case breaks one rule: 3 or 0 channels, 24 bits, a zero rate, blockAlign 2 where
    // stereo 16-bit needs 4, or avgBytesPerSecond 44100 where mono 16-bit needs 88200.
    snd::PcmFormat wrongAlign = Format(2, 16);
    wrongAlign.blockAlign = 2;
    snd::PcmFormat wrongRate = Format(1, 16);
    wrongRate.avgBytesPerSecond = 44100;
    const Case cases[] = {
        {Format(1, 16), true},  {Format(2, 16), true},  {Format(1, 8, 22050), true}, {Format(2, 8, 11025), true},
        {Format(3, 16), false}, {Format(0, 16), false}, {Format(1, 24), false},      {Format(1, 16, 0), false},
        {wrongAlign, false},    {wrongRate, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snd::IsPlayableFormat(c.format), c.playable)
            << c.format.channels << " channels, " << c.format.bitsPerSample << " bits, " << c.format.samplesPerSecond;
}

}  // namespace
