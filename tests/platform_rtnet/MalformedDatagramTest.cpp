/*
 * Runs a TestServer and an InfoListener over loopback UDP, with a LossyRelay between the client
 * and the server, and feeds both of them malformed datagrams. One test checks that information
 * packets reach HandleInfoPacket along with their sender, that a short body leaves the stream
 * invalid, and that other types are dropped or refused at send. The other test sets up a
 * connection through the relay, then mixes random datagrams from a raw socket with corrupted
 * relayed ones. It requires the ten calls posted meanwhile to arrive in order, both ends to stay
 * established and no second connection to be accepted. Step services both interfaces and then
 * pumps the relay, and RunUntil repeats Step until its condition holds.
 */
#include "TestConnection.h"

#include "platform/rtnet/LossyRelay.h"
#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <random>

namespace {

using rtnet::IPAddress;
using rtnet::LossyRelay;
using rtnet::NetInterface;
using rtnet::RefPtr;

// An interface that keeps the information packets it is handed.
class InfoListener : public NetInterface {
public:
    // Port 0 lets the system choose a port, and GetBoundAddress reports the one it chose.
    InfoListener() : NetInterface(IPAddress::Localhost(0)) {}
    struct Packet {
        IPAddress from;
        uint8_t type;
        uint32_t value;
        bool valid;
    };
    std::vector<Packet> packets;

protected:
    // The 32-bit read happens whatever the type. When the body is shorter, the stream is left
    // invalid and, as the first test expects, the value is 0; the packet is recorded either way.
    void HandleInfoPacket(const IPAddress& from, uint8_t type, rtnet::BitStream& stream) override {
        const uint32_t value = stream.ReadInt(32);
        packets.push_back({from, type, value, stream.IsValid()});
    }
};

class RawSocket {
public:
    // A plain datagram socket outside the layer, so the bytes reach the interfaces exactly as
    // given.
    RawSocket() : m_fd(socket(AF_INET, SOCK_DGRAM, 0)) {}
    ~RawSocket() { close(m_fd); }
    void Send(const IPAddress& to, const std::vector<uint8_t>& bytes) const {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(to.netNum);
        address.sin_port = htons(to.port);
        sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }

private:
    int m_fd;
};

class MalformedDatagramTest : public ::testing::Test {
protected:
    void Step() {
        // Both interfaces read before the relay pumps, so whatever the relay forwards during this
        // step is read on the next one.
        for (NetInterface* netInterface : std::initializer_list<NetInterface*>{&server, &client}) {
            netInterface->ProcessIncoming();
            netInterface->ProcessConnections();
        }
        relay.Pump();
    }

    bool RunUntil(const std::function<bool()>& done) {
        // With a sleep of at least 1 ms per step, 20000 steps give a limit of no less than about
        // 20 seconds.
        for (int step = 0; step < 20000; ++step) {
            Step();
            if (done())
                return true;
            sys::SleepMs(1);
        }
        return false;
    }

