// Watching games on loopback: a third client joins a running game late, receives the start copy and the
// latest turn result, follows the game's packets and leaves; refusals with their texts; the end of the
// game; and starts or finishes from peers that are not the watched host.
#include "online/net/PlayerState.h"
#include "tests/support/online/OnlineTestClient.h"

#include <algorithm>

namespace {

// Logs in Alice, Bob and Carol on one master before each test; Carol is the spectator in most
// tests, and the helpers below serve her checks.
class Spectators : public OnlineLoopbackTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(master.IsRunning());
        ASSERT_TRUE(LogIn(alice, "Alice", master));
        ASSERT_TRUE(LogIn(bob, "Bob", master));
        ASSERT_TRUE(LogIn(carol, "Carol", master));
    }

    // Carol asks to watch the host and waits until she is in or refused.
    bool CarolWatches(Client& host) {
        // Only the three fixture clients are pumped, so host must be one of them; true means
        // either outcome arrived, and callers check which one.
        carol.manager.Watch(host.Guid());
        return PumpUntil({&alice, &bob, &carol},
                         [&] { return !carol.handler.starts.empty() || !carol.handler.spectatorRejections.empty(); });
    }

    // Only whole lines match, such as "INFO: Carol entered room.".
    static bool HasText(const Client& client, const std::string& line) {
        const auto& texts = client.handler.userTexts;
        return std::find(texts.begin(), texts.end(), line) != texts.end();
    }

    // The seed lets two packets of the same size carry different bytes.
    static std::vector<uint8_t> Packet(size_t size, uint8_t seed) {
        std::vector<uint8_t> packet(size);
        for (size_t i = 0; i < size; ++i)
            packet[i] = static_cast<uint8_t>(i * 13 + seed);
        return packet;
    }

    MasterServerProcess master{{}};
    Client alice;
    Client bob;
    Client carol;
};

TEST_F(Spectators, LateSpectatorGetsTheStartCopyTheLatestTurnAndEveryPacket) {
    ASSERT_NO_FATAL_FAILURE(StartGame(alice, bob, 10));
    const std::vector<uint8_t> turn = Packet(1201, 3);
    // The kept turn result is what a late spectator receives first, so it is stored before Carol
    // asks to watch.
    alice.manager.KeepTurnResult(turn);

    ASSERT_TRUE(CarolWatches(alice));
    ASSERT_EQ(carol.handler.starts.size(), 1u);
    const auto& copy = carol.handler.starts[0];
    EXPECT_TRUE(copy.From == alice.Guid().GetGuid());
    EXPECT_EQ(copy.Settings.Kind, GameSettings::kSpectatorCopy);
    // The copy's Message carries the opponent's name, here Bob; in a computer game it carries the
    // level name.
    EXPECT_EQ(copy.Settings.Message, "Bob");
    EXPECT_TRUE(copy.Settings.Game == alice.manager.GetGameSettings().Game.GetGuid());
    EXPECT_EQ(copy.Settings.RackSequence, alice.manager.GetGameSettings().RackSequence);
    EXPECT_EQ(carol.State(), PlayerWatching);
    EXPECT_TRUE(carol.manager.IsWatching(alice.Guid()));
    // Sending the copy leaves Alice's own card as kOwnGame.
    EXPECT_EQ(alice.manager.GetGameSettings().Kind, GameSettings::kOwnGame);

    // The newcomer's module starts from the latest turn result, which arrives first.
    ASSERT_TRUE(PumpUntil({&alice, &bob, &carol}, [&] {
        return !carol.handler.gameData.empty() && HasText(bob, "INFO: Carol entered room.") &&
               HasText(carol, "INFO: Carol entered room.");
    }));
    // The first packet Carol sees is the kept turn, ahead of any live packet.
    EXPECT_EQ(carol.handler.gameData[0], turn);
    EXPECT_TRUE(HasText(alice, "INFO: Carol entered room."));
    EXPECT_TRUE(alice.manager.IsSpectator(carol.Guid()));
    EXPECT_EQ(alice.handler.spectatorsJoined.size(), 1u);

    // Alice's own packets and Bob's, relayed by Alice, reach Carol in their order.
    const std::vector<uint8_t> own = Packet(700, 5);
    const std::vector<uint8_t> opponents = Packet(90, 9);
    // Alice sends first, and the wait completes before Bob sends, so the order at Carol follows
    // the order of sending.
    alice.manager.SendGameData(own, 0, 3);
    ASSERT_TRUE(PumpUntil({&alice, &bob, &carol}, [&] { return carol.handler.gameData.size() == 2; }));
    bob.manager.SendGameData(opponents, 0, 3);
    ASSERT_TRUE(PumpUntil({&alice, &bob, &carol}, [&] { return carol.handler.gameData.size() == 3; }));
    EXPECT_EQ(carol.handler.gameData[1], own);
    EXPECT_EQ(carol.handler.gameData[2], opponents);
    // Bob receives only Alice's packet; his own, relayed to Carol by Alice, is not sent back to
    // him.
    EXPECT_EQ(bob.handler.gameData, std::vector<std::vector<uint8_t>>{own});

    // In-game chat from the spectator reaches both players.
    carol.manager.SendChat(CGuid(), "nice break");
    ASSERT_TRUE(PumpUntil({&alice, &bob, &carol}, [&] { return HasText(bob, "Carol: nice break"); }));
    EXPECT_TRUE(HasText(alice, "Carol: nice break"));

    carol.manager.StopWatching();
    // StopWatching takes effect locally at once, before any pumping.
    EXPECT_FALSE(carol.manager.IsWatching(alice.Guid()));
    ASSERT_TRUE(PumpUntil({&alice, &bob, &carol}, [&] {
        return HasText(alice, "INFO: Carol left room.") && HasText(bob, "INFO: Carol left room.");
    }));
    EXPECT_FALSE(alice.manager.IsSpectator(carol.Guid()));
    EXPECT_EQ(alice.handler.spectatorsLeft.size(), 1u);
    // Carol has left, so she does not receive her own leaving notice.
    EXPECT_FALSE(HasText(carol, "INFO: Carol left room."));
}

