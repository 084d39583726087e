/*
 * Checks SoundRecorder, which keeps a list of sound frames made of packed one-byte events.
 * BeginFrame opens a frame, Record adds to the last frame, TakeFrame removes the front frame, and
 * MergeFrames and Compress reshape the list, as a playback does in each drawn frame. Serialize
 * writes the list as a frame count followed by each frame's size and bytes. PlayBack loads such a
 * track only when ShotSoundTrack::Read accepts it too. The recorder is one shared instance, so
 * SetUp clears it before each test.
 */
#include "game3d/sound/SoundRecorder.h"

#include "gamelink/ShotSoundTrack.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Frames = std::vector<Bytes>;

class SoundRecorderTest : public ::testing::Test {
protected:
    SoundRecorder& recorder = SoundRecorder::Instance();

    void SetUp() override { recorder.Clear(); }

    // Fills the recorder with the given frames, byte for byte.
    void Load(const Frames& frames) {
        // Builds a serialized track by hand: one count byte, then for each frame a size byte and
        // its bytes, so it serves only for up to 255 frames of up to 255 bytes each.
        Bytes payload{static_cast<uint8_t>(frames.size())};
        for (const Bytes& frame : frames) {
            payload.push_back(static_cast<uint8_t>(frame.size()));
            payload.insert(payload.end(), frame.begin(), frame.end());
        }
        // Fewer than three bytes means no frames or a single empty one; those are made with
        // BeginFrame instead of being played back.
        if (payload.size() < 3) {
            recorder.Clear();
            for (size_t i = 0; i < frames.size(); ++i)
                recorder.BeginFrame();
            return;
        }
        ASSERT_TRUE(recorder.PlayBack(payload));
    }

    Frames Drain() {
        Frames frames;
        while (recorder.FrameCount() > 0) {
            // Seeding with 0xEE makes the comparison fail if TakeFrame appended to its output
            // instead of replacing it.
            Bytes frame{0xEE};
            recorder.TakeFrame(frame);
            frames.push_back(frame);
        }
        return frames;
    }
};

}  // namespace

TEST_F(SoundRecorderTest, RecordPacksEventAndVolumeLevel) {
    // With no frame open there is nowhere to record, so Record refuses and no frame appears.
    EXPECT_FALSE(recorder.Record(3, 1.0f));
    EXPECT_EQ(recorder.FrameCount(), 0u);
    recorder.BeginFrame();
    struct Case {
        uint32_t event;
        float volume;
        uint8_t byte;
    } cases[] = {{3, 1.0f, 0xFB}, {0, 0.5f, 0x78}, {4, 0.0f, 0x04}, {11, 0.1f, 0x1B}, {0, 0.0323f, 0x08}};
    Bytes expected;
    for (const Case& c : cases) {
        // All five events go into the one open frame, in order.
        EXPECT_TRUE(recorder.Record(c.event, c.volume));
        expected.push_back(c.byte);
    }
    EXPECT_EQ(Drain(), Frames{expected});
}

TEST_F(SoundRecorderTest, CompressKeepsOneBytePerEventAndAddsGroupSounds) {
    struct Case {
        Bytes in;
        Bytes out;
    } cases[] = {
        {{0x78, 0x28, 0x0B}, {0x78, 0x79, 0x0B}},       {{0xF8, 0xF8, 0xF8}, {0xF8, 0xF9, 0x52}},
        {{0x08, 0x10, 0x18, 0x10}, {0x18, 0x19, 0x1A}}, {{0x0F, 0x0C, 0x17, 0x0F}, {0x0C}},
        {{0x0B, 0x1B, 0x0C, 0x00}, {0x00, 0x1B, 0x0C}}, {{}, {}},
    };
    // Each case loads a single frame and compresses the whole list; the expected bytes are fixed
    // outputs.
    for (const Case& c : cases) {
        Load({c.in});
        recorder.Compress(false);
        EXPECT_EQ(Drain(), Frames{c.out});
    }
}

TEST_F(SoundRecorderTest, CompressFirstOnlyLeavesLaterFrames) {
    Load({{0x78, 0x78}, {0x78, 0x78, 0x0F}, {0x0B}});
    // With true only the first frame is compressed; the identical second frame stays as it was.
    recorder.Compress(true);
    EXPECT_EQ(Drain(), (Frames{{0x78, 0x79}, {0x78, 0x78, 0x0F}, {0x0B}}));
    Load({{0x78, 0x78}, {0x78, 0x78, 0x0F}, {0x0B}});
    recorder.Compress(false);
    EXPECT_EQ(Drain(), (Frames{{0x78, 0x79}, {0x78, 0x79}, {0x0B}}));
}

TEST_F(SoundRecorderTest, MergeFramesJoinsInOrder) {
    Load({{0xA1}, {0xB1}, {0xC1}, {0xD1}});
    // (0, 2) joins frames 0 through 2; below, (1, 5) stops at the last frame, and (3, 1), which
    // starts past the end, changes nothing.
    recorder.MergeFrames(0, 2);
    EXPECT_EQ(Drain(), (Frames{{0xA1, 0xB1, 0xC1}, {0xD1}}));

    Load({{0xA1}, {0xB1}, {0xC1}});
    recorder.MergeFrames(1, 5);
    EXPECT_EQ(Drain(), (Frames{{0xA1}, {0xB1, 0xC1}}));

    Load({{0xA1}});
    recorder.MergeFrames(3, 1);
    EXPECT_EQ(Drain(), (Frames{{0xA1}}));
}

