// A hostile sender against the lobby's UDP port and the stand-in master server: the information
// packets never answer with more bytes than asked, answers to one source are limited, and a flood of
// connects and garbage from one source keeps no real player from logging in.
#include "online/net/MyNetInterface.h"
#include "platform/rtnet/AnswerLimiter.h"
#include "tests/support/online/OnlineTestClient.h"
#include "tests/support/rtnet/HostileSender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using rtnet::BitStream;
using rtnet::IPAddress;
using Clock = std::chrono::steady_clock;

std::vector<uint8_t> Bytes(const BitStream& packet) {
    return std::vector<uint8_t>(packet.GetData(), packet.GetData() + packet.GetByteSize());
}

std::vector<uint8_t> Padded(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(std::max(bytes.size(), size), 0);
    return bytes;
}

class HostileNetworkTest : public OnlineLoopbackTest {
protected:
    HostileNetworkTest() {
        // The largest reply a server can give: name and description as long as a string may be.
        published.ServerName = std::string(255, 'N');
        published.Description = std::string(255, 'D');
        published.MaxPlayers = 250;
    }

    // Services the port (and the player, when there is one) until the condition holds or the limit passes.
    bool Await(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const Clock::time_point deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            port.ProcessIncoming();
            port.ProcessConnections();
            player.manager.Tick(&player.handler);
            if (done())
                return true;
        }
        return false;
    }

    ServerInfo published;
    MyNetInterface port{IPAddress::Localhost(0), nullptr, &published};
    Client player;
};

BitStream ServerQuery(bool withToken) {
    BitStream query;
    query.WriteInt(MyNetInterface::ServerQuery, 8);
    query.WriteFlag(!withToken);
    if (withToken)
        query.WriteInt(1234, 32);
    return query;
}