TEST_F(Spectators, SpectatorOfAComputerGameSeesTheLevelName) {
    // Alice plays the computer at level 2, not private, so no second client is needed.
    ASSERT_NO_FATAL_FAILURE(StartComputerGame(alice, 2, false));
    const std::vector<uint8_t> turn = Packet(1201, 1);
    alice.manager.KeepTurnResult(turn);
    ASSERT_TRUE(CarolWatches(alice));
    ASSERT_EQ(carol.handler.starts.size(), 1u);
    EXPECT_EQ(carol.handler.starts[0].Settings.Kind, GameSettings::kSpectatorCopy);
    // Here Message holds the computer level's name instead of an opponent's.
    EXPECT_EQ(carol.handler.starts[0].Settings.Message, "Bot Master");
    ASSERT_TRUE(PumpUntil({&alice, &carol}, [&] { return !carol.handler.gameData.empty(); }));
    EXPECT_EQ(carol.handler.gameData[0], turn);
}

TEST_F(Spectators, JoinsAreRefusedWithTheirTexts) {
    // Each case sets Alice up differently and expects its own refusal text.
    enum Arrangement { HostReady, HostWatching, HostPrivate };
    struct Case {
        const char* what;
        Arrangement arrangement;
        const char* text;
    };
    const Case cases[] = {
        {"host not playing", HostReady, "Player Alice doesn't play set this time."},
        {"host watching another game", HostWatching, "Player Alice watching other game."},
        {"private game", HostPrivate, "Player Alice playing private game. You can not follow him."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // For HostWatching, Bob plays the computer and Alice becomes his spectator; HostPrivate
        // starts Alice's computer game with the private flag set.
        if (test.arrangement == HostWatching) {
            ASSERT_NO_FATAL_FAILURE(StartComputerGame(bob, 1, false));
            alice.manager.Watch(bob.Guid());
            ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !alice.handler.starts.empty(); }));
        } else if (test.arrangement == HostPrivate) {
            ASSERT_NO_FATAL_FAILURE(StartComputerGame(alice, 3, true));
        }
        carol.handler.spectatorRejections.clear();
        carol.handler.starts.clear();
        ASSERT_TRUE(CarolWatches(alice));
        // A refusal leaves no trace on either side: no start for Carol, no spectator at Alice and
        // no join reported.
        ASSERT_EQ(carol.handler.spectatorRejections.size(), 1u);
        EXPECT_TRUE(carol.handler.spectatorRejections[0].first == alice.Guid().GetGuid());
        EXPECT_EQ(carol.handler.spectatorRejections[0].second, test.text);
        EXPECT_TRUE(carol.handler.starts.empty());
        EXPECT_FALSE(carol.manager.IsWatching(alice.Guid()));
        EXPECT_FALSE(alice.manager.IsSpectator(carol.Guid()));
        EXPECT_TRUE(alice.handler.spectatorsJoined.empty());
        // Each case ends what it started, so the next one begins from a ready host.
        alice.manager.StopWatching();
        // Both finish calls run in every case, whether or not that player has a game.
        alice.manager.FinishGame(GameFinish{true, EndPlayed, 0, 0});
        bob.manager.FinishGame(GameFinish{true, EndPlayed, 0, 0});
        // The wait ends once neither of them has an opponent.
        ASSERT_TRUE(PumpUntil({&alice, &bob, &carol}, [&] {
            return alice.manager.GetOpponent().IsNull() && bob.manager.GetOpponent().IsNull();
        }));
        alice.manager.SetState(kPlayerStateForced | PlayerReady, true);
    }
}

