/*
 * Exercises Game, reached as a singleton, against a fake GameServices that stores every ball-set,
 * link and display request it receives. Start initialises the table and the game again from an
 * InitialData record. The tests then feed in shot reports, shot-clock ticks and peer turn results,
 * and check turn order, placement, state lines and what was sent. Shot-clock handling is split
 * over two calls, OnShotClock marking the time-up and ProcessTimeUp acting on it, and the tests
 * keep that order. Online turns go out through SendTurnResult and come back through
 * ReceiveTurnResult followed by ApplyTurnResult.
 */
#include "engine3d/scene/TableGeometry.h"
#include "game3d/play/TurnResult.h"
#include "game3d/physics/BallState.h"
#include "game3d/physics/ShotReport.h"
#include "game3d/play/Game.h"
#include "gamelink/InitialData.h"

#include <gtest/gtest.h>

namespace {

// Records what the game asks of the ball set, the link and the head-up display.
class RecordingServices final : public GameServices {
public:
    // One PostGameEvent call exactly as passed, kept in call order.
    struct Event {
        uint32_t type, id, param;
    };

    // The ball set the game reads and changes; Start fills it, and tests mark balls pocketed in it
    // directly.
    std::vector<BallState> states;
    bool online = false;
    bool moving = false;
    int reracks = 0;
    std::vector<std::vector<uint32_t>> respots;
    std::vector<std::vector<uint8_t>> turnResults;
    std::vector<std::pair<uint32_t, bool>> gameOvers;
    int timeUps = 0;
    int activations = 0;
    std::vector<Event> events;
    std::vector<uint32_t> foulIndicators;
    // Stays 99 until SetupBot is called, so a level that was never set is visible.
    uint32_t botLevel = 99;

    void RespotBalls(const std::vector<uint32_t>& balls) override { respots.push_back(balls); }
    void RerackBalls() override { ++reracks; }
    // No test sets moving, so the game always sees the balls at rest.
    bool BallsMoving() const override { return moving; }
    std::vector<BallState>& BallStates() override { return states; }
    bool IsOnline() const override { return online; }
    // Always reports success and keeps each record sent, so a test can read it back the way the
    // peer would.
    bool SendTurnResult(const std::vector<uint8_t>& bytes) override {
        turnResults.push_back(bytes);
        return true;
    }
    void SendGameOver(uint32_t reason, bool won) override { gameOvers.emplace_back(reason, won); }
    void SendTimeUp() override { ++timeUps; }
    void PostGameEvent(uint32_t type, uint32_t id, uint32_t param) override { events.push_back({type, id, param}); }
    void UpdateIndicator(uint32_t) override {}
    void ActivateIndicator(uint32_t slot) override { foulIndicators.push_back(slot); }
    void StopSound(uint32_t) override {}
    void ActivateWindow() override { ++activations; }
    void SetupBot(PlayerRecord&, uint32_t level, bool) override { botLevel = level; }

    // Only the display's game-over events; the link's SendGameOver calls are kept apart in
    // gameOvers, so a test can tell an end that was sent from one that was shown.
    std::vector<Event> GameOverEvents() const {
        std::vector<Event> over;
        for (const Event& e : events)
            if (e.type == UIEventGameOver)
                over.push_back(e);
        return over;
    }
};

class GameTest : public ::testing::Test {
protected:
    // One Game serves every test and keeps its state between them; each test begins with Start,
    // which sets it up again.
    Game& game = Singleton<Game>::Instance();
    RecordingServices services;

