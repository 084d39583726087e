// A recorded break played back in drawn frames through the loopback device: the sounds fall on the
// frames where the simulation recorded them, nothing sounds elsewhere, harder hits are louder, and the
// opponent who receives the track hears the same.
#include "SoundFolder.h"

#include "game3d/audio/ShotSoundPlayback.h"
#include "game3d/audio/SoundDevice.h"
#include "game3d/audio/SoundPlayer.h"
#include "game3d/physics/SimulateShot.h"
#include "game3d/sound/SoundRecorder.h"
#include "tests/support/physics/ShotFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr uint32_t kRate = snd::Device::LoopbackRate;
constexpr uint32_t kFramesPerDraw = kRate / 60;

struct Shot {
    std::vector<ShotKeyframe> keyframes;
    std::vector<uint8_t> track;  // the compressed sound track as the link sends it
    std::vector<std::vector<uint8_t>> frames;  // its frames, one per step
};

// A pool break at `speed` into the apex of the rack, simulated and compressed as the ball set does.
Shot Break(double speed) {
    Physics& physics = fixtures::LoadTable(fixtures::kPool);
    const TableGeometry& table = TableGeometry::Instance();
    const Point2D cue = {table.Centre.X + 120.0, table.HeadSpot.Y + 150.0};
    const double angle = std::atan2(table.FootSpot.Y - cue.Y, table.FootSpot.X - cue.X);
    Shot shot;
    shot.keyframes.push_back(fixtures::Struck(fixtures::PoolRack(table, cue), angle, speed));
    ShotReport report;
    EXPECT_TRUE(SimulateShot(physics, shot.keyframes, report));
    SoundRecorder::Instance().Compress(false);
    SoundRecorder& recorder = SoundRecorder::Instance();
    recorder.Serialize(shot.track);
    while (recorder.FrameCount() > 0) {
        shot.frames.emplace_back();
        recorder.TakeFrame(shot.frames.back());
    }
    EXPECT_TRUE(recorder.PlayBack(shot.track));
    return shot;
}

struct Heard {
    std::vector<float> mix;  // stereo, the whole playback and a tail
    std::vector<bool> soundsPlayed;  // per drawn frame
};

// Draws the keyframes at 60 frames a second; each drawn frame plays the sounds of the keyframes it passed
// and renders its share of the mix.
Heard PlayBack(const std::vector<ShotKeyframe>& keyframes, size_t tailDraws) {
    Heard heard;
    double clock = 0.0;
    double reached = 0.0;
    size_t next = 1;
    std::vector<float> block;
    while (next < keyframes.size() || tailDraws-- > 0) {
        clock += 1.0 / 60.0;
        size_t passed = 0;
        while (next < keyframes.size() && reached + keyframes[next].Time <= clock) {
            reached += keyframes[next].Time;
            ++next;
            ++passed;
        }
        heard.soundsPlayed.push_back(ShotSoundPlayback::PassKeyframes(passed));
        EXPECT_TRUE(SoundDevice::Instance().Output()->Render(block, kFramesPerDraw));
        heard.mix.insert(heard.mix.end(), block.begin(), block.end());
    }
    return heard;
}

float DrawPeak(const Heard& heard, size_t draw) {
    float peak = 0.0f;
    const size_t begin = draw * kFramesPerDraw * 2;
    for (size_t i = begin; i < begin + kFramesPerDraw * 2 && i < heard.mix.size(); ++i)
        peak = std::max(peak, std::fabs(heard.mix[i]));
    return peak;
}

// The longest sound an event byte can choose, in drawn frames.
size_t LongestDraws(uint8_t byte) {
    const std::vector<size_t> candidates[] = {{0, 1}, {8, 9}, {10, 11}, {2}, {3, 4}, {5, 6}, {7}, {12}};
    size_t longest = 0;
    for (const size_t sound : candidates[byte & 7]) {
        const auto size = std::filesystem::file_size(InstalledSounds() / SoundPlayer::SourceFile(sound));
        longest = std::max<size_t>(longest, (size - 44) / 2 / kFramesPerDraw + 1);
    }
    return longest;
}

// The drawn frames in which the keyframes of recorded steps with sounds are passed, as the keyframe times say.
// `audible` gets, per event, the drawn frames from its start to the end of the longest sound it can choose.
std::vector<bool> DrawsWithSounds(const Shot& shot, std::vector<std::pair<size_t, size_t>>& audible) {
    const auto& frames = shot.frames;
    EXPECT_EQ(frames.size() + 1, shot.keyframes.size()) << "one sound frame per step";
    std::vector<bool> draws;
    double reached = 0.0;
    for (size_t step = 0; step < frames.size(); ++step) {
        reached += shot.keyframes[step + 1].Time;
        const size_t draw = static_cast<size_t>(std::ceil(reached * 60.0 - 1e-9)) - 1;
        if (frames[step].empty())
            continue;
        draws.resize(std::max(draws.size(), draw + 1), false);
        draws[draw] = true;
        for (const uint8_t byte : frames[step])
            audible.emplace_back(draw, draw + LongestDraws(byte));
    }
    return draws;
}

class ShotSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SoundDevice::Instance().CreateLoopback());
        SoundPlayer::Instance().Init();
        SoundPlayer::Instance().Attach();
        ASSERT_TRUE(SoundPlayer::Instance().IsReady());
    }

    SoundFolder folder;
};

TEST_F(ShotSoundsTest, BreakSoundsWhereItsEventsWereRecorded) {
    const Shot shot = Break(12.0);
    std::vector<std::pair<size_t, size_t>> audible;
    const std::vector<bool> expected = DrawsWithSounds(shot, audible);
    ASSERT_GE(std::count(expected.begin(), expected.end(), true), 5) << "a break has many collisions";

    const Heard heard = PlayBack(shot.keyframes, 90);
    size_t silentDraws = 0;
    ASSERT_GE(heard.soundsPlayed.size(), expected.size());
    for (size_t draw = 0; draw < heard.soundsPlayed.size(); ++draw) {
        const bool recorded = draw < expected.size() && expected[draw];
        EXPECT_EQ(heard.soundsPlayed[draw], recorded) << "drawn frame " << draw;
        const bool sounding = std::any_of(audible.begin(), audible.end(),
                                          [&](const auto& span) { return span.first <= draw && draw <= span.second; });
        silentDraws += sounding ? 0 : 1;
        if (recorded) {
            EXPECT_GT(DrawPeak(heard, draw), 0.003f) << "drawn frame " << draw << " plays its sounds";
        }
        if (!sounding) {
            EXPECT_EQ(DrawPeak(heard, draw), 0.0f) << "drawn frame " << draw << " has nothing to play";
        }
    }
    std::printf("%zu steps, %zu drawn frames, %zu with sounds, %zu silent\n", shot.frames.size(),
                heard.soundsPlayed.size(), static_cast<size_t>(std::count(expected.begin(), expected.end(), true)),
                silentDraws);
    EXPECT_GT(silentDraws, 40u) << "the test looks at silence too";
    EXPECT_EQ(SoundRecorder::Instance().FrameCount(), 0u) << "every frame was taken once";
}

TEST_F(ShotSoundsTest, HarderBreakIsLouder) {
    auto firstHit = [](double speed) {
        const Shot shot = Break(speed);
        const Heard heard = PlayBack(shot.keyframes, 0);
        const auto first = std::find(heard.soundsPlayed.begin(), heard.soundsPlayed.end(), true);
        EXPECT_NE(first, heard.soundsPlayed.end());
        const float peak = DrawPeak(heard, static_cast<size_t>(first - heard.soundsPlayed.begin()));
        // Let the sounds end before the next shot.
        std::vector<float> rest;
        SoundDevice::Instance().Output()->Render(rest, kRate);
        return peak;
    };
    const float soft = firstHit(1.5);
    const float hard = firstHit(12.0);
    EXPECT_GT(soft, 0.0f);
    EXPECT_GT(hard, soft * 2.0f);
}

TEST_F(ShotSoundsTest, OpponentHearsTheShooterSounds) {
    const Shot shot = Break(12.0);
    const Heard shooter = PlayBack(shot.keyframes, 60);

    // The opponent's module receives the track, then plays the same keyframes back.
    SoundRecorder::Instance().Clear();
    ASSERT_TRUE(SoundRecorder::Instance().PlayBack(shot.track));
    const Heard opponent = PlayBack(shot.keyframes, 60);
    EXPECT_EQ(opponent.soundsPlayed, shooter.soundsPlayed);
    EXPECT_EQ(opponent.mix, shooter.mix);
}

TEST_F(ShotSoundsTest, LongFrameMergesTheStepsItPasses) {
    SoundRecorder& recorder = SoundRecorder::Instance();
    recorder.Clear();
    for (const float volume : {1.0f, 0.5f, 1.0f}) {
        recorder.BeginFrame();
        recorder.Record(0, volume);
    }
    recorder.BeginFrame();
    recorder.Record(3, 1.0f);
    EXPECT_FALSE(ShotSoundPlayback::PassKeyframes(0));
    // Three clicks in one drawn frame: one click and both group sounds, the second at a third of the level.
    EXPECT_TRUE(ShotSoundPlayback::PassKeyframes(3));
    const SoundPlayer& player = SoundPlayer::Instance();
    EXPECT_EQ(player.Sample(1)->PlayingCount(), 1u);
    EXPECT_EQ(player.Sample(9)->PlayingCount(), 1u);
    EXPECT_EQ(player.Sample(10)->PlayingCount(), 1u);
    EXPECT_EQ(player.Sample(2)->PlayingCount(), 0u);
    EXPECT_TRUE(ShotSoundPlayback::PassKeyframes(1));
    EXPECT_EQ(player.Sample(2)->PlayingCount(), 1u);
    EXPECT_FALSE(ShotSoundPlayback::PassKeyframes(1)) << "no frame is left";
}

}  // namespace
