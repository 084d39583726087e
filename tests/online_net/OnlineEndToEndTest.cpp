// Two online managers and the stand-in master server on loopback: login, pages, states, chat, an
// arranged peer link with a game packet in chunks, discovery, a refused password and a lost master.
#include "online/net/PlayerState.h"
#include "platform/rtnet/Clock.h"
#include "tests/support/online/OnlineTestClient.h"

#include <string>
#include <vector>

namespace {

// Adds nothing of its own; the tests use OnlineLoopbackTest's Pump, PumpUntil and LogIn as they
// are.
class OnlineEndToEnd : public OnlineLoopbackTest {};

// Keeps the page's order, so comparing against a list checks order as well as membership.
std::vector<std::string> Names(const std::vector<Peer>& page) {
    std::vector<std::string> names;
    for (const Peer& peer : page)
        names.push_back(peer.Name);
    return names;
}

// With "--page-part 2", the five-entry list (three bots, Alice, Bob) comes in parts of 2, 2 and 1,
// which is the three parts the page check below relies on.
TEST_F(OnlineEndToEnd, TwoPlayersMeetChatAndExchangeAGamePacket) {
    MasterServerProcess master({"--page-part", "2", "--name", "Loopback"});
    ASSERT_TRUE(master.IsRunning());
    Client alice;
    Client bob;
    ASSERT_TRUE(LogIn(alice, "Alice", master));
    ASSERT_TRUE(LogIn(bob, "Bob", master));
    EXPECT_TRUE(alice.handler.statusSeen);
    EXPECT_FALSE(alice.handler.serverTexts.empty());
    const CGuid bobGuid = bob.handler.loggedIn;

    // Two requests in a row: only the second one's three parts make a page, once and in order.
    bob.manager.SetState(PlayerAway, true);
    // Gives Bob's away state time to reach the master before Alice asks, so the page shows
    // PlayerAway for Bob.
    Pump({&alice, &bob}, 300);
    alice.manager.QueryPlayers(CGuid(), 0, 0, 24, 255);
    alice.manager.QueryPlayers(CGuid(), 0, 0, 24, 255);
    // Each query advances the request number, so parts answering the first request no longer match
    // and are dropped.
    EXPECT_EQ(alice.manager.GetMaster()->GetRequestNumber(), 2u);
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !alice.handler.pages.empty(); }));
    // Keeps pumping after the first page so that a duplicate or a late page from the first request
    // would show in the count.
    Pump({&alice, &bob}, 300);
    ASSERT_EQ(alice.handler.pages.size(), 1u);
    const std::vector<std::string> expected{"Bot Beginner", "Bot Master", "Bot Expert", "Alice", "Bob"};
    EXPECT_EQ(Names(alice.handler.pages[0]), expected);
    // Index 1 is "Bot Master", the identifier the master reserves for bot level 2.
    EXPECT_EQ(GetBotLevel(alice.handler.pages[0][1].Guid.GetGuid()), 2);
    EXPECT_EQ(alice.handler.pages[0][4].State.State, PlayerAway);
    ASSERT_NE(alice.manager.FindPlayer(bobGuid), nullptr);
    bob.manager.QueryPlayers(CGuid(), 0, 0, 24, 255);
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.handler.pages.empty(); }));
    EXPECT_EQ(Names(bob.handler.pages[0]), expected);

    // A line to a player without a link is kept, the link is arranged, and the line goes over it.
    alice.manager.SendChat(bobGuid, "first");
    // Bob's first text is this line alone, so the earlier "first", sent while no link existed,
    // does not arrive ahead of it; texts arrive prefixed with the sender's name.
    alice.manager.SendChat(bobGuid, "hello Bob");
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.handler.userTexts.empty(); }));
    EXPECT_EQ(bob.handler.userTexts, std::vector<std::string>{"Alice: hello Bob"});
    EXPECT_TRUE(alice.manager.IsPeerConnected(bobGuid));
    EXPECT_TRUE(bob.manager.IsPeerConnected(alice.handler.loggedIn));

    // The peer's own report wins over the master's page, "playing" included.
    bob.manager.SetState(PlayerPlaying, false);
    // Alice looks Bob up through FindPlayer, so the wait ends only once the link's report has
    // replaced the away state taken from the page.
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] {
        const Peer* entry = alice.manager.FindPlayer(bobGuid);
        return entry && entry->State.State == PlayerPlaying;
    }));

    // Each byte is i*31+7 cut to 8 bits (byte 0 is 7, byte 9 is 286-256=30), so a lost, repeated
    // or misplaced chunk changes the reassembled packet.
    std::vector<uint8_t> packet(1201);
    for (size_t i = 0; i < packet.size(); ++i)
        packet[i] = static_cast<uint8_t>(i * 31 + 7);
    PeerConnection* link = alice.manager.FindConnection(bobGuid);
    ASSERT_NE(link, nullptr);
    for (const rtnet::RpcEventPtr& chunk : PeerConnection::BuildGameDataChunks(packet))
        ASSERT_TRUE(link->PostEvent(chunk));
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.manager.packets.empty(); }));
    // Extra pumping so that a second delivery of the same chunks would show up in the size check.
    Pump({&alice, &bob}, 100);
    ASSERT_EQ(bob.manager.packets.size(), 1u);
    EXPECT_EQ(bob.manager.packets[0], packet);

    alice.manager.QueryServerInfo(master.Address().c_str());
    ASSERT_TRUE(PumpUntil({&alice}, [&] { return !alice.handler.servers.empty(); }));
    EXPECT_EQ(alice.handler.servers[0].ServerName, "Loopback");
    EXPECT_EQ(alice.handler.servers[0].Address, master.Address());
    // Counts the two logged-in players only; the three bots on the page are not included.
    EXPECT_EQ(alice.handler.servers[0].PlayersCount, 2);
    EXPECT_FALSE(alice.handler.servers[0].ReqPassword);
    EXPECT_GE(alice.handler.servers[0].Ping, 0);

    bob.manager.GoOffline();
    EXPECT_FALSE(bob.manager.IsPeerConnected(alice.handler.loggedIn));
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !alice.handler.peerLosses.empty(); }));
    // GoOffline drops Bob's link at once on his side; Alice learns of it later, with kGoingOffline
    // as the reason.
    EXPECT_EQ(alice.handler.peerLosses[0], ClientOnlineManagerTnl::kGoingOffline);

    // The master dies without a word: the pings time out (on a sped-up clock).
    master.Kill();
    // At 200 times speed the ping timeouts run out in a small share of real time.
    rtnet::Clock::SetSpeed(200);
    ASSERT_TRUE(PumpUntil({&alice}, [&] { return !alice.handler.masterLosses.empty(); }));
    EXPECT_EQ(alice.manager.GetMaster(), nullptr);
}