    void Start(uint32_t kind, uint32_t mode, uint16_t seconds, uint8_t first = 0, const char* b = "Bob") {
        TableGeometry& table = Singleton<TableGeometry>::Instance();
        // Kinds 0 and 1 share table 0, while kinds 2 and 3 have their own; the ball counts below
        // follow the same split with 16, 22 and 10 balls.
        table.Init(kind == 2 ? 2 : kind == 3 ? 3 : 0);
        table.Build();
        InitialData data = InitialData::ModuleDefault();
        data.GameKind = kind;
        data.PlayMode = mode;
        InitialData::SetName(data.PlayerAName, "Alice");
        InitialData::SetName(data.PlayerBName, b);
        data.FirstPlayer = first;
        data.ShotTimeLimit = seconds;
        services.states.assign(kind == 2 ? 22 : kind == 3 ? 10 : 16, BallState{});
        for (size_t i = 0; i < services.states.size(); ++i)
            services.states[i].Position = services.states[i].DisplayPosition =
                Point2D{table.Centre.X - 400.0 + 60.0 * static_cast<double>(i), table.Centre.Y};
        // Every mode except practice counts as online here, the computer mode included.
        services.online = mode != PlayModePractice;
        // Services have to be set before Init, which already posts events and sets up the bot.
        game.SetServices(&services);
        game.Init(data);
    }

    // A shot that the rules take as a legal safety: first ball hit, a cushion afterwards, nothing pocketed.
    void SafetyShot(uint32_t firstBall) {
        ShotReport report;
        // Both hit lists name the same ball, with its position taken from the ball set.
        report.firstHitBalls = {firstBall};
        report.firstHitPositions = {services.states[firstBall].Position};
        report.cueCushionsAfterHit = 1;
        // Four object balls at a cushion also let the shot pass as a legal opening.
        report.objectBallCushionCount = 4;
        game.OnShotFinished(report);
    }

    void TimeUp() {
        // The timer's call only marks the time-up; ProcessTimeUp then applies it, as the game
        // thread would.
        game.OnShotClock(true);
        game.ProcessTimeUp();
    }
};

}  // namespace

TEST_F(GameTest, SetUpFromTheStartRecord) {
    Start(2, PlayModePractice, 90);
    EXPECT_EQ(game.GetRules()->GetGameType(), 2u);
    EXPECT_EQ(game.GetPlayer(0).Name, "Alice");
    EXPECT_EQ(game.GetPlayer(1).Name, "Bob");
    // 90 seconds shows as one whole minute.
    EXPECT_EQ(game.GetShotTimeMinutes(), 1u);
    EXPECT_EQ(game.Placement(), PlacementInD);
    EXPECT_EQ(game.GetStateLines()[1], "Object: RED ball");
    EXPECT_EQ(game.GetStateLines()[2], "CUE BALL WITHING THE D zone");
    ASSERT_FALSE(services.events.empty());
    EXPECT_EQ(services.events.back().type, UIEventGameInfo);

    Start(1, PlayModeOnline, 0);
    EXPECT_EQ(game.GetRules()->GetGameType(), 0u);  // straight pool plays by the eight-ball rules
    EXPECT_FALSE(game.GetPlayer(0).Remote);
    EXPECT_TRUE(game.GetPlayer(1).Remote);
    EXPECT_EQ(game.GetStateLines()[1], "OPENING SHOT");

    Start(3, PlayModeComputer, 0, 0, "Bot Expert");
    // The bot level comes from player B's name: Expert gives 2, Master 1 and Beginner 0.
    EXPECT_EQ(services.botLevel, 2u);
    Start(3, PlayModeComputer, 0, 0, "Bot Master");
    EXPECT_EQ(services.botLevel, 1u);
    Start(3, PlayModeComputer, 0, 0, "Bot Beginner");
    EXPECT_EQ(services.botLevel, 0u);
}

TEST_F(GameTest, ShotClockDueTimes) {
    struct Case {
        uint16_t seconds;
        uint32_t mode;
        uint8_t first;
        uint32_t dueMs;
    };
    // The cases fit a due time of the limit in whole minutes times 60000 plus 10000 ms, with 75000
    // ms more when player B opens online. 90 s counts as one minute, so 60000 + 10000 + 75000 =
    // 145000. A zero limit and spectator mode give 0.
    const Case cases[] = {
        {0, PlayModePractice, 0, 0},      {60, PlayModePractice, 0, 70000}, {60, PlayModeOnline, 1, 145000},
        {180, PlayModeOnline, 0, 190000}, {180, PlayModeOnline, 1, 265000}, {90, PlayModeOnline, 1, 145000},
        {600, PlayModeSpectator, 0, 0},
    };
    for (const Case& c : cases) {
        Start(0, c.mode, c.seconds, c.first);
        EXPECT_EQ(game.DueTimeMs(), c.dueMs) << c.seconds << " s, mode " << c.mode << ", first " << int(c.first);
    }
}

