/*
 * Two loopback interfaces join one connection through an arranged handshake. Both sides get the
 * same two nonces and secret, plus a candidate list whose first address has nothing behind it, so
 * success must come through the second candidate. RunUntil pumps both interfaces each step,
 * sleeping 1 ms between steps, until a condition holds. The tests check success with events both
 * ways, failure on both sides when one bit of the secret differs, and that the same arrangement
 * cannot be used a second time. Clock speed is raised for waits that end in a timeout and reset in
 * TearDown.
 */
#include "TestConnection.h"

#include "platform/rtnet/Clock.h"
#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using rtnet::IPAddress;
using rtnet::NetInterface;
using rtnet::RefPtr;
using rtnet::TerminationReason;

struct Arrangement {
    rtnet::ArrangedNonce first{1, 2, 3, 4, 5, 6, 7, 8};
    rtnet::ArrangedNonce second{9, 10, 11, 12, 13, 14, 15, 16};
    // Filled in SetUp with i * 7 + 1, so the bytes are 1, 8, 15 and so on.
    rtnet::ArrangedSecret secret{};
};

class ArrangedConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (size_t i = 0; i < arrangement.secret.size(); ++i)
            arrangement.secret[i] = static_cast<uint8_t>(i * 7 + 1);
        // A port nobody answers on: the first candidate of both lists.
        NetInterface probe(IPAddress::Localhost(0));
        // probe lives only inside SetUp; its address is kept as the dead candidate.
        deadAddress = probe.GetBoundAddress();
    }
    // Clock speed is shared, so without this reset a sped-up test would make the next one run fast
    // too.
    void TearDown() override { rtnet::Clock::SetSpeed(1); }

    bool RunUntil(const std::function<bool()>& done) {
        // At most 20000 steps of at least 1 ms each before giving up.
        for (int step = 0; step < 20000; ++step) {
            for (NetInterface* netInterface : {&initiatorSide, &acceptorSide}) {
                netInterface->ProcessIncoming();
                netInterface->ProcessConnections();
            }
            if (done())
                return true;
            sys::SleepMs(1);
        }
        return false;
    }

    RefPtr<TestConnection> Start(NetInterface& own, const NetInterface& other, const Arrangement& used,
                                 bool initiator) {
        RefPtr<TestConnection> connection(new TestConnection);
        // Each side sees the other's name as remoteName.
        connection->name = initiator ? "initiator" : "acceptor";
        connection->ConnectArranged(own, {deadAddress, other.GetBoundAddress()}, used.first, used.second, used.secret,
                                    initiator);
        return connection;
    }

    Arrangement arrangement;
    IPAddress deadAddress;
    NetInterface initiatorSide{IPAddress::Localhost(0)};
    NetInterface acceptorSide{IPAddress::Localhost(0)};
};

TEST_F(ArrangedConnectionTest, SucceedsThroughTheSecondCandidateAndCarriesEvents) {
    auto initiator = Start(initiatorSide, acceptorSide, arrangement, true);
    auto acceptor = Start(acceptorSide, initiatorSide, arrangement, false);
    ASSERT_TRUE(RunUntil([&] { return initiator->established && acceptor->established; }));
    // The remote addresses are the real interfaces, not deadAddress.
    EXPECT_EQ(initiator->GetRemoteAddress(), acceptorSide.GetBoundAddress());
    EXPECT_EQ(acceptor->GetRemoteAddress(), initiatorSide.GetBoundAddress());
    EXPECT_EQ(acceptor->remoteName, "initiator");
    EXPECT_TRUE(initiator->IsInitiator());
    EXPECT_FALSE(acceptor->IsInitiator());

    const auto& table = TestConnection::Procedures();
    ASSERT_TRUE(initiator->PostEvent(table.Build<&TestConnection::Number>(11u)));
    ASSERT_TRUE(acceptor->PostEvent(table.Build<&TestConnection::Number>(22u)));
    ASSERT_TRUE(RunUntil([&] { return !initiator->numbers.empty() && !acceptor->numbers.empty(); }));
    EXPECT_EQ(acceptor->numbers, std::vector<uint32_t>{11});
    EXPECT_EQ(initiator->numbers, std::vector<uint32_t>{22});
}

TEST_F(ArrangedConnectionTest, WrongSecretFailsOnBothSides) {
    Arrangement wrong = arrangement;
    // One bit of the last secret byte differs, so only the initiator holds the wrong secret. Both
    // sides are expected to time out rather than be rejected, and the faster clock brings the
    // timeout within the step budget.
    wrong.secret[31] ^= 1;
    rtnet::Clock::SetSpeed(50);
    auto initiator = Start(initiatorSide, acceptorSide, wrong, true);
    auto acceptor = Start(acceptorSide, initiatorSide, arrangement, false);
    ASSERT_TRUE(RunUntil([&] { return initiator->ending && acceptor->ending; }));
    EXPECT_FALSE(initiator->established);
    EXPECT_FALSE(acceptor->established);
    EXPECT_EQ(initiator->ending->reason, TerminationReason::TimedOut);
    EXPECT_EQ(acceptor->ending->reason, TerminationReason::TimedOut);
}

TEST_F(ArrangedConnectionTest, ReplayedArrangementIsRefused) {
    auto initiator = Start(initiatorSide, acceptorSide, arrangement, true);
    auto acceptor = Start(acceptorSide, initiatorSide, arrangement, false);
    ASSERT_TRUE(RunUntil([&] { return initiator->established && acceptor->established; }));

    // The same nonces and secret once more, from a fresh port: the acceptor has nothing left to join.
    NetInterface replaySide(IPAddress::Localhost(0));
    RefPtr<TestConnection> replay(new TestConnection);
    replay->ConnectArranged(replaySide, {acceptorSide.GetBoundAddress()}, arrangement.first, arrangement.second,
                            arrangement.secret, true);
    rtnet::Clock::SetSpeed(50);
    // RunUntil pumps only the two fixture interfaces, so this condition also pumps replaySide.
    ASSERT_TRUE(RunUntil([&] {
        replaySide.ProcessIncoming();
        replaySide.ProcessConnections();
        return replay->ending.has_value();
    }));
    EXPECT_FALSE(replay->established);
    EXPECT_TRUE(acceptor->IsEstablished());
    // The acceptor keeps its first connection and holds none for the replaying port.
    EXPECT_EQ(acceptorSide.FindConnection(replaySide.GetBoundAddress()), nullptr);
}

}  // namespace
