// Games on loopback with the stand-in master server: invitations, counter-offers, refusals, starts with
// shared rack values, results settled by what each game was played for and kept across a restart, and
// lost links.
#include "online/net/PlayerState.h"
#include "platform/rtnet/Clock.h"
#include "tests/support/online/OnlineTestClient.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

// Runs one master server with an empty argument list, so without the --db option the database
// tests pass, and logs in Alice and Bob before each test; the Card and StartGame helpers make
// Alice the side that invites. The master is declared before the clients, so it is destroyed after
// them.
class OnlineGames : public OnlineLoopbackTest {
protected:
    // An ASSERT in SetUp ends the test before its body when the master did not start or a login
    // did not finish within PumpUntil's ticks.
    void SetUp() override {
        ASSERT_TRUE(master.IsRunning());
        ASSERT_TRUE(LogIn(alice, "Alice", master));
        ASSERT_TRUE(LogIn(bob, "Bob", master));
    }

    GameSettings Card(const CGuid& opponent, uint16_t coins) const {
        return OnlineLoopbackTest::Card(alice, opponent, coins);
    }

    void StartGame(uint16_t coins) { OnlineLoopbackTest::StartGame(alice, bob, coins); }

    MasterServerProcess master{{}};
    Client alice;
    Client bob;
};

TEST_F(OnlineGames, InvitationCounterOfferAndAcceptanceStartBothWithOneRack) {
    // Each handler must take invitations here, since each receives one: Bob the first card, Alice
    // Bob's counter-offer.
    alice.handler.takeInvitations = true;
    bob.handler.takeInvitations = true;
    // Neither has a player page: the game starts anyway, or the other side's module would wait for it.
    ASSERT_EQ(alice.manager.FindPlayer(bob.Guid()), nullptr);

    // StartNegotiation alone already moves Alice to PlayerInviting, before any card is sent.
    alice.manager.StartNegotiation(bob.Guid());
    EXPECT_EQ(alice.State(), PlayerInviting);
    alice.manager.SendInvitation(Card(bob.Guid(), 50));
    // No link to Bob yet: the invitation waits for it, and the state with it.
    EXPECT_EQ(alice.State(), PlayerInviting);
    // Once Bob's card arrives, both sides have moved to PlayerNegotiating.
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.handler.invitations.empty(); }));
    EXPECT_EQ(alice.State(), PlayerNegotiating);
    EXPECT_EQ(bob.State(), PlayerNegotiating);
    // Fresh marks the first card of a negotiation; the counter-offer below arrives with it false.
    EXPECT_TRUE(bob.handler.invitations[0].Fresh);
    EXPECT_TRUE(bob.handler.invitations[0].Sender == alice.Guid().GetGuid());
    EXPECT_TRUE(bob.manager.GetOpponent() == alice.Guid().GetGuid());

    // The counter-offer is Bob's received card with only the coins changed, from 50 to 100.
    GameSettings counter = bob.handler.invitations[0].Settings;
    counter.Coins = 100;
    bob.manager.SendInvitation(counter);
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !alice.handler.invitations.empty(); }));
    EXPECT_FALSE(alice.handler.invitations[0].Fresh);
    EXPECT_EQ(alice.handler.invitations[0].Settings.Coins, 100);

    // Alice accepts by sending back the card she received, unchanged; that is what starts the game
    // on both sides.
    alice.manager.SendInvitation(alice.handler.invitations[0].Settings);
    ASSERT_TRUE(
        PumpUntil({&alice, &bob}, [&] { return !alice.handler.starts.empty() && !bob.handler.starts.empty(); }));
    const auto& mine = alice.handler.starts[0];
    const auto& theirs = bob.handler.starts[0];
    EXPECT_TRUE(mine.From == bob.Guid().GetGuid());
    EXPECT_TRUE(theirs.From == alice.Guid().GetGuid());
    EXPECT_EQ(mine.Settings.Kind, GameSettings::kOwnGame);
    EXPECT_EQ(mine.Settings.Coins, 100);
    // The game id, the rack sequence and who shoots first must match on both sides, so both play
    // the same game.
    EXPECT_TRUE(mine.Settings.Game == theirs.Settings.Game.GetGuid());
    EXPECT_FALSE(mine.Settings.Game.IsNull());
    EXPECT_EQ(mine.Settings.RackSequence, theirs.Settings.RackSequence);
    EXPECT_NE(mine.Settings.RackSequence, std::vector<uint32_t>(GameSettings::kRackValues, 0));
    EXPECT_TRUE(mine.Settings.FirstShot == theirs.Settings.FirstShot.GetGuid());
    EXPECT_EQ(alice.State(), PlayerPlaying);
    EXPECT_EQ(bob.State(), PlayerPlaying);
    EXPECT_EQ(alice.manager.GetGameSettings().Coins, 100);

    // Their lobbies do not report the game; a third player's page shows both playing all the same,
    // which is what lets him watch.
    Client carol;
    ASSERT_TRUE(LogIn(carol, "Carol", master));
    // Carol's answer is collected in handler.pages, and the newest page is the one checked.
    carol.manager.QueryPlayers(CGuid(), 0, 0, 24, 255);
    ASSERT_TRUE(PumpUntil({&carol}, [&] { return !carol.handler.pages.empty(); }));
    // Each bool adds 0 or 1 to the counter, so 2 means both Alice and Bob were listed as playing.
    int playing = 0;
    for (const Peer& peer : carol.handler.pages.back())
        playing += (peer.Name == "Alice" || peer.Name == "Bob") && peer.State.State == PlayerPlaying;
    EXPECT_EQ(playing, 2);
}