TEST_F(GameTest, StrikeAndTimeUpExcludeEachOther) {
    Start(0, PlayModePractice, 60);
    game.StartTurn();
    EXPECT_EQ(game.GetShotClockState(), ClockRunning);
    // The timer thread takes the time-up first: the strike must not happen.
    game.OnShotClock(true);
    EXPECT_EQ(game.GetShotClockState(), ClockTimeUp);
    EXPECT_FALSE(game.TryStopClock());
    game.ProcessTimeUp();
    EXPECT_EQ(game.GetTimeUpCount(), 1u);
    // Processing the time-up counts it and leaves the clock running again.
    EXPECT_EQ(game.GetShotClockState(), ClockRunning);
    // The strike comes first: a late timer changes nothing.
    EXPECT_TRUE(game.TryStopClock());
    game.OnShotClock(true);
    game.ProcessTimeUp();
    // A stopped clock ignores the late tick: no time-up is counted and the clock stays stopped.
    EXPECT_EQ(game.GetShotClockState(), ClockStopped);
    EXPECT_EQ(game.GetTimeUpCount(), 1u);
}

TEST_F(GameTest, TimeUpBeforeTheOpeningKeepsThePlayer) {
    Start(0, PlayModePractice, 60, 1);
    game.StartTurn();
    TimeUp();
    // Before the opening a time-up leaves the turn with player B, who starts again with the cue
    // ball in the head area; indicator slot 10 is lit.
    EXPECT_EQ(game.GetCurrentPlayerIndex(), 1u);
    EXPECT_EQ(game.GetStateLines()[0], "TIME UP FOUL");
    EXPECT_EQ(game.Placement(), PlacementHeadArea);
    EXPECT_EQ(services.foulIndicators.back(), 10u);
}

TEST_F(GameTest, ThirdTimeUpLosesForThePlayerWhoRanOutOfTime) {
    // Player B opens and lets the clock run out three times: B loses, A does not.
    Start(0, PlayModePractice, 60, 1);
    game.StartTurn();
    TimeUp();
    TimeUp();
    EXPECT_FALSE(game.IsGameOver());
    TimeUp();
    EXPECT_TRUE(game.IsGameOver());
    const auto over = services.GameOverEvents();
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0].id, EndFouls);
    EXPECT_EQ(over[0].param, 0u);
}

TEST_F(GameTest, LegalShotResetsTheTimeUps) {
    Start(0, PlayModePractice, 60);
    game.StartTurn();
    TimeUp();
    TimeUp();
    SafetyShot(1);  // the opening: four balls at a cushion
    // The legal shot clears the count and passes the turn, so the two later time-ups start from
    // zero.
    EXPECT_EQ(game.GetTimeUpCount(), 0u);
    EXPECT_EQ(game.GetCurrentPlayerIndex(), 1u);
    TimeUp();
    TimeUp();
    EXPECT_FALSE(game.IsGameOver());
}

TEST_F(GameTest, RemotePlayersTimeUpEndsTheGameAsDisconnected) {
    Start(0, PlayModeOnline, 60, 1);
    game.StartTurn();
    TimeUp();
    ASSERT_EQ(services.gameOvers.size(), 1u);
    // Our side reports a disconnection end that it won, and posts no display event for it.
    EXPECT_EQ(services.gameOvers[0].first, EndDisconnected);
    EXPECT_TRUE(services.gameOvers[0].second);
    EXPECT_TRUE(services.GameOverEvents().empty());
}

TEST_F(GameTest, ReRackKeepsThePlayerAndDiscardsRespots) {
    Start(0, PlayModePractice, 0, 1);
    ShotReport report;  // nothing hit, nothing at a cushion: an illegal opening
    report.firstHitBalls = {1};
    report.firstHitPositions = {services.states[1].Position};
    game.OnShotFinished(report);
    // The rerack keeps player B on turn, and the respot request is empty, dropping anything the
    // foul would have put back.
    EXPECT_EQ(services.reracks, 1);
    EXPECT_EQ(game.GetCurrentPlayerIndex(), 1u);
    ASSERT_FALSE(services.respots.empty());
    EXPECT_TRUE(services.respots.back().empty());
    EXPECT_EQ(game.GetStateLines()[0], "REBREAK");
}

