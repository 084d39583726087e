// The small payloads and the byte reader and writer they share.
#include "gamelink/CameraView.h"
#include "gamelink/ChatPayload.h"
#include "gamelink/CueBallPosition.h"
#include "gamelink/CueOrientation.h"
#include "gamelink/GameFinish.h"
#include "common/ByteOrder.h"
#include "gamelink/ShotSoundTrack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;

}  // namespace

// WriteBytes appends a value low byte first, leaving out its top `drop` bytes. For 0x11223344,
// drop 3 writes only 0x44 and drop 1 writes 0x44 0x33 0x22, while the double with drop 0 takes all
// eight bytes.
TEST(PayloadBytes, DropLeavesOutHighOrderBytesAndShortReadsChangeNothing) {
    Bytes buffer;
    WriteBytes(uint32_t{0x11223344}, buffer, 3);
    WriteBytes(uint32_t{0x11223344}, buffer, 1);
    WriteBytes(1.5, buffer, 0);
    EXPECT_EQ(buffer.size(), 1u + 3u + 8u);
    EXPECT_EQ(buffer[0], 0x44);
    EXPECT_EQ(buffer[3], 0x22);

    // ReadBytes fills only the low bytes it reads: the three bytes from position 1 replace the low
    // part of 0xAA000000 and keep its top byte.
    size_t position = 1;
    uint32_t value = 0xAA000000;
    ASSERT_TRUE(ReadBytes(value, buffer, position, 1));
    EXPECT_EQ(value, 0xAA223344u);

    const Bytes last{0x7F};
    position = 0;
    uint32_t one = 0;
    EXPECT_TRUE(ReadBytes(one, last, position, 3));
    EXPECT_EQ(one, 0x7Fu);
    // The first read moved position past the only byte, so this read fails and leaves both value
    // and position as they were.
    one = 5;
    EXPECT_FALSE(ReadBytes(one, last, position, 3));
    EXPECT_EQ(one, 5u);
    EXPECT_EQ(position, 1u);
}

TEST(FixedPayloads, RoundTripAtTheirSizeAndRefuseOtherSizes) {
    Bytes cue, ball, view, finish(GameFinish::LinkSize);
    const CueOrientation pose{0.1f, 0.2f, 0.3f, 0.9f, 1.0f, 2.0f, 3.0f};
    pose.Write(cue);
    const CueBallPosition place{-12.5, 700.25};
    place.Write(ball);
    const CameraView eye{1.0f, 2.0f, 3.0f};
    eye.Write(view);
    // Won and Reason take four bytes each and Coins and Rating two, low byte first: 300 is 0x012C,
    // written 44 1, and 1499 is 0x05DB, written 0xDB 5.
    GameFinish{true, EndFouls, 300, 1499}.WriteLink(finish.data());
    ASSERT_EQ(cue.size(), 28u);
    ASSERT_EQ(ball.size(), 16u);
    ASSERT_EQ(view.size(), 12u);
    EXPECT_EQ(finish, (Bytes{1, 0, 0, 0, 2, 0, 0, 0, 44, 1, 0xDB, 5}));

    CueOrientation cueBack;
    CueBallPosition ballBack;
    CameraView viewBack;
    GameFinish finishBack;
    ASSERT_TRUE(cueBack.Read(cue) && ballBack.Read(ball) && viewBack.Read(view) &&
                GameFinish::ReadLink(finish.data(), finish.size(), &finishBack));
    // Compares the bytes whole, so every float must come back bit for bit.
    EXPECT_EQ(std::memcmp(&cueBack, &pose, sizeof pose), 0);
    EXPECT_EQ(ballBack.X, place.X);
    EXPECT_EQ(ballBack.Z, place.Z);
    EXPECT_EQ(viewBack.Z, eye.Z);
    EXPECT_TRUE(finishBack.Won);
    EXPECT_EQ(finishBack.Reason, static_cast<uint32_t>(EndFouls));
    EXPECT_EQ(finishBack.Coins, 300);
    EXPECT_EQ(finishBack.Rating, 1499);

    const std::vector<std::pair<Bytes, std::function<bool(const Bytes&)>>> readers{
        {cue, [&](const Bytes& b) { return cueBack.Read(b); }},
        {ball, [&](const Bytes& b) { return ballBack.Read(b); }},
        {view, [&](const Bytes& b) { return viewBack.Read(b); }},
        {finish, [&](const Bytes& b) { return GameFinish::ReadLink(b.data(), b.size(), &finishBack); }}};
    // Each reader must refuse its payload with one byte added and with one byte removed.
    for (const auto& [payload, read] : readers) {
        Bytes longer = payload;
        longer.push_back(0);
        EXPECT_FALSE(read(longer)) << payload.size();
        EXPECT_FALSE(read(Bytes(payload.begin(), payload.end() - 1))) << payload.size();
    }
    EXPECT_EQ(ballBack.X, place.X);
}