TEST_F(HostileNetworkTest, NoAnswerIsLargerThanItsQuery) {
    const std::vector<uint8_t> tokenQuery = Bytes(ServerQuery(true));
    const std::vector<uint8_t> openQuery = Bytes(ServerQuery(false));
    const std::vector<uint8_t> addressQuery{MyNetInterface::AddressQuery};
    struct Case {
        const char* what;
        std::vector<uint8_t> datagram;
        bool answered;
    };
    const Case cases[] = {
        {"a 6-byte server query", tokenQuery, false},
        {"a padded server query", Padded(tokenQuery, MyNetInterface::kServerQueryBytes), true},
        {"a 2-byte query without a token", openQuery, false},
        {"a padded query without a token", Padded(openQuery, MyNetInterface::kServerQueryBytes), true},
        {"a 1-byte address query", addressQuery, false},
        {"a padded address query", Padded(addressQuery, MyNetInterface::kAddressQueryBytes), true},
        {"a server query shorter than its reply", Padded(tokenQuery, 300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostileSender sender;
        sender.Send(port.GetBoundAddress(), c.datagram);
        // An address query sent behind the case: once answered, the case has been read.
        sender.Send(port.GetBoundAddress(), Padded(addressQuery, MyNetInterface::kAddressQueryBytes));
        ASSERT_TRUE(Await(
            [&] {
                sender.Drain();
                return sender.DatagramsReceived() >= (c.answered ? 2u : 1u);
            },
            std::chrono::seconds(2)));
        EXPECT_EQ(sender.DatagramsReceived(), c.answered ? 2u : 1u);
        EXPECT_LE(sender.LargestReceived(), std::max(c.datagram.size(), MyNetInterface::kAddressQueryBytes));
    }
}

// A reply without data makes a client ask again with a token: a forged one naming a victim draws one
// query of no more bytes than it had itself, and only a few of them.
TEST_F(HostileNetworkTest, ForgedRepliesDrawNoLargerQueries) {
    player.manager.Open(0);
    ASSERT_TRUE(player.manager.GetInterface());
    const IPAddress client = player.manager.GetInterface()->GetBoundAddress();
    BitStream noData;
    noData.WriteInt(MyNetInterface::ServerReply, 8);
    noData.WriteFlag(true);
    HostileSender shortReply, paddedReply;
    shortReply.Send(client, Bytes(noData));
    for (int i = 0; i < 30; ++i)
        paddedReply.Send(client, Padded(Bytes(noData), MyNetInterface::kServerQueryBytes));
    ASSERT_TRUE(Await(
        [&] {
            paddedReply.Drain();
            return paddedReply.DatagramsReceived() > 0;
        },
        std::chrono::seconds(2)));
    Await([] { return false; }, std::chrono::milliseconds(100));
    shortReply.Drain();
    paddedReply.Drain();
    EXPECT_EQ(shortReply.DatagramsReceived(), 0u);
    EXPECT_LE(paddedReply.LargestReceived(), MyNetInterface::kServerQueryBytes);
    EXPECT_LE(paddedReply.DatagramsReceived(), rtnet::AnswerLimiter::kBurst + 1);
}

TEST_F(HostileNetworkTest, AnswersToOneSourceAreLimited) {
    HostileSender flooder, neighbour;
    const std::vector<uint8_t> query = Padded({MyNetInterface::AddressQuery}, MyNetInterface::kAddressQueryBytes);
    for (int i = 0; i < 40; ++i)
        flooder.Send(port.GetBoundAddress(), query);
    neighbour.Send(port.GetBoundAddress(), query);
    ASSERT_TRUE(Await(
        [&] {
            neighbour.Drain();
            return neighbour.DatagramsReceived() == 1;
        },
        std::chrono::seconds(2)))
        << "another source still gets its answer";
    flooder.Drain();
    EXPECT_GE(flooder.DatagramsReceived(), 1u);
    EXPECT_LE(flooder.DatagramsReceived(), rtnet::AnswerLimiter::kBurst + 1);
}

// The stand-in master server as players meet it: one source fetches a cookie and floods connects
// carrying it, never acknowledged, mixed with garbage, while a real player logs in.
TEST_F(HostileNetworkTest, APlayerLogsInWhileOneSourceFloodsConnects) {
    MasterServerProcess master({"--name", "Flooded"});
    ASSERT_TRUE(master.IsRunning());
    IPAddress server;
    ASSERT_TRUE(IPAddress::FromString(master.Address(), server));
    HostileSender flooder;
    flooder.SendChallengeRequest(server);
    ASSERT_TRUE(Await(
        [&] {
            flooder.Drain();
            return flooder.HasCookie();
        },
        std::chrono::seconds(2)));

    // About 20,000 datagrams a second, half of them connects with the cookie, until the player is in.
    Clock::time_point nextBurst = Clock::now();
    size_t connects = 0;
    const auto flood = [&] {
        if (Clock::now() < nextBurst)
            return;
        for (int i = 0; i < 10; ++i, ++connects) {
            flooder.SendConnect(server);
            flooder.SendGarbage(server);
        }
        flooder.Drain();
        nextBurst += std::chrono::milliseconds(1);
    };
    // The flood has run for a moment (and taken what it can) before the player starts.
    while (connects < 3000)
        flood();
    const Clock::time_point start = Clock::now();
    player.manager.Open(0);
    player.manager.Connect("Player", "", master.Address().c_str());
    const bool loggedIn = Await(
        [&] {
            flood();
            return !player.handler.loggedIn.IsNull();
        },
        std::chrono::seconds(5));
    EXPECT_TRUE(loggedIn) << "the player did not log in within 5 s of a flood of " << connects << " connects";
    RecordProperty("login_ms",
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()));
    EXPECT_TRUE(player.handler.masterFailures.empty());
    flooder.Drain();
    EXPECT_LE(flooder.VerifiedConnects().size(), 2u)
        << "the flood's one cookie held at most one slot at a time (one more once the first had lapsed)";
}

}  // namespace