// How a playback uses the list in every drawn frame: join the frames it passed, compress the first, take it.
TEST_F(SoundRecorderTest, PlaybackStepsWorkFromTheFront) {
    Load({{0x78}, {0x78}, {0x0B}, {0x0C}, {0x78, 0x78, 0x0F}});
    Bytes taken;
    recorder.TakeFrame(taken);
    EXPECT_EQ(taken, Bytes{0x78});
    // After the take, frames 0 and 1 hold 0x78 and 0x0B; joining and compressing them gives the
    // next frame to take.
    recorder.MergeFrames(0, 1);
    recorder.Compress(true);
    recorder.TakeFrame(taken);
    EXPECT_EQ(taken, (Bytes{0x78, 0x0B}));
    EXPECT_EQ(recorder.FrameCount(), 2u);
    Bytes rest;
    recorder.Serialize(rest);
    // The rest is written as count 2, then size 1 with 0x0C, then size 3 with the last frame's
    // bytes.
    EXPECT_EQ(rest, (Bytes{0x02, 0x01, 0x0C, 0x03, 0x78, 0x78, 0x0F}));
    recorder.Compress(true);
    recorder.TakeFrame(taken);
    EXPECT_EQ(taken, Bytes{0x0C});
    // Record now adds to the only frame left, which is also the front one, so its byte follows the
    // compressed ones.
    EXPECT_TRUE(recorder.Record(3, 1.0f));
    recorder.Compress(true);
    recorder.TakeFrame(taken);
    EXPECT_EQ(taken, (Bytes{0x78, 0x79, 0xFB}));
    EXPECT_EQ(recorder.FrameCount(), 0u);
}

TEST_F(SoundRecorderTest, TakeFrameOnEmptyListLeavesOutput) {
    // With no frames, TakeFrame leaves its output untouched instead of clearing it.
    Bytes out{1, 2};
    recorder.TakeFrame(out);
    EXPECT_EQ(out, (Bytes{1, 2}));
}

TEST_F(SoundRecorderTest, SerializeWritesCountsAndBytes) {
    Load({{0x0B}, {}, {0x7C}});
    // Serialize appends after whatever the output already holds.
    Bytes out{0x55};
    recorder.Serialize(out);
    EXPECT_EQ(out, (Bytes{0x55, 0x03, 0x01, 0x0B, 0x00, 0x01, 0x7C}));
}

// A track that the link's reader refuses leaves no frames: a shot without sounds, never with some.
TEST_F(SoundRecorderTest, PlayBackTakesWholeTracksOnly) {
    // Refused tracks are the empty payload and those that end before the frames, counts or sizes
    // they announce; bytes after the last frame, like the 0x99, are ignored.
    struct Case {
        Bytes payload;
        bool result;
        Frames frames;
    } cases[] = {
        {{}, false, {}},
        {{0x01, 0x00}, true, {{}}},
        {{0x00, 0x01, 0x0B}, false, {}},
        {{0x02, 0x01, 0x0B}, false, {}},
        {{0x01, 0x03, 0x0B}, false, {}},
        {{0x02, 0x00, 0x02, 0x0B, 0x0C, 0x99}, true, {{}, {0x0B, 0x0C}}},
        {{0x03, 0x01, 0x0B, 0x02, 0x0C}, false, {}},
    };
    for (const Case& c : cases) {
        // Each case starts with one frame loaded, so a refused track shows as an empty list: the
        // earlier frames are gone as well.
        Load({{0x42}});
        EXPECT_EQ(recorder.PlayBack(c.payload), c.result);
        ShotSoundTrack::Frames read;
        // The link's reader has to agree with PlayBack in every case.
        EXPECT_EQ(ShotSoundTrack::Read(c.payload, read), c.result);
        EXPECT_EQ(Drain(), c.frames);
    }
}

TEST_F(SoundRecorderTest, TrackOfMoreThan255FramesKeepsEveryFrame) {
    Frames frames(300);
    recorder.Clear();
    for (size_t i = 0; i < frames.size(); ++i) {
        recorder.BeginFrame();
        if (i == 0 || i == 299) {
            ASSERT_TRUE(recorder.Record(i == 0 ? 3 : 4, 1.0f));
        }
    }
    frames[0] = {0xFB};
    frames[299] = {0xFC};
    Bytes out;
    recorder.Serialize(out);
    ASSERT_GE(out.size(), 5u);
    // A count over 255 does not fit the first byte, which is then zero; 300 = 0x012C follows, low
    // byte first.
    EXPECT_EQ((Bytes{out.begin(), out.begin() + 5}), (Bytes{0x00, 0x2C, 0x01, 0x00, 0x00}));
    Load({{0x42}});
    // Loading the long track back has to give all 300 frames, the empty ones included.
    ASSERT_TRUE(recorder.PlayBack(out));
    EXPECT_EQ(Drain(), frames);
}