TEST_F(GameTest, OnlineEndIsSentAndShownWhenTheLobbyAnswers) {
    // Against the computer: player B (the computer) pots the nine on the opening and wins.
    Start(3, PlayModeComputer, 0, 1, "Bot Expert");
    ShotReport report;
    report.firstHitBalls = {1};
    report.firstHitPositions = {services.states[1].Position};
    report.pocketedBalls = {9};
    // The ball set is marked as well as the report, so the game sees the nine off the table in
    // both.
    services.states[9].Pocketed = 1;
    game.OnShotFinished(report);
    ASSERT_EQ(services.gameOvers.size(), 1u);
    EXPECT_EQ(services.gameOvers[0].first, EndPlayed);
    EXPECT_FALSE(services.gameOvers[0].second);  // player A did not win
    // The end has been sent but not yet shown; the display event comes only with EndGame.
    EXPECT_TRUE(services.GameOverEvents().empty());
    ASSERT_EQ(services.turnResults.size(), 1u);
    // EndGame brings the window forward once and posts the single game-over event.
    game.EndGame(EndPlayed, true, true);
    EXPECT_EQ(services.activations, 1);
    const auto over = services.GameOverEvents();
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0].param, 1u);
}

TEST_F(GameTest, TurnResultsInBothDirections) {
    Start(0, PlayModeOnline, 60);
    SafetyShot(1);
    ASSERT_EQ(services.turnResults.size(), 1u);
    EXPECT_EQ(game.GetCurrentPlayerIndex(), 1u);
    EXPECT_TRUE(game.IsCurrentRemote());

    // What we sent, read back as the peer reads it: its player B is us, and it is on turn now.
    TurnResultState peerView;
    peerView.Balls = services.states;
    // Reading with false gives the peer's view, with the players swapped: its player 0 is our
    // player B, so the two targets match.
    ASSERT_TRUE(ReadTurnResult(services.turnResults[0], peerView, false));
    EXPECT_EQ(peerView.CurrentPlayer, 0u);
    EXPECT_EQ(peerView.Players[0].Target, game.GetPlayer(1).Target);
    EXPECT_EQ(peerView.Outcome, OutcomePass);
    // {1} is the rules state after the opening; the peer time-up test below loads the same state.
    EXPECT_EQ(peerView.RulesState, (std::vector<uint8_t>{1}));

    // The peer's answer: it fouled, we have ball in hand.
    peerView.CurrentPlayer = 1;
    peerView.Placement = PlacementAnywhere;
    peerView.Outcome = OutcomeFoulBallInHand;
    peerView.Balls[5].Pocketed = 1;
    std::vector<uint8_t> answer;
    WriteTurnResult(peerView, answer);

    // A cut-off answer is rejected whole.
    game.ReceiveTurnResult(std::vector<uint8_t>(answer.begin(), answer.begin() + answer.size() / 2));
    // ApplyTurnResult still returns true for the refused answer, but the turn and the ball set
    // stay as they were.
    EXPECT_TRUE(game.ApplyTurnResult());
    EXPECT_EQ(game.GetCurrentPlayerIndex(), 1u);
    EXPECT_FALSE(services.states[5].Pocketed);

    // Nothing has been received since, so there is nothing to apply.
    EXPECT_FALSE(game.ApplyTurnResult());
    game.ReceiveTurnResult(answer);
    EXPECT_TRUE(game.ApplyTurnResult());
    // Our side is index 0 again, with the cue ball in hand anywhere and the clock running for our
    // shot.
    EXPECT_EQ(game.GetCurrentPlayerIndex(), 0u);
    EXPECT_EQ(game.Placement(), PlacementAnywhere);
    EXPECT_TRUE(services.states[5].Pocketed);
    EXPECT_EQ(game.GetStateLines()[0], "FOUL PENALTY");
    EXPECT_EQ(game.GetStateLines()[2], "CUE BALL IN HAND");
    EXPECT_EQ(game.GetShotClockState(), ClockRunning);
}

