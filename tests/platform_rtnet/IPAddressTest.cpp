/*
 * Tests rtnet::IPAddress's text parsing and printing and its bit-stream encoding. The parse cases
 * show that the "IP:" prefix is optional, that the names broadcast, any and localhost map to fixed
 * addresses, and that an empty or absent port reads as 0. A refused parse leaves its output
 * untouched. On the wire an address takes exactly 48 bits, and a stream cut short turns invalid.
 */
#include "platform/rtnet/BitStream.h"
#include "platform/rtnet/IPAddress.h"

#include <gtest/gtest.h>

namespace {

using rtnet::IPAddress;

TEST(IPAddress, ParsesTheTextForms) {
    struct Case {
        const char* text;
        uint32_t netNum;
        uint16_t port;
    };
    const Case cases[] = {
        {"IP:127.0.0.1:23577", 0x7F000001, 23577},
        {"IP:broadcast:28000", 0xFFFFFFFF, 28000},
        {"IP:any:0", 0, 0},
        {"IP:localhost:1", 0x7F000001, 1},
        {"10.1.2.3:65535", 0x0A010203, 65535},
        {"IP:192.168.0.255:", 0xC0A800FF, 0},
        {"IP:8.8.4.4", 0x08080404, 0},
    };
    for (const Case& c : cases) {
        IPAddress address;
        ASSERT_TRUE(IPAddress::FromString(c.text, address)) << c.text;
        EXPECT_EQ(address.netNum, c.netNum) << c.text;
        EXPECT_EQ(address.port, c.port) << c.text;
    }
}

TEST(IPAddress, RefusesMalformedTextAndKeepsTheAddress) {
    // Each string fails for one reason: three or five parts, an octet or port out of range (256,
    // 65536, -1), an empty or non-numeric octet, text after the port, an unknown name, or a space
    // before the colon.
    const char* bad[] = {"",
                         "IP:",
                         "IP:1.2.3:80",
                         "IP:1.2.3.4.5:80",
                         "IP:256.1.1.1:80",
                         "IP:1.2.3.4:65536",
                         "IP:1.2.3.4:-1",
                         "IP:1..3.4:80",
                         "IP:a.b.c.d:80",
                         "IP:1.2.3.4:80x",
                         "IP:Broadcast!:1",
                         "IP:1.2.3.4 :80"};
    for (const char* text : bad) {
        // Starting from a non-default value shows that a refused parse writes nothing, not even
        // part of an address.
        IPAddress address{0x01020304, 7};
        EXPECT_FALSE(IPAddress::FromString(text, address)) << text;
        EXPECT_EQ(address, (IPAddress{0x01020304, 7})) << text;
    }
}

TEST(IPAddress, PrintsDecimalQuadsAndRoundTrips) {
    // Named addresses are always printed as a decimal quad with the prefix, so broadcast comes
    // back as 255.255.255.255.
    EXPECT_EQ(IPAddress::Broadcast(23577).ToString(), "IP:255.255.255.255:23577");
    EXPECT_EQ(IPAddress::Localhost(80).ToString(), "IP:127.0.0.1:80");
    EXPECT_EQ(IPAddress::Any().ToString(), "IP:0.0.0.0:0");
    const IPAddress address{0xC0A80A01, 4242};
    IPAddress back;
    ASSERT_TRUE(IPAddress::FromString(address.ToString(), back));
    EXPECT_EQ(back, address);
}

TEST(IPAddress, Is48BitsOnTheWire) {
    rtnet::BitStream out;
    write(out, IPAddress{0x7F000001, 0xBEEF});
    // 48 bits is room for the 32-bit number and the 16-bit port with nothing besides.
    EXPECT_EQ(out.GetBitSize(), 48u);
    rtnet::BitStream in(out.GetData(), out.GetByteSize());
    IPAddress back;
    read(in, back);
    EXPECT_EQ(back, (IPAddress{0x7F000001, 0xBEEF}));
    // Only 47 of the 48 bits are readable, so the read runs past the end; the stream is then
    // invalid and the port reads as 0, not the cut value.
    rtnet::BitStream cut(out.GetData(), out.GetByteSize(), 47);
    read(cut, back);
    EXPECT_FALSE(cut.IsValid());
    EXPECT_EQ(back.port, 0);
}

}  // namespace