// How long a game takes to start on loopback, from Alice's invitation to both starts when Bob's card
// answers at once: first with the link between them still to be arranged, then over the link they
// have. Printed for the record, not a pass mark.
TEST_F(OnlineGames, TimeFromInvitationToBothStarts) {
    // Only Bob takes invitations: Alice's start comes from Bob echoing her card, not from a card
    // of her own.
    bob.handler.takeInvitations = true;
    for (const char* link : {"link arranged on the way", "link already up"}) {
        // The lists are cleared on each pass so the wait below sees only this pass's invitation
        // and starts.
        alice.handler.starts.clear();
        bob.handler.starts.clear();
        bob.handler.invitations.clear();
        const auto invited = std::chrono::steady_clock::now();
        alice.manager.SendInvitation(Card(bob.Guid(), 10));
        bool answered = false;
        // Bob answers from inside the condition, on the first tick his card is seen, so the time
        // adds no delay beyond the pumping itself.
        ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] {
            if (!answered && !bob.handler.invitations.empty()) {
                bob.manager.SendInvitation(bob.handler.invitations[0].Settings);
                answered = true;
            }
            return !alice.handler.starts.empty() && !bob.handler.starts.empty();
        }));
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - invited).count();
        std::cout << "invitation to both starts, " << link << ": " << ms << " ms\n";
        // Both report the game finished, and the wait returns them to PlayerReady so the next pass
        // can invite again.
        alice.manager.FinishGame(GameFinish{true, EndPlayed, 0, 0});
        bob.manager.FinishGame(GameFinish{false, EndPlayed, 0, 0});
        ASSERT_TRUE(
            PumpUntil({&alice, &bob}, [&] { return alice.State() == PlayerReady && bob.State() == PlayerReady; }));
    }
}