    TestServer server;
    InfoListener client;
    // The client connects to the relay's address, not the server's, so all of its traffic passes
    // through the relay and its tamper hook.
    LossyRelay relay{server.GetBoundAddress(), LossyRelay::Settings{}};
};

TEST_F(MalformedDatagramTest, InformationPacketsReachTheOwnerWithTheirSender) {
    RawSocket raw;
    rtnet::BitStream packet;
    // Type 9 followed by a 32-bit body is a well-formed information packet.
    packet.WriteInt(9, 8);
    packet.WriteInt(0xA5A5A5A5, 32);
    ASSERT_TRUE(server.SendInfoPacket(client.GetBoundAddress(), packet));
    // Type 11 carries only two body bytes, short of the 32 bits the listener reads.
    raw.Send(client.GetBoundAddress(), {11, 1, 2});  // truncated body
    raw.Send(client.GetBoundAddress(), {15, 1, 2, 3, 4});  // not an information type
    rtnet::BitStream notInfo;
    notInfo.WriteInt(20, 8);
    // Type 20 is refused when sending, so it never reaches the socket.
    EXPECT_FALSE(server.SendInfoPacket(client.GetBoundAddress(), notInfo));
    ASSERT_TRUE(RunUntil([&] { return client.packets.size() >= 2; }));
    // Waiting and then reading once more catches any late third packet, such as the type 15
    // datagram, before the count is checked.
    sys::SleepMs(20);
    client.ProcessIncoming();
    ASSERT_EQ(client.packets.size(), 2u);
    EXPECT_EQ(client.packets[0].from, server.GetBoundAddress());
    EXPECT_EQ(client.packets[0].type, 9);
    EXPECT_EQ(client.packets[0].value, 0xA5A5A5A5u);
    EXPECT_TRUE(client.packets[0].valid);
    EXPECT_EQ(client.packets[1].type, 11);
    EXPECT_FALSE(client.packets[1].valid);
    EXPECT_EQ(client.packets[1].value, 0u);
}

// Random and cut datagrams from a stranger, and corrupted ones on the path itself: the connection
// goes on, nothing new connects, nothing crashes.
TEST_F(MalformedDatagramTest, SeededFuzzChangesNothing) {
    // A fixed seed draws the same sequence on every run, so a failure repeats.
    std::minstd_rand dice(20261214);
    std::vector<std::vector<uint8_t>> seen;
    bool corrupt = false;
    // Records up to 200 genuine relayed datagrams for replay. Once corrupt is set, it alters about
    // one datagram in four, either cutting it to a shorter length or XORing one byte with 1..255,
    // which is never zero and so always changes that byte.
    relay.SetTamper([&](std::vector<uint8_t>& datagram, bool) {
        if (seen.size() < 200)
            seen.push_back(datagram);
        if (corrupt && dice() % 4 == 0 && !datagram.empty()) {
            if (dice() % 2)
                datagram.resize(dice() % datagram.size());
            else
                datagram[dice() % datagram.size()] ^= static_cast<uint8_t>(1 + dice() % 255);
        }
    });
    RefPtr<TestConnection> connection(new TestConnection);
    connection->SetFixedRateParameters(1, 1, 1000000, 1000000);
    connection->Connect(client, relay.GetAddress());
    ASSERT_TRUE(RunUntil([&] { return connection->established && !server.accepted.empty(); }));
    auto& accepted = *server.accepted.front();

    RawSocket stranger;
    corrupt = true;
    const auto& table = TestConnection::Procedures();
    // Even rounds send up to 199 random bytes, and every eighth round forces a first byte of
    // 1..14. Odd rounds replay a recorded datagram cut to 0..its full length, with one byte XORed
    // by a value that may be zero.
    for (uint32_t round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes;
        if (round % 2 == 0) {
            bytes.resize(dice() % 200);
            for (uint8_t& byte : bytes)
                byte = static_cast<uint8_t>(dice());
            if (!bytes.empty() && round % 8 == 0)
                bytes[0] = static_cast<uint8_t>(1 + dice() % 14);  // our own datagram types, garbage inside
        } else {
            bytes = seen[dice() % seen.size()];
            bytes.resize(dice() % (bytes.size() + 1));
            if (!bytes.empty())
                bytes[dice() % bytes.size()] ^= static_cast<uint8_t>(dice());
        }
        // Each datagram goes to the server or to the client at random.
        stranger.Send(dice() % 2 ? server.GetBoundAddress() : client.GetBoundAddress(), bytes);
        // This posts Number(round) in rounds 0, 40, …, 360, ten calls in all, which the final
        // checks expect as i*40 for i from 0 to 9.
        if (round % 40 == 0)
            connection->PostEvent(table.Build<&TestConnection::Number>(round));
        Step();
    }
    // Corruption stops so that the traffic still to come passes unaltered while the test waits for
    // all ten calls.
    corrupt = false;
    ASSERT_TRUE(RunUntil([&] { return accepted.numbers.size() == 10; }));
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(accepted.numbers[i], i * 40);
    EXPECT_TRUE(connection->IsEstablished());
    EXPECT_TRUE(accepted.IsEstablished());
    // Exactly one accepted connection: none of the stranger's datagrams opened a second.
    EXPECT_EQ(server.accepted.size(), 1u);
}

}  // namespace
