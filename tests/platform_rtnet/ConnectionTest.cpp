/*
 * Runs a TestServer and a client NetInterface on loopback, optionally with a LossyRelay between
 * them, and drives them from RunUntil until a condition holds. Connections are made with
 * TestConnection, whose recorded events, names and ending show what arrived. The tests cover
 * ordered delivery through a lossy relay, ping and connect timeouts on a sped-up clock, refusals,
 * disconnects, procedure direction, an encrypted connect request, a port already in use, and the
 * size of reliable messages under a fixed bandwidth. ReliableMessageSizes reads the ENet datagrams
 * that pass through the relay.
 */
#include "TestConnection.h"

#include "platform/rtnet/Clock.h"
#include "platform/rtnet/LossyRelay.h"
#include "platform/sys/Clock.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using rtnet::IPAddress;
using rtnet::LossyRelay;
using rtnet::NetInterface;
using rtnet::RefPtr;
using rtnet::TerminationReason;

class ConnectionTest : public ::testing::Test {
protected:
    // Clock speed is shared between tests, so it is set back to normal after each one.
    void TearDown() override { rtnet::Clock::SetSpeed(1); }

    // Runs the interfaces (and relay) until done() holds; false when it never did.
    bool RunUntil(const std::function<bool()>& done, int maxSteps = 20000) {
        for (int step = 0; step < maxSteps; ++step) {
            // A test may cut this list down to silence the server.
            for (NetInterface* netInterface : interfaces) {
                netInterface->ProcessIncoming();
                netInterface->ProcessConnections();
            }
            // The relay forwards what the interfaces sent in this step.
            if (relay)
                relay->Pump();
            if (done())
                return true;
            sys::SleepMs(1);
        }
        return false;
    }

    RefPtr<TestConnection> ConnectClient(const IPAddress& to) {
        RefPtr<TestConnection> connection(new TestConnection);
        // A 1 ms period at 1000000 bytes per second, read like the 48 ms and 5000 bytes in
        // MessagesKeepToTheFixedBandwidthPerPeriod, so the rate limit does not slow these tests.
        connection->SetFixedRateParameters(1, 1, 1000000, 1000000);
        connection->Connect(client, to);
        return connection;
    }

    TestServer server;
    NetInterface client{IPAddress::Localhost(0)};
    // The interfaces RunUntil pumps, in this order.
    std::vector<NetInterface*> interfaces{&server, &client};
    std::unique_ptr<LossyRelay> relay;
};

TEST_F(ConnectionTest, TenThousandEventsArriveInOrderThroughLossDuplicationAndReordering) {
    relay = std::make_unique<LossyRelay>(server.GetBoundAddress(), LossyRelay::Settings{0.2, 0.2, 0.2, 3, 7});
    auto connection = ConnectClient(relay->GetAddress());
    ASSERT_TRUE(RunUntil([&] { return connection->established && !server.accepted.empty(); }));
    auto& accepted = *server.accepted.front();
    // The accepted side gets the same fast rate before it sends its 100 events.
    accepted.SetFixedRateParameters(1, 1, 1000000, 1000000);
    ASSERT_TRUE(accepted.established);
    EXPECT_EQ(accepted.remoteName, "player");

    constexpr uint32_t kEvents = 10000;
    for (uint32_t i = 0; i < kEvents; ++i)
        ASSERT_TRUE(connection->PostEvent(TestConnection::Procedures().Build<&TestConnection::Number>(i)));
    for (uint32_t i = 0; i < 100; ++i)
        ASSERT_TRUE(accepted.PostEvent(TestConnection::Procedures().Build<&TestConnection::Number>(i)));
    // 60000 steps, three times the default, for 10100 events through the relay.
    ASSERT_TRUE(
        RunUntil([&] { return accepted.numbers.size() >= kEvents && connection->numbers.size() >= 100; }, 60000));
    ASSERT_EQ(accepted.numbers.size(), kEvents);
    // Each index must hold its own number: nothing lost, repeated or out of order.
    for (uint32_t i = 0; i < kEvents; ++i)
        ASSERT_EQ(accepted.numbers[i], i);
    ASSERT_EQ(connection->numbers.size(), 100u);
    EXPECT_EQ(connection->numbers.back(), 99u);
    EXPECT_TRUE(connection->IsEstablished());
    EXPECT_FALSE(connection->ending);
}