// Bob names Carol in the handshake of the link arranged with him: Alice refuses it whichever side asked.
TEST_F(OnlineEndToEnd, PeerNamingAnotherPlayerIsRefused) {
    // Each pass starts its own master and clients, so nothing from the first direction carries
    // into the second.
    for (const bool impostorAsks : {false, true}) {
        SCOPED_TRACE(impostorAsks ? "the impostor asks for the link" : "the impostor accepts the link");
        MasterServerProcess master({});
        ASSERT_TRUE(master.IsRunning());
        Client alice;
        Client bob;
        Client carol;
        ASSERT_TRUE(LogIn(alice, "Alice", master));
        ASSERT_TRUE(LogIn(bob, "Bob", master));
        ASSERT_TRUE(LogIn(carol, "Carol", master));
        const CGuid aliceGuid = alice.handler.loggedIn;
        const CGuid bobGuid = bob.handler.loggedIn;
        const CGuid carolGuid = carol.handler.loggedIn;
        // The qualified call reads ClientOnlineManagerTnl's own player state, passing over any
        // override in the test manager, so only the name and identifier are forged.
        bob.manager.claimed = Peer{"Carol", carolGuid, bob.manager.ClientOnlineManagerTnl::GetOwnPlayer().State};

        if (impostorAsks)
            bob.manager.SendChat(aliceGuid, "Carol here");
        else
            alice.manager.SendChat(bobGuid, "hello Bob");
        ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !alice.handler.peerFailures.empty(); }));
        // Further pumping gives a late connect or chat the chance to appear before the checks that
        // there was none.
        Pump({&alice, &bob}, 200);

        // The failure is reported against Bob's identifier, the one the link was arranged with,
        // not against the Carol he claimed.
        EXPECT_TRUE(alice.handler.peerFailures[0].first == bobGuid.GetGuid());
        EXPECT_EQ(alice.handler.peerFailures[0].second, "Unexpected player.");
        EXPECT_TRUE(alice.handler.peersConnected.empty());
        EXPECT_TRUE(alice.handler.userTexts.empty());
        EXPECT_FALSE(alice.manager.IsPeerConnected(bobGuid));
        EXPECT_FALSE(alice.manager.IsPeerConnected(carolGuid));
        EXPECT_FALSE(bob.manager.IsPeerConnected(aliceGuid));
    }
}