// The peer's shot that decides the frame ends it here too, from this side's view: we report our own end
// (the lobby settles each side by its own report) and no clock is left to run out as a disconnection.
TEST_F(GameTest, APeersDecidingShotEndsTheGameHereWithOurOwnResult) {
    struct Case {
        ShotOutcome outcome;
        uint32_t reason;
        bool weWon;
    };
    // Each outcome is the peer's own: its win ends the game as our loss, and its losses as our
    // win, with EndFouls when the loss came by fouls.
    for (const Case& c : {Case{OutcomeWin, EndPlayed, false}, Case{OutcomeLoss, EndPlayed, true},
                          Case{OutcomeLossByFouls, EndFouls, true}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // services lives for the whole test, so the previous case's game-over records are cleared
        // first.
        services.gameOvers.clear();
        Start(0, PlayModeOnline, 60);
        SafetyShot(1);
        ASSERT_TRUE(game.IsCurrentRemote());

        TurnResultState peerView;
        peerView.Balls = services.states;
        // back(), because turnResults still holds the records of the earlier cases.
        ASSERT_TRUE(ReadTurnResult(services.turnResults.back(), peerView, false));
        peerView.Outcome = c.outcome;
        std::vector<uint8_t> answer;
        WriteTurnResult(peerView, answer);
        game.ReceiveTurnResult(answer);
        EXPECT_TRUE(game.ApplyTurnResult());

        EXPECT_TRUE(game.IsGameOver());
        ASSERT_EQ(services.gameOvers.size(), 1u);
        EXPECT_EQ(services.gameOvers[0].first, c.reason);
        EXPECT_EQ(services.gameOvers[0].second, c.weWon);
        // Once the game is over, a time-up sends no second game over.
        TimeUp();
        EXPECT_EQ(services.gameOvers.size(), 1u);
    }
}

TEST_F(GameTest, PeerTimeUpPassesTheTurnWithoutCounting) {
    Start(0, PlayModeOnline, 60, 1);
    // The rules state after an opening is loaded, so this time-up does not come before the
    // opening.
    game.GetRules()->LoadState({1});
    game.StartTurn();
    // A peer's time-up passes the turn to us without counting against anyone and without sending a
    // time-up over the link.
    game.OnPeerTimeUp();
    EXPECT_EQ(game.GetCurrentPlayerIndex(), 0u);
    EXPECT_EQ(game.GetTimeUpCount(), 0u);
    EXPECT_EQ(services.timeUps, 0);
    EXPECT_EQ(game.GetStateLines()[0], "TIME UP - TURN LOOSED");
    EXPECT_EQ(game.Placement(), PlacementHeadArea);
}

TEST_F(GameTest, NineBallAndSnookerStateLines) {
    Start(3, PlayModePractice, 0);
    // The object line follows BallOn and Target: here -3 shows as (3), and at snooker -20 with
    // target 5 shows as (FREE) PINK.
    game.GetPlayer(0).BallOn = -3;
    game.UpdateStateInfo(OutcomePass);
    EXPECT_EQ(game.GetStateLines()[1], "Object: (3) RED");
    EXPECT_EQ(game.GetStateLines()[2], "PUSH OUT possible");

    Start(2, PlayModePractice, 0);
    game.GetPlayer(0).Target = 5;
    game.GetPlayer(0).BallOn = -20;
    game.UpdateStateInfo(OutcomeFoul);
    EXPECT_EQ(game.GetStateLines()[1], "Object: (FREE) PINK ball");
    EXPECT_EQ(game.GetStateLines()[0], "FOUL - SNOOKERED");
    game.GetPlayer(0).BallOn = 8;
    // The outcome is passed as a plain number; 11 gives the time-up foul line.
    game.UpdateStateInfo(11);
    EXPECT_EQ(game.GetStateLines()[1], "Object: COLOR ball");
    EXPECT_EQ(game.GetStateLines()[0], "TIME UP FOUL");
}