TEST_F(ConnectionTest, TimesOutAfterTheUnansweredPingsOnASpedUpClock) {
    auto connection = ConnectClient(server.GetBoundAddress());
    ASSERT_TRUE(RunUntil([&] { return connection->established; }));
    // Four unanswered pings, 1000 clock units apart, come before the timeout; hence the check
    // below that at least 4000 pass on the clock.
    connection->SetPingTimeouts(1000, 4);
    interfaces = {&client};  // the server falls silent
    // With the clock at 100 times speed, the timeout comes well within the step budget.
    rtnet::Clock::SetSpeed(100);
    const uint32_t start = rtnet::Clock::Now();
    ASSERT_TRUE(RunUntil([&] { return connection->ending.has_value(); }));
    EXPECT_EQ(connection->ending->reason, TerminationReason::TimedOut);
    EXPECT_TRUE(connection->ending->wasEstablished);
    EXPECT_EQ(connection->GetConnectionState(), rtnet::EventConnection::State::TimedOut);
    EXPECT_GE(rtnet::Clock::Now() - start, 4000u);
}

TEST_F(ConnectionTest, RefusedConnectReportsTheServersReasonText) {
    RefPtr<TestConnection> connection(new TestConnection);
    // The server is expected to refuse this name with the text checked below.
    connection->name = "refuse me";
    connection->Connect(client, server.GetBoundAddress());
    ASSERT_TRUE(RunUntil([&] { return connection->ending.has_value(); }));
    EXPECT_EQ(connection->ending->reason, TerminationReason::Rejected);
    EXPECT_EQ(connection->ending->text, "Name refused.");
    EXPECT_FALSE(connection->ending->wasEstablished);
    EXPECT_FALSE(connection->established);
}

// A class the server does not take: the attempt ends, and the server keeps no connection.
TEST_F(ConnectionTest, ConnectOfAnUnknownClassFails) {
    class Unknown : public TestConnection {
    public:
        // Only the class name differs from TestConnection.
        const char* GetClassName() const override { return "Unknown"; }
    };
    RefPtr<Unknown> connection(new Unknown);
    connection->Connect(client, server.GetBoundAddress());
    ASSERT_TRUE(RunUntil([&] { return connection->ending.has_value(); }));
    EXPECT_EQ(connection->ending->reason, TerminationReason::HandshakeFailed);
    EXPECT_TRUE(server.accepted.empty());
}

TEST_F(ConnectionTest, DisconnectReportsAtOnceHereAndWithItsReasonThere) {
    auto connection = ConnectClient(server.GetBoundAddress());
    ASSERT_TRUE(RunUntil([&] { return connection->established && !server.accepted.empty(); }));
    EXPECT_EQ(server.FindConnection(client.GetBoundAddress()), server.accepted.front().Get());
    connection->Disconnect("Going offline.");
    // Disconnect ends the connection at once, without any pumping, and later events are refused.
    ASSERT_TRUE(connection->ending);
    EXPECT_EQ(connection->ending->reason, TerminationReason::SelfDisconnect);
    EXPECT_EQ(connection->ending->text, "Going offline.");
    EXPECT_FALSE(connection->PostEvent(TestConnection::Procedures().Build<&TestConnection::Number>(1u)));
    auto& accepted = *server.accepted.front();
    ASSERT_TRUE(RunUntil([&] { return accepted.ending.has_value(); }));
    EXPECT_EQ(accepted.ending->reason, TerminationReason::RemoteDisconnect);
    EXPECT_EQ(accepted.ending->text, "Going offline.");
    // The server drops the connection from its lookup as well.
    EXPECT_EQ(server.FindConnection(client.GetBoundAddress()), nullptr);
}

