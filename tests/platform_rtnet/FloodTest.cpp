// One source that breaks the handshake's rules: a cookie fetched once and spent on many connects that
// are never acknowledged, and more requests than a client sends. It gets one transport slot, which it
// loses within seconds, and few answers.
#include "TestConnection.h"

#include "platform/rtnet/AnswerLimiter.h"
#include "tests/support/rtnet/HostileSender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

class FloodTest : public ::testing::Test {
protected:
    void Step() {
        server.ProcessIncoming();
        server.ProcessConnections();
    }

    // Services the server and reads the senders' answers until the condition holds or the limit passes.
    bool Await(
        const std::function<bool()>& done, std::chrono::milliseconds limit, const std::function<void()>& each = [] {}) {
        const Clock::time_point deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            Step();
            each();
            for (HostileSender* sender : senders)
                sender->Drain();
            if (done())
                return true;
        }
        return false;
    }

    HostileSender& NewSender() {
        owned.push_back(std::make_unique<HostileSender>());
        senders.push_back(owned.back().get());
        return *owned.back();
    }

    bool FetchCookie(HostileSender& sender) {
        sender.SendChallengeRequest(address);
        return Await([&] { return sender.HasCookie(); }, std::chrono::seconds(2));
    }

    // A challenge sent behind earlier datagrams: once it is answered, the server has read them all.
    bool AwaitReadBehind(HostileSender& sender) {
        const size_t answered = sender.ChallengesAnswered();
        sender.SendChallengeRequest(address);
        return Await([&] { return sender.ChallengesAnswered() > answered; }, std::chrono::seconds(2));
    }

    TestServer server;
    rtnet::IPAddress address = server.GetBoundAddress();
    std::vector<std::unique_ptr<HostileSender>> owned;
    std::vector<HostileSender*> senders;
};

TEST_F(FloodTest, OneCookieAdmitsOneConnectAtATime) {
    HostileSender& sender = NewSender();
    ASSERT_TRUE(FetchCookie(sender));
    for (int i = 0; i < 250; ++i)
        sender.SendConnect(address);
    ASSERT_TRUE(AwaitReadBehind(sender));
    EXPECT_EQ(sender.VerifiedConnects().size(), 1u) << "one slot for one cookie, however many connects carry it";

    // Without a cookie, or with another source's, nothing is verified at all.
    HostileSender& stranger = NewSender();
    ASSERT_TRUE(FetchCookie(stranger));
    for (uint32_t data : {0u, 0xFFFFFFFFu, 0x12345678u})
        stranger.SendConnect(address, data);
    ASSERT_TRUE(AwaitReadBehind(stranger));
    EXPECT_TRUE(stranger.VerifiedConnects().empty());
}

// With one slot per address, a connect that is never acknowledged holds it only for a few seconds;
// then another source's connect is let in.
TEST_F(FloodTest, AnUnacknowledgedConnectLosesItsSlotWithinSeconds) {
    server.SetPeersPerAddress(1);
    HostileSender& squatter = NewSender();
    HostileSender& player = NewSender();
    ASSERT_TRUE(FetchCookie(squatter));
    ASSERT_TRUE(FetchCookie(player));
    squatter.SendConnect(address);
    ASSERT_TRUE(Await([&] { return !squatter.VerifiedConnects().empty(); }, std::chrono::seconds(2)));
    const Clock::time_point taken = Clock::now();
    player.SendConnect(address);
    ASSERT_TRUE(AwaitReadBehind(player));
    EXPECT_TRUE(player.VerifiedConnects().empty()) << "the address's one slot is taken";

    // The player's transport repeats its connect, as ENet does, until it is let in.
    Clock::time_point nextTry = Clock::now();
    const bool admitted = Await([&] { return !player.VerifiedConnects().empty(); }, std::chrono::seconds(7),
                                [&] {
                                    if (Clock::now() < nextTry)
                                        return;
                                    player.SendConnect(address);
                                    nextTry = Clock::now() + std::chrono::milliseconds(100);
                                });
    ASSERT_TRUE(admitted);
    EXPECT_GE(Clock::now() - taken, std::chrono::seconds(4)) << "the half-open slot lasted its few seconds";
}

TEST_F(FloodTest, AnswersToOneSourceAreLimitedAndNeverLarger) {
    HostileSender& flooder = NewSender();
    HostileSender& other = NewSender();
    for (int i = 0; i < 40; ++i)
        flooder.SendChallengeRequest(address);
    Step();
    flooder.Drain();
    EXPECT_LE(flooder.ChallengesAnswered(), rtnet::AnswerLimiter::kBurst);
    EXPECT_GE(flooder.ChallengesAnswered(), 1u);
    EXPECT_LE(flooder.LargestReceived(), HostileSender::kChallengeBytes);
    ASSERT_TRUE(FetchCookie(other)) << "another source still gets its answer";

    // Garbage, connects without a cookie and cut handshakes draw nothing.
    HostileSender& stranger = NewSender();
    for (int i = 0; i < 200; ++i)
        stranger.SendGarbage(address);
    stranger.SendConnect(address, 0x0BADC0DE);
    stranger.Send(address, {1, 1, 0, 0});
    Step();
    Step();
    stranger.Drain();
    EXPECT_EQ(stranger.DatagramsReceived(), 0u);
}

}  // namespace