TEST_F(Spectators, StartsAndFinishesFromOtherPeersChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(StartGame(alice, bob, 10));
    ASSERT_TRUE(CarolWatches(alice));
    const GameSettings playing = alice.manager.GetGameSettings();

    GameSettings forged = playing;
    forged.Kind = GameSettings::kSpectatorCopy;
    forged.Coins = 999;
    // Carol, a spectator, and Bob, the opponent, both try to rewrite or end Alice's own game.
    for (Client* sender : {&carol, &bob}) {
        // The forged messages go straight over each sender's existing link to Alice through the
        // link's Call template, as a peer's own message would.
        PeerConnection* link = sender->manager.FindConnection(alice.Guid());
        ASSERT_NE(link, nullptr);
        link->Call<&PeerConnection::s2cStartSpectatorGame>(forged);
        link->Call<&PeerConnection::s2cFinishSpectatorGame>(GameFinish{false, EndSurrender, 0, 0});
    }
    // Alice's chat line to Carol marks a point after the forged calls; with 200 more ticks, they
    // have had time to arrive before the checks.
    alice.manager.SendChat(carol.Guid(), "still here");
    ASSERT_TRUE(PumpUntil({&alice, &bob, &carol}, [&] { return HasText(carol, "Alice: still here"); }));
    Pump({&alice, &bob, &carol}, 200);
    EXPECT_EQ(alice.handler.starts.size(), 1u);
    EXPECT_TRUE(alice.handler.finishes.empty());
    EXPECT_EQ(alice.manager.GetGameSettings().Coins, 10);
    EXPECT_EQ(alice.manager.GetGameSettings().Kind, GameSettings::kOwnGame);
    EXPECT_EQ(alice.State(), PlayerPlaying);
    EXPECT_FALSE(alice.manager.GetOpponent().IsNull());

    // Carol's copy comes from Alice alone: Bob's start for Carol is not taken either.
    const size_t carolsStarts = carol.handler.starts.size();
    // Bob's chat makes sure a link from Bob to Carol exists before FindConnection is used on it
    // without a null check.
    bob.manager.SendChat(carol.Guid(), "hi");
    ASSERT_TRUE(PumpUntil({&alice, &bob, &carol}, [&] { return HasText(carol, "Bob: hi"); }));
    bob.manager.FindConnection(carol.Guid())->Call<&PeerConnection::s2cStartSpectatorGame>(forged);
    bob.manager.FindConnection(carol.Guid())->Call<&PeerConnection::s2cFinishSpectatorGame>(GameFinish{});
    Pump({&alice, &bob, &carol}, 300);
    // Carol's count of starts is unchanged from before Bob's forged start, and she has no finish.
    EXPECT_EQ(carol.handler.starts.size(), carolsStarts);
    EXPECT_TRUE(carol.handler.finishes.empty());
}