TEST_F(OnlineGames, WithdrawnAndDeclinedInvitationsEndReadyOnBothSides) {
    bob.handler.takeInvitations = true;
    alice.manager.SendInvitation(Card(bob.Guid(), 10));
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.handler.invitations.empty(); }));

    // Alice withdraws her own invitation: she waits for the master server's answer, and gets it.
    alice.manager.DeclineInvitation();
    EXPECT_EQ(alice.State(), PlayerNegotiating);
    ASSERT_TRUE(PumpUntil({&alice, &bob},
                          [&] { return !alice.handler.rejections.empty() && !bob.handler.rejections.empty(); }));
    // Both sides see reason 2 for a withdrawal. Bob's own decline below records 4 for himself,
    // while Alice still receives 2.
    EXPECT_EQ(alice.handler.rejections, std::vector<uint32_t>{2});
    EXPECT_EQ(bob.handler.rejections, std::vector<uint32_t>{2});
    EXPECT_EQ(alice.State(), PlayerReady);
    EXPECT_EQ(bob.State(), PlayerReady);
    // Ending the negotiation also clears the opponent on both sides.
    EXPECT_TRUE(alice.manager.GetOpponent().IsNull());
    EXPECT_TRUE(bob.manager.GetOpponent().IsNull());

    // Bob declines the next one: he ends it at once, Alice by the master server.
    alice.manager.SendInvitation(Card(bob.Guid(), 20));
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return bob.handler.invitations.size() == 2; }));
    bob.manager.DeclineInvitation();
    // No pumping comes before these checks: Bob's 4 and his PlayerReady are set inside
    // DeclineInvitation itself.
    EXPECT_EQ(bob.handler.rejections, (std::vector<uint32_t>{2, 4}));
    EXPECT_EQ(bob.State(), PlayerReady);
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return alice.handler.rejections.size() == 2; }));
    EXPECT_EQ(alice.handler.rejections[1], 2u);
    EXPECT_EQ(alice.State(), PlayerReady);
    // 300 more ticks show that no late start follows either ended negotiation.
    Pump({&alice, &bob}, 300);
    EXPECT_TRUE(alice.handler.starts.empty());
    EXPECT_TRUE(bob.handler.starts.empty());

    // A card that is not negotiated any more is simply put away.
    bob.manager.DeclineInvitation();
    EXPECT_EQ(bob.handler.rejections.back(), 4u);
    EXPECT_EQ(bob.State(), PlayerReady);
}

TEST_F(OnlineGames, ThirdPartysInvitationIsRefusedWithoutBreakingTheNegotiation) {
    Client carol;
    ASSERT_TRUE(LogIn(carol, "Carol", master));
    bob.handler.takeInvitations = true;
    alice.manager.SendInvitation(Card(bob.Guid(), 10));
    ASSERT_TRUE(PumpUntil({&alice, &bob, &carol}, [&] { return !bob.handler.invitations.empty(); }));

    // Carol's card names Bob as the opponent while he is already negotiating with Alice; only
    // PlayerA is changed to make the card hers.
    GameSettings carolsCard = Card(bob.Guid(), 30);
    carolsCard.PlayerA = carol.Guid();
    carol.manager.SendInvitation(carolsCard);
    ASSERT_TRUE(PumpUntil({&alice, &bob, &carol}, [&] { return !carol.handler.rejections.empty(); }));
    // Only Carol is refused, with reason 1, and she goes back to PlayerReady.
    EXPECT_EQ(carol.handler.rejections, std::vector<uint32_t>{1});
    EXPECT_EQ(carol.State(), PlayerReady);
    // Bob's card never showed Carol's invitation.
    EXPECT_EQ(bob.handler.invitations.size(), 1u);
    // The pumping shows that neither Alice nor Bob receives a rejection later, and that their
    // negotiation stays open.
    Pump({&alice, &bob, &carol}, 300);
    EXPECT_TRUE(alice.handler.rejections.empty());
    EXPECT_TRUE(bob.handler.rejections.empty());
    EXPECT_EQ(alice.State(), PlayerNegotiating);
    EXPECT_EQ(bob.State(), PlayerNegotiating);

    // Bob accepts by echoing Alice's card; Carol is still pumped and receives no start.
    bob.manager.SendInvitation(bob.handler.invitations[0].Settings);
    ASSERT_TRUE(PumpUntil({&alice, &bob, &carol},
                          [&] { return !alice.handler.starts.empty() && !bob.handler.starts.empty(); }));
    EXPECT_TRUE(alice.handler.starts[0].From == bob.Guid().GetGuid());
    EXPECT_TRUE(carol.handler.starts.empty());
}

