/*
 * Writes values into a BitStream, reopens the written bits with ForReading and reads them back.
 * The tests check bit counts, round trips off byte boundaries, and what happens on bad widths,
 * truncation, bounds and byte limits. A failed read or write marks the stream invalid, and failed
 * reads give zero, false or an empty value. The Marshal tests do the same for rtnet::write and
 * rtnet::read on value types, strings, byte buffers and vectors, whose lengths are written as
 * fixed-width counts.
 */
#include "platform/rtnet/BitStream.h"
#include "platform/rtnet/Marshal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rtnet::BitStream;

// The bit size is passed on because the last byte may be only partly used.
BitStream ForReading(const BitStream& written) {
    return BitStream(written.GetData(), written.GetByteSize(), written.GetBitSize());
}

TEST(BitStream, IntegersRoundTripAtEveryWidth) {
    struct Case {
        uint32_t value;
        int bits;
    };
    const Case cases[] = {{0, 1},     {1, 1},           {5, 3},           {0x7F, 7},       {0xAB, 8},
                          {0x1FF, 9}, {0x3FF, 10},      {0xBEEF, 16},     {0x1ABCDE, 21},  {0x7FFFFFFF, 31},
                          {0, 32},    {0xFFFFFFFF, 32}, {0x80000001, 32}, {0xDEADBEEF, 32}};
    BitStream out;
    out.WriteFlag(true);  // every later field starts off a byte boundary
    for (const Case& c : cases)
        out.WriteInt(c.value, c.bits);
    ASSERT_TRUE(out.IsValid());
    // One flag plus the listed widths makes 236 bits, with no padding counted.
    EXPECT_EQ(out.GetBitSize(), 1u + 1 + 1 + 3 + 7 + 8 + 9 + 10 + 16 + 21 + 31 + 32 * 4);

    BitStream in = ForReading(out);
    EXPECT_TRUE(in.ReadFlag());
    for (const Case& c : cases)
        EXPECT_EQ(in.ReadInt(c.bits), c.value) << c.bits << " bits";
    EXPECT_TRUE(in.IsValid());
    // Zero bits left shows the reader stopped exactly where the writer did.
    EXPECT_EQ(in.GetBitsLeft(), 0u);
}

TEST(BitStream, OnlyTheLowBitsAreWrittenAndWidthsOutOfRangeAreErrors) {
    BitStream out;
    // Only the low four bits, 0x5, are written.
    out.WriteInt(0xFFFFFF05, 4);
    BitStream in = ForReading(out);
    EXPECT_EQ(in.ReadInt(4), 5u);

    for (int bad : {0, 33, -1}) {
        BitStream writer;
        // Widths outside 1 to 32 mark the writer invalid and make reads return 0. This holds even
        // when reading from out, which has four valid bits, so the failure comes from the width.
        writer.WriteInt(1, bad);
        EXPECT_FALSE(writer.IsValid()) << bad;
        BitStream reader = ForReading(out);
        EXPECT_EQ(reader.ReadInt(bad), 0u);
        EXPECT_FALSE(reader.IsValid()) << bad;
    }
}