TEST_F(Spectators, TheFinishReachesSpectatorsWhoAreThenLetGo) {
    ASSERT_NO_FATAL_FAILURE(StartGame(alice, bob, 10));
    ASSERT_TRUE(CarolWatches(alice));
    // Both players report, so the game settles and the finish goes on to Carol.
    alice.manager.FinishGame(GameFinish{true, EndPlayed, 0, 0});
    bob.manager.FinishGame(GameFinish{false, EndPlayed, 0, 0});
    // Waiting for the refusal is enough for the finish check that follows.
    ASSERT_TRUE(PumpUntil({&alice, &bob, &carol}, [&] { return !carol.handler.spectatorRejections.empty(); }));
    ASSERT_EQ(carol.handler.finishes.size(), 1u);
    // Carol's copy of the finish reports Alice's win.
    EXPECT_TRUE(carol.handler.finishes[0].Won);
    EXPECT_EQ(carol.handler.spectatorRejections[0].second, "The set is over. You're disconnected as spectator");
    EXPECT_FALSE(carol.manager.IsWatching(alice.Guid()));
    EXPECT_FALSE(alice.manager.IsSpectator(carol.Guid()));
    // Letting Carol go ends her watching, not the links between Carol and Alice.
    EXPECT_TRUE(carol.manager.IsPeerConnected(alice.Guid()));
    EXPECT_TRUE(alice.manager.IsPeerConnected(carol.Guid()));
}

TEST_F(Spectators, ThirdPartysInvitationDuringAGameDropsTheSpectators) {
    ASSERT_NO_FATAL_FAILURE(StartGame(alice, bob, 10));
    ASSERT_TRUE(CarolWatches(alice));
    Client dave;
    ASSERT_TRUE(LogIn(dave, "Dave", master));
    // Dave invites Alice while she is playing with Carol watching.
    dave.manager.SendInvitation(Card(dave, alice.Guid(), 5));
    ASSERT_TRUE(PumpUntil({&alice, &bob, &carol, &dave}, [&] {
        return !dave.handler.rejections.empty() && !carol.handler.spectatorRejections.empty();
    }));
    // Dave is refused with reason 1, the same as a third party during a negotiation; Carol is
    // dropped with the text below, while Alice plays on and is never shown the card.
    EXPECT_EQ(dave.handler.rejections, std::vector<uint32_t>{1});
    EXPECT_EQ(carol.handler.spectatorRejections[0].second,
              "Player Alice goes to watch oter's game. You're disconnected as spectator");
    EXPECT_FALSE(alice.manager.IsSpectator(carol.Guid()));
    EXPECT_EQ(alice.State(), PlayerPlaying);
    EXPECT_TRUE(alice.handler.invitations.empty());
}

// A join or a chat line for a player the master server cannot link to is dropped, and the controller is
// told, so its wait box can go.
TEST_F(Spectators, AnUnreachableHostIsForgottenWithItsChatLine) {
    // Dave logs in and goes offline, and his client is destroyed at the end of the lambda; only
    // his GUID remains.
    const CGuid daveGuid = [&] {
        Client dave;
        EXPECT_TRUE(LogIn(dave, "Dave", master));
        dave.manager.GoOffline();
        Pump({&dave}, 100);
        return dave.Guid();
    }();
    // One chat line and one join go to Dave, and each fails on its own, which makes the two
    // failures awaited below.
    carol.manager.SendChat(daveGuid, "stale line");
    carol.manager.Watch(daveGuid);
    ASSERT_TRUE(PumpUntil({&carol}, [&] { return carol.handler.peerFailures.size() == 2; }));
    EXPECT_TRUE(carol.handler.peerFailures[0].first == daveGuid.GetGuid());
    EXPECT_EQ(carol.handler.peerFailures[0].second, ClientOnlineManagerTnl::kPeerUnreachable);
    // The refused join leaves Carol not watching Dave.
    EXPECT_FALSE(carol.manager.IsWatching(daveGuid));

    // Dave comes back and links to Carol himself: the stale line is not sent after all.
    Client dave;
    // A new client logs in as Dave and sends to Carol first.
    ASSERT_TRUE(LogIn(dave, "Dave", master));
    dave.manager.SendChat(carol.Guid(), "back");
    ASSERT_TRUE(PumpUntil({&carol, &dave}, [&] { return HasText(carol, "Dave: back"); }));
    Pump({&carol, &dave}, 300);
    // Nothing reaches Dave's texts, so Carol's stale line was dropped and not sent over the new
    // link.
    EXPECT_TRUE(dave.handler.userTexts.empty());
}

}  // namespace