TEST(ChatPayload, NeedsItsNulsInsideThePayload) {
    std::vector<char> named;
    // The named form is the name, a NUL, the text and a NUL. Any shorter size loses at least the
    // final NUL, so each must be refused.
    ChatPayload::WriteNamed("Bob", "nice", named);
    EXPECT_EQ(named.size(), 3u + 1u + 4u + 1u);
    std::string name, text;
    ASSERT_TRUE(ChatPayload::ReadNamed(named.data(), named.size(), name, text));
    EXPECT_EQ(name, "Bob");
    EXPECT_EQ(text, "nice");
    for (size_t size = 0; size < named.size(); ++size)
        EXPECT_FALSE(ChatPayload::ReadNamed(named.data(), size, name, text)) << size;

    std::vector<char> line;
    ChatPayload::WriteLine("hi", line);
    ASSERT_TRUE(ChatPayload::ReadLine(line.data(), line.size(), text));
    EXPECT_EQ(text, "hi");
    // Size 2 holds "hi" without its NUL.
    EXPECT_FALSE(ChatPayload::ReadLine(line.data(), 2, text));
    EXPECT_FALSE(ChatPayload::ReadLine(nullptr, 0, text));
}

TEST(ShotSoundTrack, ShortTracksKeepTheirFormAndLongTracksKeepEveryFrame) {
    Bytes shortTrack;
    ShotSoundTrack::Write({{0x0B}, {}, {0x7C}}, shortTrack);
    // The short form is a count byte, then each frame's length byte and bytes: 3, then 1 0x0B, 0,
    // 1 0x7C.
    EXPECT_EQ(shortTrack, (Bytes{3, 1, 0x0B, 0, 1, 0x7C}));

    ShotSoundTrack::Frames frames;
    for (int i = 0; i < 600; ++i)
        frames.push_back(i % 3 ? ShotSoundTrack::Frames::value_type{} : ShotSoundTrack::Frames::value_type{0xF8, 0xF9});
    Bytes longTrack;
    ShotSoundTrack::Write(frames, longTrack);
    // 600 frames are too many for the short form, so a 0 byte comes first, then the count in four
    // bytes: 0x258 gives 0x58 0x02 0 0.
    EXPECT_EQ(Bytes(longTrack.begin(), longTrack.begin() + 5), (Bytes{0, 0x58, 0x02, 0, 0}));
    ShotSoundTrack::Frames back;
    ASSERT_TRUE(ShotSoundTrack::Read(longTrack, back));
    EXPECT_EQ(back, frames);

    ShotSoundTrack::Frames none;
    Bytes empty;
    ShotSoundTrack::Write(none, empty);
    // No frames gives a short track whose count byte is 0.
    EXPECT_EQ(empty, Bytes{0});
    EXPECT_TRUE(ShotSoundTrack::Read(empty, back));
    EXPECT_TRUE(back.empty());
}

TEST(ShotSoundTrack, EveryTruncatedPrefixIsRejectedWhole) {
    ShotSoundTrack::Frames frames(300, {0x0B, 0x7C});
    for (const auto& source : {ShotSoundTrack::Frames{{0x0B}, {}, {0x7C, 0x78}}, frames}) {
        Bytes track;
        ShotSoundTrack::Write(source, track);
        const bool isLong = source.size() > ShotSoundTrack::MaxShortFrames;
        for (size_t size = 0; size < track.size(); ++size) {
            // The one exception: the first byte of a long track is the whole of an empty track.
            if (isLong && size == 1)
                continue;
            // The output starts non-empty, so the check below shows that a failed read clears it.
            ShotSoundTrack::Frames back{{1}};
            EXPECT_FALSE(ShotSoundTrack::Read(Bytes(track.begin(), track.begin() + size), back)) << size;
            EXPECT_TRUE(back.empty());
        }
    }
    ShotSoundTrack::Frames back;
    // A 0 marker, a count of 5 and five zero bytes: a count that small belongs in the short form,
    // so the read is refused.
    EXPECT_FALSE(ShotSoundTrack::Read({0, 5, 0, 0, 0, 0, 0, 0, 0, 0}, back)) << "long form for a short track";
}