// Only Alice's own opponent or the master's start for her game changes it; a start naming anyone else,
// or arriving outside a negotiation, leaves her settings and state alone.
TEST_F(OnlineGames, StrayStartChangesNothing) {
    // The stray card differs from a real one in its coins, 99, and its Room, 7.
    GameSettings stray = Card(bob.Guid(), 99);
    stray.Room = 7;
    // HandleGameStarted is called directly, as if the message had arrived; Alice is ready and not
    // negotiating, so it is ignored.
    alice.manager.HandleGameStarted(bob.Guid(), stray);
    EXPECT_NE(alice.manager.GetGameSettings().Coins, 99);
    EXPECT_EQ(alice.State(), PlayerReady);

    ASSERT_NO_FATAL_FAILURE(StartGame(40));
    const GameSettings playing = alice.manager.GetGameSettings();
    Client carol;
    ASSERT_TRUE(LogIn(carol, "Carol", master));
    // After the real game at 40 coins, two more starts arrive: one from Carol, who is not the
    // opponent, and one from Bob marked as a spectator copy. Neither may touch the running game.
    alice.manager.HandleGameStarted(carol.Guid(), stray);
    stray.Kind = GameSettings::kSpectatorCopy;
    alice.manager.HandleGameStarted(bob.Guid(), stray);
    EXPECT_TRUE(alice.manager.GetGameSettings().Game == playing.Game.GetGuid());
    EXPECT_EQ(alice.manager.GetGameSettings().Coins, 40);
    EXPECT_EQ(alice.manager.GetGameSettings().Kind, GameSettings::kOwnGame);
    // The only start in her list is the one from StartGame.
    EXPECT_EQ(alice.handler.starts.size(), 1u);
    EXPECT_EQ(alice.State(), PlayerPlaying);
}

TEST_F(OnlineGames, GameDataReachesTheOpponentWhole) {
    ASSERT_NO_FATAL_FAILURE(StartGame(10));
    for (const size_t size : {1201u, 500u, 0u, 1u}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> packet(size);
        // The fill depends on both the index and the size, so a packet left over from an earlier
        // size would not compare equal.
        for (size_t i = 0; i < size; ++i)
            packet[i] = static_cast<uint8_t>(i * 7 + size);
        bob.handler.gameData.clear();
        // Both targets are set; with no spectators here, only Bob receives a copy.
        alice.manager.SendGameData(packet, 0,
                                   ClientOnlineManagerTnl::kTargetOpponent | ClientOnlineManagerTnl::kTargetSpectators);
        // An empty packet is expected never to arrive, so the test pumps a fixed 300 ticks instead
        // of waiting for it.
        if (size == 0) {
            Pump({&alice, &bob}, 300);
            EXPECT_TRUE(bob.handler.gameData.empty());
            continue;
        }
        ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.handler.gameData.empty(); }));
        // 50 further ticks let a duplicate or a second piece arrive before the count is checked.
        Pump({&alice, &bob}, 50);
        ASSERT_EQ(bob.handler.gameData.size(), 1u);
        EXPECT_EQ(bob.handler.gameData[0], packet);
    }
}