TEST_F(OnlineEndToEnd, WrongPasswordIsRefusedWithItsReason) {
    MasterServerProcess master({"--password", "s3cret"});
    ASSERT_TRUE(master.IsRunning());
    Client client;
    client.manager.Open(0);
    client.manager.Connect("Carol", "guess", master.Address().c_str());
    ASSERT_TRUE(PumpUntil({&client}, [&] { return !client.handler.masterFailures.empty(); }));
    EXPECT_EQ(client.handler.masterFailures[0], "Wrong password.");
    EXPECT_TRUE(client.handler.loggedIn.IsNull());
    client.manager.GoOffline();

    Client rightful;
    // A later login under the same name with the right password still succeeds, so the refused
    // attempt did not keep the name.
    ASSERT_TRUE(LogIn(rightful, "Carol", master, "s3cret"));
}

// Without Open there is no interface: Tick changes nothing, and a Connect made then creates no
// master.
TEST_F(OnlineEndToEnd, TickBeforeOpenDoesNothing) {
    ClientOnlineManagerTnl manager;
    RecordingHandler handler;
    manager.Tick(&handler);
    EXPECT_FALSE(manager.IsOpen());
    manager.Connect("Dave", "", "IP:127.0.0.1:1");
    manager.Tick(&handler);
    EXPECT_EQ(manager.GetMaster(), nullptr);
}

TEST(OnlineManagerState, PlayingStaysUntilForcedOrSetAgain) {
    ClientOnlineManagerTnl manager;
    manager.SetState(PlayerPlaying, false);
    manager.SetState(PlayerBusy, false);
    EXPECT_EQ(manager.GetOwnPlayer().State.State, PlayerPlaying);
    // Setting kPlayerStateForced overrides Playing, and the stored state holds Busy without the
    // flag bit.
    manager.SetState(kPlayerStateForced | PlayerBusy, false);
    EXPECT_EQ(manager.GetOwnPlayer().State.State, PlayerBusy);
}

}  // namespace

namespace {

TEST(PeerLinkReassembly, PacketWithoutEndBeyondBoundDisconnects) {
    TestManager manager;
    GUID raw{};
    raw.Data1 = 42;
    // Data1 42 gives the link a non-null peer identifier.
    rtnet::RefPtr<PeerConnection> link(new PeerConnection(&manager, rtnet::IPAddress(), CGuid(raw)));
    rtnet::ByteBuffer chunk;
    chunk.bytes.assign(rtnet::ByteBuffer::kMaxSize, 0xAB);
    // The check runs before each send, so sending stops only once the total is past
    // kMaxGameDataBytes, and no chunk carries an end mark.
    for (size_t sent = 0; sent <= PeerConnection::kMaxGameDataBytes; sent += chunk.bytes.size())
        link->p2pSendGameData(false, chunk);
    EXPECT_TRUE(manager.packets.empty());
    // What came before the overflow was dropped, not handed on with the next packet's end.
    link->p2pSendGameData(true, rtnet::ByteBuffer{{1, 2, 3}});
    ASSERT_EQ(manager.packets.size(), 1u);
    EXPECT_EQ(manager.packets[0], (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
