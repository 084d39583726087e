/*
 * Checks that WriteShotTrack turns the sample shot's keyframes into a track of records and that
 * ReadShotTrack, given the sample rack, turns it back. Going by the sizes and offsets used here,
 * each record starts with four bytes and three 24-bit little-endian ball masks, followed by floats
 * for the balls it lists. Every truncated prefix must fail and leave the output empty, and so must
 * a corrupted mask or float.
 */
#include "game3d/link/ShotTrack.h"

#include "tools/link-test-module/SamplePayloads.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Four bytes, then three masks of three bytes each: 13 in all.
constexpr size_t RecordHead = 4 + 3 * 3;

// Reads mask `which`, from 0 to 2, of the record that starts at byte `record`, low byte first.
uint32_t Mask(const Bytes& track, size_t record, int which) {
    const size_t at = record + 4 + 3 * which;
    return track[at] | track[at + 1] << 8 | track[at + 2] << 16;
}

}  // namespace

TEST(ShotTrack, RoundTripsTheSampleShot) {
    const auto shot = SamplePayloads::Shot();
    Bytes track;
    WriteShotTrack(shot, track);
    // First record: the cue ball moving (2 + 2 + 3 floats); second: cue ball and ball 1 moving;
    // third: cue ball at rest (2 floats) and ball 1 pocketed (none).
    ASSERT_EQ(track.size(), RecordHead + 28 + RecordHead + 56 + RecordHead + 8);
    EXPECT_EQ(Mask(track, 0, 0), 1u);
    EXPECT_EQ(Mask(track, RecordHead + 28, 0), 3u);
    const size_t third = RecordHead + 28 + RecordHead + 56;
    // In the third record, mask 0 holds the cue ball and ball 1 (3), mask 1 holds no ball (0), and
    // mask 2 holds only ball 1 (2), the pocketed one, whose floats are left out.
    EXPECT_EQ(Mask(track, third, 0), 3u);
    EXPECT_EQ(Mask(track, third, 1), 0u);
    EXPECT_EQ(Mask(track, third, 2), 2u);

    std::vector<ShotKeyframe> back;
    ASSERT_TRUE(ReadShotTrack(track, back, SamplePayloads::Rack()));
    ASSERT_EQ(back.size(), shot.size());
    for (size_t k = 0; k < shot.size(); ++k) {
        EXPECT_EQ(back[k].Time, shot[k].Time);
        for (size_t b = 0; b < SamplePayloads::BallCount; ++b) {
            const BallState& want = shot[k].Balls[b];
            const BallState& got = back[k].Balls[b];
            EXPECT_EQ(got.Pocketed, want.Pocketed) << k << " " << b;
            EXPECT_EQ(got.Moving, want.Moving) << k << " " << b;
            if (want.Pocketed)
                continue;
            EXPECT_EQ(got.Position.X, want.Position.X);
            EXPECT_EQ(got.Position.Y, want.Position.Y);
            EXPECT_EQ(got.DisplayPosition.X, want.Position.X);
            // A ball at rest gets only two floats in its record, so its velocity and spin come
            // back as zero.
            EXPECT_EQ(got.Velocity.X, want.Moving ? want.Velocity.X : 0.0);
            EXPECT_EQ(got.Spin[0], want.Moving ? want.Spin[0] : 0.0);
        }
    }
    EXPECT_EQ(back[2].Balls[1].Velocity.X, 0.0);
}

TEST(ShotTrack, BallsAtRestInBothKeyframesAreLeftOut) {
    auto shot = SamplePayloads::Shot();
    // The copy changes no ball, so the track must gain no bytes even though its time differs.
    shot.push_back(shot.back());
    shot.back().Time = 0.1;
    Bytes track, shorter;
    WriteShotTrack(shot, track);
    shot.pop_back();
    WriteShotTrack(shot, shorter);
    EXPECT_EQ(track, shorter) << "a keyframe where nothing changed writes nothing";
    WriteShotTrack({}, track);
    EXPECT_TRUE(track.empty());
}

TEST(ShotTrack, EveryTruncatedPrefixIsRejectedWhole) {
    Bytes track;
    WriteShotTrack(SamplePayloads::Shot(), track);
    for (size_t size = 0; size < track.size(); ++size) {
        std::vector<ShotKeyframe> back(1);
        EXPECT_FALSE(ReadShotTrack(Bytes(track.begin(), track.begin() + size), back, SamplePayloads::Rack())) << size;
        EXPECT_TRUE(back.empty());
    }
}

TEST(ShotTrack, CorruptedRecordsAreRejected) {
    Bytes track;
    WriteShotTrack(SamplePayloads::Shot(), track);
    std::vector<ShotKeyframe> back;

    Bytes unknownBall = track;
    unknownBall[4 + 2] = 0x01;  // present bit 16 in a set of 16 balls
    EXPECT_FALSE(ReadShotTrack(unknownBall, back, SamplePayloads::Rack()));

    Bytes notANumber = track;
    // Bytes 15 and 16 are the upper half of the first float after the 13-byte head.
    notANumber[13 + 3] = 0x7F;
    notANumber[13 + 2] = 0xC0;  // the cue ball's x becomes a NaN
    EXPECT_FALSE(ReadShotTrack(notANumber, back, SamplePayloads::Rack()));

    Bytes nothingListed = track;
    // The first mask was 1, so clearing its low byte leaves a record that lists no ball.
    nothingListed[4] = 0;
    EXPECT_FALSE(ReadShotTrack(nothingListed, back, SamplePayloads::Rack()));
}