TEST_F(OnlineGames, ResultsSettleOnceBothReport) {
    // Both start at 500 coins and 1000 rating. The 25-coin stake gives 500 + 25 = 525 to Alice and
    // 500 - 25 = 475 to Bob, while both ratings stay at 1000.
    ASSERT_NO_FATAL_FAILURE(StartGame(25));
    alice.manager.FinishGame(GameFinish{true, EndPlayed, 0, 0});
    bob.manager.FinishGame(GameFinish{false, EndPlayed, 0, 0});
    ASSERT_TRUE(
        PumpUntil({&alice, &bob}, [&] { return !alice.handler.finishes.empty() && !bob.handler.finishes.empty(); }));
    EXPECT_EQ(alice.handler.finishes[0].Coins, 525);
    EXPECT_EQ(alice.handler.finishes[0].Rating, 1000);
    EXPECT_EQ(bob.handler.finishes[0].Coins, 475);
    EXPECT_EQ(bob.handler.finishes[0].Rating, 1000);
    // The settled coins also reach Alice's own player record, and she is left ready with no
    // opponent.
    EXPECT_EQ(alice.manager.GetOwnPlayer().State.Coins, 525);
    EXPECT_EQ(alice.State(), PlayerReady);
    EXPECT_TRUE(alice.manager.GetOpponent().IsNull());
    // A second report of the same game is not a second result.
    alice.manager.FinishGame(GameFinish{true, EndPlayed, 0, 0});
    // After the pumping, the repeated report has produced no second finish.
    Pump({&alice, &bob}, 300);
    EXPECT_EQ(alice.handler.finishes.size(), 1u);
}

TEST_F(OnlineGames, LosingTheMasterDuringANegotiationReportsNothing) {
    bob.handler.takeInvitations = true;
    alice.manager.SendInvitation(Card(bob.Guid(), 10));
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.handler.invitations.empty(); }));
    // The rtnet clock is sped up for the wait on the master's loss. TearDown restores speed 1 so
    // later tests run at the normal rate.
    master.Kill();
    rtnet::Clock::SetSpeed(200);
    ASSERT_TRUE(PumpUntil({&alice, &bob},
                          [&] { return !alice.handler.masterLosses.empty() && !bob.handler.masterLosses.empty(); }));
    // A negotiation lost this way yields neither a finish nor a rejection, yet both sides are
    // freed.
    for (Client* client : {&alice, &bob}) {
        EXPECT_TRUE(client->handler.finishes.empty());
        EXPECT_TRUE(client->handler.rejections.empty());
        EXPECT_TRUE(client->manager.GetOpponent().IsNull());
        EXPECT_EQ(client->State(), PlayerReady);
    }
}

TEST_F(OnlineGames, LosingTheMasterDuringAGameFinishesItLocally) {
    ASSERT_NO_FATAL_FAILURE(StartGame(10));
    master.Kill();
    rtnet::Clock::SetSpeed(200);
    ASSERT_TRUE(PumpUntil({&alice, &bob},
                          [&] { return !alice.handler.masterLosses.empty() && !bob.handler.masterLosses.empty(); }));
    // During a game, each side finishes it locally as a loss with reason EndDisconnected.
    for (Client* client : {&alice, &bob}) {
        ASSERT_EQ(client->handler.finishes.size(), 1u);
        const GameFinish& result = client->handler.finishes[0];
        EXPECT_FALSE(result.Won);
        EXPECT_EQ(result.Reason, static_cast<uint32_t>(EndDisconnected));
        EXPECT_EQ(client->manager.GetOwnPlayer().State.Coins, 0);
        EXPECT_EQ(client->manager.GetOwnPlayer().State.Rating, 0);
        EXPECT_EQ(client->State(), PlayerReady);
    }
}

