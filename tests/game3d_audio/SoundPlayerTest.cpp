// The player's choice of sound per event and volume, its buffer pools, and stopping, heard through the
// loopback device.
#include "SoundFolder.h"

#include "game3d/audio/SoundDevice.h"
#include "game3d/audio/SoundPlayer.h"
#include "game3d/sound/SoundEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Every test shares the one SoundPlayer instance and the device singleton, and the fixture has no
// TearDown, so each test brings them up again through Start before it plays anything.
class SoundPlayerTest : public ::testing::Test {
protected:
    // The loopback device must exist before Init and Attach. A failed ASSERT here returns only
    // from Start, so the test body still runs and its own expectations then fail.
    void Start() {
        ASSERT_TRUE(SoundDevice::Instance().CreateLoopback());
        player.Init();
        player.Attach();
        ASSERT_TRUE(player.IsReady());
    }

    // For each sound index, this counts how many of its sample's buffers are playing. It
    // dereferences Sample(index), so it can only be used while the samples exist.
    std::vector<size_t> Playing() const {
        std::vector<size_t> playing;
        for (size_t index = 0; index < SoundPlayer::SoundCount; ++index)
            playing.push_back(player.Sample(index)->PlayingCount());
        return playing;
    }

    // The indices of the sounds now playing, each once per playing buffer.
    std::vector<size_t> PlayingSounds() const {
        std::vector<size_t> sounds;
        const auto playing = Playing();
        for (size_t index = 0; index < playing.size(); ++index)
            sounds.insert(sounds.end(), playing[index], index);
        return sounds;
    }

    // Renders frames into mix through the loopback output and returns the largest absolute sample.
    // Rendering also moves the buffers forward, which is how the tests let sounds run out.
    float RenderPeak(uint32_t frames) {
        std::vector<float> mix;
        EXPECT_TRUE(SoundDevice::Instance().Output()->Render(mix, frames));
        float peak = 0.0f;
        for (const float sample : mix)
            peak = std::max(peak, std::fabs(sample));
        return peak;
    }

    SoundFolder folder;
    SoundPlayer& player = SoundPlayer::Instance();
};

TEST_F(SoundPlayerTest, EventsChooseTheirSoundByVolume) {
    Start();
    struct Case {
        uint32_t event;
        float volume;
        std::vector<size_t> sounds;
    };
    // BallHitBall switches from sound 0 to sound 1 at volume 0.2, GroupA from 8 to 9 at 0.5,
    // DropIntoPocket from 3 to 4 at 0.5 and HitCueBall from 5 to 6 at 0.1. The cushion uses sound
    // 2 at both ends, and events 8 and 0xFFFFFFFF start nothing.
    const Case cases[] = {
        {SoundBallHitBall, 0.19f, {0}},   {SoundBallHitBall, 0.2f, {1}},  {SoundBallGroupA, 0.49f, {8}},
        {SoundBallGroupA, 0.5f, {9}},     {SoundBallGroupB, 0.1f, {10}},  {SoundBallGroupB, 1.0f, {11}},
        {SoundBallCushion, 0.0f, {2}},    {SoundBallCushion, 1.0f, {2}},  {SoundDropIntoPocket, 0.49f, {3}},
        {SoundDropIntoPocket, 0.5f, {4}}, {SoundHitCueBall, 0.09f, {5}},  {SoundHitCueBall, 0.1f, {6}},
        {SoundPlaceBall, 1.0f, {7}},      {SoundShuffleRack, 1.0f, {12}}, {8, 1.0f, {}},
        {0xFFFFFFFFu, 1.0f, {}},
    };
    for (const Case& c : cases) {
        player.Play(c.event, c.volume);
        EXPECT_EQ(PlayingSounds(), c.sounds) << "event " << c.event << " at " << c.volume;
        // Stopping the event and then every sound leaves nothing playing, so the next case's
        // PlayingSounds sees only its own sound.
        player.Stop(c.event);
        for (size_t index = 0; index < SoundPlayer::SoundCount; ++index)
            player.StopSound(index);
    }
}

TEST_F(SoundPlayerTest, FrameBytesCarryEventAndLevel) {
    Start();
    // The expectations fit a byte with the event in its low three bits and the level, out of 31,
    // in its high five. On that reading 0xFC is event 4 at 31/31, 0x03 is event 3 at 0, and 0x78
    // and 0x79 are events 0 and 1 at 15/31.
    player.PlayFrame({0xFC});
    EXPECT_EQ(PlayingSounds(), (std::vector<size_t>{4})) << "event 4 at volume 1";
    // Sound 4 is stopped so that the next frame's check starts with nothing playing.
    player.StopSound(4);
    player.PlayFrame({0x03, 0x78, 0x79});
    EXPECT_EQ(PlayingSounds(), (std::vector<size_t>{1, 2, 8})) << "cushion at 0, a click and a group at 15/31";
}