TEST_F(ConnectionTest, ProceduresKeepTheirDirection) {
    auto connection = ConnectClient(server.GetBoundAddress());
    ASSERT_TRUE(RunUntil([&] { return connection->established && !server.accepted.empty(); }));
    auto& accepted = *server.accepted.front();
    const auto& table = TestConnection::Procedures();
    // Each side may send only the procedure meant for its direction; the wrong one is refused at
    // PostEvent.
    EXPECT_FALSE(connection->PostEvent(table.Build<&TestConnection::ToClientOnly>("x", rtnet::ByteBuffer{})));
    EXPECT_FALSE(accepted.PostEvent(table.Build<&TestConnection::ToServerOnly>(5u)));
    EXPECT_TRUE(connection->PostEvent(table.Build<&TestConnection::ToServerOnly>(5u)));
    EXPECT_TRUE(accepted.PostEvent(table.Build<&TestConnection::ToClientOnly>("text", rtnet::ByteBuffer{{1, 2, 3}})));
    ASSERT_TRUE(RunUntil([&] { return !accepted.numbers.empty() && !connection->texts.empty(); }));
    EXPECT_EQ(accepted.numbers, std::vector<uint32_t>{5});
    EXPECT_EQ(connection->texts, std::vector<std::string>{"text:3"});
    EXPECT_EQ(table.GetRegisteredName(1), "RPC_TestConnection_ToServerOnly");
}

// The name and password travel encrypted: no datagram on the way carries them in the clear.
TEST_F(ConnectionTest, ConnectRequestNeverTravelsInTheClear) {
    relay = std::make_unique<LossyRelay>(server.GetBoundAddress(), LossyRelay::Settings{});
    const std::string secret = "correct horse battery staple";
    bool seen = false;
    // The hook sees every datagram in both directions and only searches it for the password.
    relay->SetTamper([&](std::vector<uint8_t>& datagram, bool) {
        seen = seen || std::search(datagram.begin(), datagram.end(), secret.begin(), secret.end()) != datagram.end();
    });
    RefPtr<TestConnection> connection(new TestConnection);
    connection->password = secret;
    connection->Connect(client, relay->GetAddress());
    ASSERT_TRUE(RunUntil([&] { return connection->established && !server.accepted.empty(); }));
    // The server still receives the password, so it was carried, just not as plain bytes.
    EXPECT_EQ(server.accepted.front()->password, secret);
    EXPECT_FALSE(seen);
}

TEST_F(ConnectionTest, PortInUseLeavesTheInterfaceUnboundAndItsConnectsFail) {
    // The server's port is taken, so this interface stays unbound. A connect through it ends at
    // once, before any pumping.
    NetInterface second(server.GetBoundAddress());
    EXPECT_FALSE(second.IsBound());
    RefPtr<TestConnection> connection(new TestConnection);
    connection->Connect(second, server.GetBoundAddress());
    ASSERT_TRUE(connection->ending);
    EXPECT_EQ(connection->ending->reason, TerminationReason::HandshakeFailed);
    EXPECT_TRUE(client.GetBoundAddress().port != 0 && client.GetFirstBoundAddress() == client.GetBoundAddress());
    // Bound to any address, an interface announces loopback in test mode.
    NetInterface anyAddress(IPAddress::Any(0));
    ASSERT_TRUE(anyAddress.IsBound());
    EXPECT_EQ(anyAddress.GetFirstBoundAddress(), IPAddress::Localhost(anyAddress.GetBoundAddress().port));
}