TEST_F(OnlineGames, OpponentLeavingTheMasterMidGameLosesAndTheOtherWins) {
    // With a 30-coin stake, Alice's win is settled as 500 + 30 = 530, and her rating stays 1000.
    ASSERT_NO_FATAL_FAILURE(StartGame(30));
    // Bob's master link ends; his link to Alice stays, so her result can only come from the master server.
    bob.manager.GetMaster()->Disconnect("bye");
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !alice.handler.finishes.empty(); }));
    EXPECT_TRUE(alice.handler.finishes[0].Won);
    EXPECT_EQ(alice.handler.finishes[0].Reason, static_cast<uint32_t>(EndDisconnected));
    EXPECT_EQ(alice.handler.finishes[0].Coins, 530);
    EXPECT_EQ(alice.handler.finishes[0].Rating, 1000);
    // The peer link to Bob is still up, so the finish cannot have come from losing it.
    EXPECT_TRUE(alice.manager.IsPeerConnected(bob.Guid()));
    // Bob also receives exactly one finish, and it is a loss.
    EXPECT_EQ(bob.handler.finishes.size(), 1u);
    EXPECT_FALSE(bob.handler.finishes[0].Won);
}

TEST_F(OnlineGames, OpponentGoingOfflineDuringANegotiationReportsNothing) {
    bob.handler.takeInvitations = true;
    alice.manager.SendInvitation(Card(bob.Guid(), 10));
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !bob.handler.invitations.empty(); }));
    // Bob goes offline during the negotiation, and Alice learns of it as a peer loss.
    bob.manager.GoOffline();
    ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !alice.handler.peerLosses.empty(); }));
    // Further pumping shows that no finish arrives late.
    Pump({&alice, &bob}, 300);
    EXPECT_TRUE(alice.handler.finishes.empty());
    EXPECT_TRUE(alice.manager.GetOpponent().IsNull());
    EXPECT_EQ(alice.State(), PlayerReady);
}