TEST_F(SoundPlayerTest, PoolsGrowToThirtyTwoBuffers) {
    Start();
    const SoundSample& cushion = *player.Sample(2);
    // The cushion pool starts with eight buffers, and eight plays at once fit without growing it.
    EXPECT_EQ(cushion.BufferCount(), 8u);
    for (int i = 0; i < 8; ++i)
        player.Play(SoundBallCushion, 0.5f);
    EXPECT_EQ(cushion.BufferCount(), 8u);
    player.Play(SoundBallCushion, 0.5f);
    EXPECT_EQ(cushion.BufferCount(), 9u) << "a ninth cushion sound makes a ninth buffer";
    // Plays nine through 32 grow the pool one buffer at a time up to its ceiling of 32. Counting
    // the ninth play before the loop, this makes 33 plays in all.
    for (int i = 9; i < 33; ++i)
        player.Play(SoundBallCushion, 0.5f);
    EXPECT_EQ(cushion.BufferCount(), 32u);
    EXPECT_EQ(cushion.PlayingCount(), 32u) << "the 33rd is dropped";
    // A buffer that has played out is used again.
    RenderPeak(44100);
    // After 44100 rendered frames every cushion buffer has finished.
    EXPECT_EQ(cushion.PlayingCount(), 0u);
    player.Play(SoundBallCushion, 0.5f);
    // The finished buffer is used again, so the pool stays at 32 and the play is not dropped.
    EXPECT_EQ(cushion.BufferCount(), 32u);
    EXPECT_EQ(cushion.PlayingCount(), 1u);
}

TEST_F(SoundPlayerTest, NoVoiceLeftSkipsTheSoundAndTheGameGoesOn) {
    Start();
    // Every voice the mixer has left is taken.
    std::vector<std::unique_ptr<snd::Buffer>> taken;
    snd::PcmFormat format{1, 44100, 88200, 2, 16};
    // Takes buffers from the output until CreateBuffer returns null. The cap of 4096 bounds the
    // loop if the mixer never runs out.
    while (taken.size() < 4096) {
        auto buffer = SoundDevice::Instance().Output()->CreateBuffer(format, 64);
        if (!buffer)
            break;
        taken.push_back(std::move(buffer));
    }
    for (int i = 0; i < 8; ++i)
        player.Play(SoundBallCushion, 1.0f);
    // The ninth cushion play finds no free buffer and no voice for a new one. It is skipped, so
    // the pool stays at eight and nothing fails.
    player.Play(SoundBallCushion, 1.0f);
    EXPECT_EQ(player.Sample(2)->BufferCount(), 8u);
    EXPECT_EQ(player.Sample(2)->PlayingCount(), 8u);
    // Sound 6's pool already holds a free buffer, so it still plays even though the mixer has no
    // voice left.
    player.Play(SoundHitCueBall, 1.0f);
    EXPECT_EQ(player.Sample(6)->PlayingCount(), 1u) << "other sounds still play";
    EXPECT_GT(RenderPeak(4410), 0.0f);
}

TEST_F(SoundPlayerTest, LouderVolumeIsLouder) {
    Start();
    player.Play(SoundBallHitBall, 0.25f);
    const float soft = RenderPeak(4410);
    // Lets the soft sound play out so that it adds nothing to the peak of the hard one.
    RenderPeak(44100);
    player.Play(SoundBallHitBall, 1.0f);
    const float hard = RenderPeak(4410);
    EXPECT_GT(soft, 0.0f);
    // Sound 1 spans loudness 0.2 to 1: volume 0.25 is loudness 0.4, -1800 hundredths of a decibel below
    // volume 1, a factor of 7.9.
    EXPECT_NEAR(static_cast<double>(hard) / soft, std::pow(10.0, 0.9), 0.5);
}

TEST_F(SoundPlayerTest, StoppingTheRackShuffleSilencesIt) {
    Start();
    player.Play(SoundShuffleRack, 1.0f);
    EXPECT_GT(RenderPeak(22050), 0.0f);
    player.Stop(SoundShuffleRack);
    EXPECT_EQ(player.Sample(12)->PlayingCount(), 0u);
    // One short render passes before silence is required, so the check falls after the frames
    // rendered straight after Stop.
    RenderPeak(256);
    EXPECT_EQ(RenderPeak(4410), 0.0f);
}

TEST_F(SoundPlayerTest, ShutdownSilencesEveryCall) {
    Start();
    // After Shutdown the output is gone. The calls that follow, including a second Shutdown, must
    // all return with nothing to play through.
    player.Shutdown();
    EXPECT_FALSE(player.IsReady());
    EXPECT_EQ(SoundDevice::Instance().Output(), nullptr);
    player.Play(SoundBallHitBall, 1.0f);
    player.PlayFrame({0xFC});
    player.Stop(SoundBallHitBall);
    player.Shutdown();
}

TEST_F(SoundPlayerTest, AttachWithoutADeviceSilencesThePlayer) {
    // Start is not used here, because the device is released between Init and Attach, so Attach
    // finds no output.
    ASSERT_TRUE(SoundDevice::Instance().CreateLoopback());
    player.Init();
    SoundDevice::Instance().Release();
    player.Attach();
    EXPECT_FALSE(player.IsReady());
    // Playing and PlayingSounds cannot be used in this test, since they dereference Sample, which
    // is now null.
    EXPECT_EQ(player.Sample(0), nullptr) << "every sample is destroyed";
}

}  // namespace