// Sizes of the reliable messages in one ENet datagram (a resend may share a datagram with new data).
std::vector<size_t> ReliableMessageSizes(const std::vector<uint8_t>& datagram) {
    std::vector<size_t> sizes;
    if (datagram.size() < 2)
        return sizes;
    // The ENet header is 2 bytes of peer id, plus 2 bytes of sent time when the top bit of the
    // first byte is set. Another 4 bytes are skipped before the first command.
    size_t offset = ((datagram[0] & 0x80) ? 4 : 2) + 4;
    while (offset + sizeof(ENetProtocolCommandHeader) <= datagram.size()) {
        // The command number sits in the low bits of the first header byte; the other bits are
        // flags.
        const uint8_t command = datagram[offset] & ENET_PROTOCOL_COMMAND_MASK;
        const size_t headerSize = enet_protocol_command_size(command);
        if (headerSize == 0 || offset + headerSize > datagram.size())
            break;
        size_t dataSize = 0;
        if (command == ENET_PROTOCOL_COMMAND_SEND_RELIABLE) {
            // A reliable send carries its data length big-endian in the two bytes after the 4-byte
            // command header.
            dataSize = static_cast<size_t>((datagram[offset + 4] << 8) | datagram[offset + 5]);
            sizes.push_back(dataSize);
        } else if (command >= ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE &&
                   command != ENET_PROTOCOL_COMMAND_BANDWIDTH_LIMIT &&
                   command != ENET_PROTOCOL_COMMAND_THROTTLE_CONFIGURE) {
            break;
        }
        // Moves on to the next command: the header plus, for a reliable send, its data.
        offset += headerSize + dataSize;
    }
    return sizes;
}

// 5000 bytes per second every 48 ms: no message carries more than 240 bytes of events.
TEST_F(ConnectionTest, MessagesKeepToTheFixedBandwidthPerPeriod) {
    relay = std::make_unique<LossyRelay>(server.GetBoundAddress(), LossyRelay::Settings{});
    size_t largest = 0;
    size_t messages = 0;
    bool counting = false;
    relay->SetTamper([&](std::vector<uint8_t>& datagram, bool towardTarget) {
        // Only datagrams toward the server are counted, and only once the handshake is over.
        if (!counting || !towardTarget)
            return;
        for (size_t size : ReliableMessageSizes(datagram)) {
            largest = std::max(largest, size);
            ++messages;
        }
    });
    RefPtr<TestConnection> connection(new TestConnection);
    // 48 ms periods at 5000 bytes per second allow 5000 × 0.048 = 240 bytes per period.
    connection->SetFixedRateParameters(48, 48, 5000, 5000);
    connection->Connect(client, relay->GetAddress());
    ASSERT_TRUE(RunUntil([&] { return connection->established && !server.accepted.empty(); }));
    // Twenty times speed shortens the periods the 200 events take.
    rtnet::Clock::SetSpeed(20);
    counting = true;
    for (uint32_t i = 0; i < 200; ++i)
        ASSERT_TRUE(connection->PostEvent(TestConnection::Procedures().Build<&TestConnection::Number>(i)));
    // All 200 events must reach the server before the sizes are judged.
    ASSERT_TRUE(RunUntil([&] { return server.accepted.front()->numbers.size() == 200; }));
    // Our type byte, kind, count and tag come on top of the 240 bytes of events.
    EXPECT_LE(largest, 240u + 24u);
    // 200 × 7 / 240 is 5 in integer arithmetic. At 7 bytes or more per event, 1400 bytes cannot
    // fit in fewer messages of 240 bytes.
    EXPECT_GE(messages, 200u * 7 / 240);
}

TEST_F(ConnectionTest, ConnectToNothingTimesOut) {
    // silent is bound but never pumped, so nothing answers the connect.
    NetInterface silent(IPAddress::Localhost(0));
    rtnet::Clock::SetSpeed(100);
    auto connection = ConnectClient(silent.GetBoundAddress());
    ASSERT_TRUE(RunUntil([&] { return connection->ending.has_value(); }));
    EXPECT_EQ(connection->ending->reason, TerminationReason::TimedOut);
    // The server never saw the attempt.
    EXPECT_TRUE(server.accepted.empty());
}

}  // namespace