// Keeps one folder per run for account databases. Each test creates the folder and starts its own
// master; TearDown restores the clock through the base, then removes the folder and everything in
// it.
class ComputerGames : public OnlineLoopbackTest {
protected:
    void TearDown() override {
        OnlineLoopbackTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // The gtest random seed and the process id in the name keep concurrent runs from sharing one
    // folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("pv accounts " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                    "-" + std::to_string(getpid()));
};

TEST_F(ComputerGames, ResultReachesTheAccountsAndSurvivesARestart) {
    std::filesystem::create_directories(folder);
    const std::string database = (folder / "accounts.db").string();
    CGuid aliceGuid;
    {
        MasterServerProcess master({"--db", database});
        ASSERT_TRUE(master.IsRunning());
        Client alice;
        ASSERT_TRUE(LogIn(alice, "Alice", master, "pw"));
        aliceGuid = alice.Guid();
        GameSettings card;
        card.PlayerA = alice.Guid();
        // Bot(2) as PlayerB makes this a game against the computer; Type 4 is the same value later
        // passed to QueryGameRatings.
        card.PlayerB = Bot(2);
        card.Type = 4;
        card.Coins = 40;
        alice.manager.SendInvitation(card);
        // A computer opponent needs no link: the invitation goes out at once and the game starts.
        EXPECT_EQ(alice.State(), PlayerNegotiating);
        ASSERT_TRUE(PumpUntil({&alice}, [&] { return !alice.handler.starts.empty(); }));
        EXPECT_TRUE(alice.handler.starts[0].From == Bot(2).GetGuid());
        EXPECT_EQ(alice.State(), PlayerPlaying);

        alice.manager.FinishGame(GameFinish{true, EndPlayed, 0, 0});
        ASSERT_TRUE(PumpUntil({&alice}, [&] { return !alice.handler.finishes.empty(); }));
        // A 40-coin win against the computer gives 500 + 40 = 540, and the rating stays 1000.
        EXPECT_EQ(alice.handler.finishes[0].Coins, 540);
        EXPECT_EQ(alice.handler.finishes[0].Rating, 1000);
        master.Kill();
    }
    // The restarted master reads the same file, so Alice keeps her GUID and her 540 coins.
    MasterServerProcess restarted({"--db", database});
    ASSERT_TRUE(restarted.IsRunning());
    Client again;
    ASSERT_TRUE(LogIn(again, "Alice", restarted, "pw"));
    EXPECT_TRUE(again.Guid() == aliceGuid.GetGuid());
    EXPECT_EQ(again.manager.GetOwnPlayer().State.Coins, 540);
    EXPECT_EQ(again.manager.GetOwnPlayer().State.Rating, 1000);
    // The ratings query is sent, but its answer is not checked.
    again.manager.QueryGameRatings(aliceGuid, 4);

    // The impostor connects by hand with the wrong password to produce the failure text; only the
    // impostor and Alice's client are pumped.
    Client impostor;
    impostor.manager.Open(0);
    impostor.manager.Connect("Alice", "guess", restarted.Address().c_str());
    ASSERT_TRUE(PumpUntil({&impostor, &again}, [&] { return !impostor.handler.masterFailures.empty(); }));
    EXPECT_EQ(impostor.handler.masterFailures[0], "Wrong password.");
}

// The stored numbers of one account, read from the master server's database beside it.
struct StoredNumbers {
    // Every field stays -1 when the file cannot be opened, the query cannot be prepared or no
    // account has the name, so a failed read shows up in the expectations.
    int Coins = -1;
    int Rating = -1;
    int Wins = -1;
    int Games = -1;
};

// The file is opened read-only while the master may still have it open. finalize and close also
// run when open or prepare failed: SQLite accepts a null statement in finalize and a null handle
// in close, and a handle returned by a failed open still needs closing.
StoredNumbers ReadStored(const std::string& database, const std::string& name) {
    StoredNumbers numbers;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT coins, rating, wins, games FROM accounts WHERE name = ?", -1, &select,
                           nullptr) == SQLITE_OK) {
        // SQLITE_TRANSIENT makes SQLite copy the name before the call returns.
        sqlite3_bind_text(select, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        // Only the first matching row is read.
        if (sqlite3_step(select) == SQLITE_ROW)
            numbers = {sqlite3_column_int(select, 0), sqlite3_column_int(select, 1), sqlite3_column_int(select, 2),
                       sqlite3_column_int(select, 3)};
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return numbers;
}

// One game after another between the same accounts; each row is what the card said and who won, and
// both players' coins and rating afterwards as the master answers them.
struct SettledGame {
    // kind labels the row in SCOPED_TRACE; points goes to both Points and Points2 of the card.
    const char* kind;
    bool againstBob;  // otherwise against "Bot Expert"
    uint16_t points;
    uint16_t coins;
    bool aliceWins;
    // These are totals after the game, not changes, so each row carries on from the one before.
    uint16_t aliceCoins, aliceRating;
    uint16_t bobCoins, bobRating;
};

// Games between accounts kept in a database file, against each other and against the computer.
class Settlement : public ComputerGames {};

// What the card played for decides what moves: training nothing, "Rating" the ratings, a stake the
// coins; the wins and games of every finished game reach the stored accounts.
TEST_F(Settlement, EachGameMovesOnlyWhatItWasPlayedFor) {
    std::filesystem::create_directories(folder);
    const std::string database = (folder / "accounts.db").string();
    MasterServerProcess master({"--db", database});
    ASSERT_TRUE(master.IsRunning());
    Client alice, bob;
    ASSERT_TRUE(LogIn(alice, "Alice", master));
    ASSERT_TRUE(LogIn(bob, "Bob", master));
    // Both accounts start at 500 coins and 1000 rating. Tracing the table: the three training
    // games move nothing. Alice loses the rated game, 1000 - 10 = 990 against Bob's 1010. She wins
    // 25 coins, 525 against 475, then wins the rated game against the computer and is back at
    // 1000. She loses 10 coins to the computer, ending at 515. Stored wins are 4 of 7 games for
    // Alice and 1 of 3 for Bob.
    const SettledGame games[] = {
        {"training against Bot Expert", false, 0, 0, true, 500, 1000, 500, 1000},
        {"training against Bot Expert, lost", false, 0, 0, false, 500, 1000, 500, 1000},
        {"training", true, 0, 0, true, 500, 1000, 500, 1000},
        {"rated", true, 1, 0, false, 500, 990, 500, 1010},
        {"for 25 coins", true, 0, 25, true, 525, 990, 475, 1010},
        {"rated against Bot Expert", false, 1, 0, true, 525, 1000, 475, 1010},
        {"for 10 coins against Bot Expert", false, 0, 10, false, 515, 1000, 475, 1010},
    };
    for (const SettledGame& game : games) {
        SCOPED_TRACE(game.kind);
        alice.handler.finishes.clear();
        bob.handler.finishes.clear();
        // Against the computer the opponent is Bot(3), named Bot Expert in the rows.
        GameSettings card = Card(alice, game.againstBob ? bob.Guid() : Bot(3), game.coins);
        card.Points = game.points;
        card.Points2 = game.points;
        if (game.againstBob) {
            // Bob reports the opposite of Alice's result before she reports hers.
            ASSERT_NO_FATAL_FAILURE(StartGame(alice, bob, card));
            bob.manager.FinishGame(GameFinish{!game.aliceWins, EndPlayed, 0, 0});
        } else {
            // Against the computer the invitation starts the game with no answer needed, so only
            // Alice's start is awaited.
            alice.handler.starts.clear();
            alice.manager.SendInvitation(card);
            ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] { return !alice.handler.starts.empty(); }));
        }
        alice.manager.FinishGame(GameFinish{game.aliceWins, EndPlayed, 0, 0});
        // Against the computer, only Alice receives a finish.
        ASSERT_TRUE(PumpUntil({&alice, &bob}, [&] {
            return !alice.handler.finishes.empty() && (!game.againstBob || !bob.handler.finishes.empty());
        }));
        EXPECT_EQ(alice.handler.finishes[0].Coins, game.aliceCoins);
        EXPECT_EQ(alice.handler.finishes[0].Rating, game.aliceRating);
        EXPECT_EQ(alice.manager.GetOwnPlayer().State.Coins, game.aliceCoins);
        EXPECT_EQ(alice.manager.GetOwnPlayer().State.Rating, game.aliceRating);
        if (game.againstBob) {
            EXPECT_EQ(bob.handler.finishes[0].Coins, game.bobCoins);
            EXPECT_EQ(bob.handler.finishes[0].Rating, game.bobRating);
        }
    }
    // The totals are read from the file itself while the master is still running, so they show
    // what it stored, not only what it answered.
    const StoredNumbers a = ReadStored(database, "Alice");
    EXPECT_EQ(a.Coins, 515);
    EXPECT_EQ(a.Rating, 1000);
    EXPECT_EQ(a.Wins, 4);
    EXPECT_EQ(a.Games, 7);
    const StoredNumbers b = ReadStored(database, "Bob");
    EXPECT_EQ(b.Coins, 475);
    EXPECT_EQ(b.Rating, 1010);
    EXPECT_EQ(b.Wins, 1);
    EXPECT_EQ(b.Games, 3);
}

TEST(MasterServerDatabase, ADatabaseThatCannotBeOpenedStopsTheServer) {
    // Runs the master binary through the shell with a database in a folder that does not exist;
    // 2>&1 folds its error output into what popen reads.
    const std::string command =
        std::string(PV_BIN_DIR) + "/master-server --port 0 --db /nonexistent-folder/accounts.db 2>&1";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string text;
    char buffer[256];
    // Reading goes on until the end of the output, which comes when the server exits.
    while (std::fgets(buffer, sizeof buffer, output))
        text += buffer;
    // pclose waits for the process and returns its exit status; a nonzero status marks the
    // failure.
    const int status = pclose(output);
    EXPECT_NE(status, 0);
    EXPECT_NE(text.find("cannot open the account database \"/nonexistent-folder/accounts.db\""), std::string::npos)
        << text;
    // No text containing "port " shows that the server stopped before printing anything about its
    // port.
    EXPECT_EQ(text.find("port "), std::string::npos);
}

}  // namespace