TEST(BitStream, BytesStringsAndFlagsRoundTripOffAlignment) {
    const uint8_t raw[5] = {0x00, 0xFF, 0x12, 0x80, 0x7E};
    BitStream out;
    // Three bits go first, so the bytes and strings that follow start off a byte boundary.
    out.WriteInt(3, 3);
    out.WriteBytes(raw, sizeof(raw));
    out.WriteString("hello");
    out.WriteString("");
    EXPECT_FALSE(out.WriteFlag(false));
    // This string comes back as 255 characters and the reader still ends valid. Strings are cut;
    // the vector and buffer counts in the Marshal tests are not.
    out.WriteString(std::string(300, 'x'));

    BitStream in = ForReading(out);
    EXPECT_EQ(in.ReadInt(3), 3u);
    uint8_t back[5] = {};
    ASSERT_TRUE(in.ReadBytes(back, sizeof(back)));
    EXPECT_EQ(std::vector<uint8_t>(back, back + 5), std::vector<uint8_t>(raw, raw + 5));
    std::string text;
    EXPECT_TRUE(in.ReadString(text));
    EXPECT_EQ(text, "hello");
    EXPECT_TRUE(in.ReadString(text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(in.ReadFlag());
    EXPECT_TRUE(in.ReadString(text));
    EXPECT_EQ(text, std::string(255, 'x'));
    EXPECT_TRUE(in.IsValid());
}

// Every prefix of a stream shorter than its content: the reader sees the error and no value at all.
TEST(BitStream, TruncatedStreamNeverYieldsAValue) {
    BitStream out;
    out.WriteInt(0xCAFEBABE, 32);
    out.WriteString("abcdef");
    out.WriteInt(0x3FF, 10);
    // 32 bits, then the string's 8-bit length and 6 × 8 bits, then 10 bits: 98 bits in all.
    const size_t fullBits = out.GetBitSize();
    for (size_t cut = 0; cut < fullBits; ++cut) {
        BitStream in(out.GetData(), out.GetByteSize(), cut);
        const uint32_t first = in.ReadInt(32);
        // ReadString must clear the text when it fails, so "unchanged" must not survive.
        std::string text = "unchanged";
        in.ReadString(text);
        const uint32_t last = in.ReadInt(10);
        ASSERT_FALSE(in.IsValid()) << cut;
        EXPECT_EQ(last, 0u);
        // Below 32 bits not even the first integer is whole, so it reads as 0.
        if (cut < 32) {
            EXPECT_EQ(first, 0u);
        }
        // Below 88 bits the string is incomplete and reads as empty.
        if (cut < 32 + 8 + 48) {
            EXPECT_EQ(text, "") << cut;
        }
        // Once the stream is invalid, further reads give false and zeroed bytes, whatever the
        // bytes held before.
        EXPECT_EQ(in.ReadFlag(), false);
        uint8_t bytes[3] = {1, 2, 3};
        EXPECT_FALSE(in.ReadBytes(bytes, 3));
        EXPECT_EQ(bytes[0] | bytes[1] | bytes[2], 0);
    }
}

TEST(BitStream, StringAboveTheReadersBoundIsAnError) {
    BitStream out;
    out.WriteString("twelve chars");
    BitStream in = ForReading(out);
    std::string text;
    // "twelve chars" is 12 characters, against a bound of 11.
    EXPECT_FALSE(in.ReadString(text, 11));
    EXPECT_FALSE(in.IsValid());
    EXPECT_EQ(text, "");
}

// A procedure without arguments is an empty bit run, copied from and into buffers that do not exist.
TEST(BitStream, EmptyBitRunsNeedNoBuffer) {
    // The argument is a limit in bytes, as WriterStopsAtItsLimit shows with 2 bytes holding 16
    // bits.
    BitStream out(4);
    out.WriteBits(nullptr, 0);
    out.WriteInt(5, 3);
    out.WriteBits(nullptr, 0);
    EXPECT_TRUE(out.IsValid());
    EXPECT_EQ(out.GetBitSize(), 3u);
    BitStream in = ForReading(out);
    EXPECT_TRUE(in.ReadBits(nullptr, 0));
    EXPECT_EQ(in.ReadInt(3), 5u);
    EXPECT_TRUE(in.ReadBits(nullptr, 0));
}

TEST(BitStream, WriterStopsAtItsLimit) {
    BitStream out(2);
    out.WriteInt(0xFFFF, 16);
    EXPECT_TRUE(out.IsValid());
    out.WriteFlag(true);
    EXPECT_FALSE(out.IsValid());
    // A refused write adds nothing: the size stays at the 16 bits already written.
    EXPECT_EQ(out.GetBitSize(), 16u);
}

TEST(Marshal, ValueTypesRoundTripWithTheirWidths) {
    // 1023 bytes is the largest a ByteBuffer's 10-bit length can hold.
    rtnet::ByteBuffer buffer{std::vector<uint8_t>(1023, 0x5A)};
    const std::vector<rtnet::IPAddress> addresses = {{0x7F000001, 23577}, {0xC0A80102, 1}};
    BitStream out;
    rtnet::write(out, true);
    rtnet::write(out, uint8_t{200});
    rtnet::write(out, int8_t{-2});
    rtnet::write(out, uint16_t{65000});
    rtnet::write(out, int16_t{-300});
    rtnet::write(out, uint32_t{4000000000u});
    rtnet::write(out, int32_t{-70000});
    rtnet::write(out, std::string("name"));
    rtnet::write(out, buffer);
    rtnet::write(out, addresses);
    ASSERT_TRUE(out.IsValid());
    // A bool takes 1 bit and each integer its own width. A string takes 8 bits of length plus 8
    // per character, a buffer 10 bits of length plus its bytes, and a vector 8 bits of count plus
    // 48 per address. The total is 8451 bits.
    EXPECT_EQ(out.GetBitSize(), 1u + 8 + 8 + 16 + 16 + 32 + 32 + (8 + 32) + (10 + 1023 * 8) + (8 + 2 * 48));

    BitStream in = ForReading(out);
    bool flag = false;
    uint8_t u8 = 0;
    int8_t s8 = 0;
    uint16_t u16 = 0;
    int16_t s16 = 0;
    uint32_t u32 = 0;
    int32_t s32 = 0;
    std::string text;
    rtnet::ByteBuffer bufferBack;
    std::vector<rtnet::IPAddress> addressesBack;
    rtnet::read(in, flag);
    rtnet::read(in, u8);
    rtnet::read(in, s8);
    rtnet::read(in, u16);
    rtnet::read(in, s16);
    rtnet::read(in, u32);
    rtnet::read(in, s32);
    rtnet::read(in, text);
    rtnet::read(in, bufferBack);
    rtnet::read(in, addressesBack);
    EXPECT_TRUE(in.IsValid());
    EXPECT_TRUE(flag);
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(s8, -2);
    EXPECT_EQ(u16, 65000);
    EXPECT_EQ(s16, -300);
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(s32, -70000);
    EXPECT_EQ(text, "name");
    EXPECT_EQ(bufferBack, buffer);
    EXPECT_EQ(addressesBack, addresses);
}

TEST(Marshal, CountsAboveTheirBoundsAreErrorsNotCuts) {
    BitStream tooManyElements;
    // 256 elements need a count above the 8-bit maximum of 255, and 1024 bytes need one above the
    // 10-bit maximum of 1023. Both make the writer invalid.
    rtnet::write(tooManyElements, std::vector<uint8_t>(256, 1));
    EXPECT_FALSE(tooManyElements.IsValid());

    BitStream tooManyBytes;
    rtnet::write(tooManyBytes, rtnet::ByteBuffer{std::vector<uint8_t>(1024, 1)});
    EXPECT_FALSE(tooManyBytes.IsValid());
}

TEST(Marshal, TruncatedVectorAndBufferReadAsEmpty) {
    BitStream out;
    rtnet::write(out, std::vector<uint32_t>{1, 2, 3});
    rtnet::write(out, rtnet::ByteBuffer{{9, 8, 7}});
    // Cut after the count and two of the three elements: the vector read fails and empties values,
    // which held 42.
    BitStream vectorCut(out.GetData(), out.GetByteSize(), 8 + 32 * 2);
    std::vector<uint32_t> values{42};
    rtnet::read(vectorCut, values);
    EXPECT_FALSE(vectorCut.IsValid());
    EXPECT_TRUE(values.empty());

    // The vector reads whole here; the cut then leaves only 16 of the buffer's 24 data bits, so
    // the buffer is emptied.
    BitStream bufferCut(out.GetData(), out.GetByteSize(), 8 + 32 * 3 + 10 + 16);
    rtnet::read(bufferCut, values);
    rtnet::ByteBuffer buffer{{1}};
    rtnet::read(bufferCut, buffer);
    EXPECT_FALSE(bufferCut.IsValid());
    EXPECT_TRUE(buffer.bytes.empty());
}

}  // namespace
