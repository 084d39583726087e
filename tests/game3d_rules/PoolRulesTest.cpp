/*
 * Tests the eight-ball rules by feeding hand-written shot reports on a sixteen-ball table to
 * PoolRules and checking the outcome, the respotted balls, the group each player takes and the
 * balls credited to him. OpenTable plays a legal break first wherever a case needs an opened game,
 * so the shot under test is judged as an ordinary one. The named tests cover how groups are
 * decided, repeated illegal openings, the open-table state that SaveState and LoadState carry, and
 * the cue-ball placement for each outcome and at time-up.
 */
#include "RulesFixture.h"
#include "game3d/rules/PoolRules.h"

#include <gtest/gtest.h>

namespace {

struct PoolCase {
    const char* name;
    bool opened;
    uint32_t target;  // current player's group; the other player has the other one
    uint32_t creditedBefore;  // group balls the current player already holds
    Shot shot;
    bool online;
    ShotOutcome outcome;
    std::vector<uint32_t> respot;
};

void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

class PoolRulesTest : public ::testing::TestWithParam<PoolCase> {
protected:
    void SetUp() override { UseTable(0); }
};

void OpenTable(PoolRules& rules) {
    // Open the game with a legal break that pockets nothing but drives four balls to the cushions.
    PlayerRecord players[2];
    rules.NewGame(players);
    auto states = TableStates(16);
    const Shot brk{{1}, {}, 0, 4};
    const ShotReport report = brk.Report(states);
    ShotContext context{report, players[0], players[1], PlacementAnywhere, states, false};
    rules.EvaluateShot(context);
    // ASSERT_EQ in a void helper returns only from the helper, so a failed opening ends OpenTable
    // while the calling test goes on.
    ASSERT_EQ(context.Outcome, OutcomePass);
}

}  // namespace

TEST_P(PoolRulesTest, Outcome) {
    const PoolCase& c = GetParam();
    PoolRules rules;
    PlayerRecord players[2];
    rules.NewGame(players);
    if (c.opened)
        OpenTable(rules);
    players[0].Target = c.target;
    // Groups 2 and 3 are each other's opposite; any other target, such as 1, is given to both
    // players.
    players[1].Target = c.target == 2 ? 3 : c.target == 3 ? 2 : c.target;
    for (uint32_t i = 0; i < c.creditedBefore; ++i)
        players[0].Pocketed.push_back(c.target == 3 ? 9 + i : 1 + i);
    auto states = TableStates(16);
    ApplyPots(states, c.shot);
    const ShotReport report = c.shot.Report(states);
    ShotContext context{report, players[0], players[1], PlacementAnywhere, states, c.online};
    rules.EvaluateShot(context);
    EXPECT_EQ(context.Outcome, c.outcome);
    EXPECT_EQ(context.Respot, c.respot);
}

// Unopened cases judge the break: a pot or four object-ball cushions keep it legal, three cushions
// re-rack the balls, and a scratch with a pot is a break foul.
INSTANTIATE_TEST_SUITE_P(
    Cases, PoolRulesTest,
    ::testing::Values(
        PoolCase{"LegalPot", true, 2, 0, {{3}, {3}}, false, OutcomeContinue, {}},
        PoolCase{"LegalSafety", true, 2, 0, {{3}, {}, 1, 0}, false, OutcomePass, {}},
        PoolCase{"WrongBallFirst", true, 2, 0, {{12}, {3}}, false, OutcomeFoulBallInHand, {}},
        PoolCase{"NoCushionAfterContact", true, 2, 0, {{3}, {}, 0, 0}, false, OutcomeFoulBallInHand, {}},
        PoolCase{"NothingHit", true, 2, 0, {{}, {}, 2, 0}, false, OutcomeFoulBallInHand, {}},
        PoolCase{"Scratch", true, 2, 0, {{3}, {3, 0}}, false, OutcomeFoulBallInHand, {0}},
        PoolCase{"EightEarly", true, 2, 3, {{3}, {8}}, false, OutcomeFoulBallInHand, {8}},
        PoolCase{"EightToWin", true, 3, 7, {{8}, {8}}, false, OutcomeWin, {}},
        PoolCase{"EightWithCueAfterClearing", true, 3, 7, {{8}, {8, 0}}, false, OutcomeFoulBallInHand, {8, 0}},
        PoolCase{"EightNotFirstAfterClearing", true, 3, 7, {{2}, {}, 1, 1}, false, OutcomeFoulBallInHand, {}},
        PoolCase{"BreakPotWithScratch", false, 1, 0, {{1}, {5, 0}}, false, OutcomeBreakFoul, {0}},
        PoolCase{"BreakPot", false, 1, 0, {{1}, {5}}, false, OutcomeContinue, {}},
        PoolCase{"BreakFourCushions", false, 1, 0, {{1}, {}, 0, 4}, false, OutcomePass, {}},
        PoolCase{"BreakThreeCushionsIsIllegal", false, 1, 0, {{1}, {}, 0, 3}, false, OutcomeReRack, {}},
        PoolCase{"OpenTableOnlyEightHit", true, 1, 0, {{8}, {4}}, false, OutcomePass, {}},
        PoolCase{"OpenTableEightPocketed", true, 1, 0, {{3}, {3, 8}}, false, OutcomeFoulBallInHand, {8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PoolRules, FirstPocketedBallDecidesTheGroups) {
    UseTable(0);
    PoolRules rules;
    PlayerRecord players[2];
    rules.NewGame(players);
    OpenTable(rules);
    auto states = TableStates(16);
    // Both groups are potted at once; pot 3 comes first in the list, so the shooter takes group 2
    // and ball 12 is credited to the opponent.
    const Shot shot{{3}, {3, 12}};
    ApplyPots(states, shot);
    const ShotReport report = shot.Report(states);
    ShotContext context{report, players[0], players[1], PlacementAnywhere, states, false};
    rules.EvaluateShot(context);
    EXPECT_EQ(context.Outcome, OutcomeContinue);
    EXPECT_EQ(players[0].Target, 2u);
    EXPECT_EQ(players[1].Target, 3u);
    EXPECT_EQ(players[0].Pocketed, std::vector<uint32_t>{3});
    EXPECT_EQ(players[1].Pocketed, std::vector<uint32_t>{12});
}

TEST(PoolRules, FifthIllegalOpeningOnlineLosesPracticeReRacks) {
    UseTable(0);
    for (const bool online : {true, false}) {
        PoolRules rules;
        PlayerRecord players[2];
        rules.NewGame(players);
        auto states = TableStates(16);
        // Two object-ball cushions and no pot make every attempt illegal, and the same report
        // serves all five.
        const Shot shot{{1}, {}, 0, 2};
        const ShotReport report = shot.Report(states);
        ShotOutcome last = OutcomeNone;
        for (int i = 0; i < 5; ++i) {
            ShotContext context{report, players[0], players[1], PlacementAnywhere, states, online};
            rules.EvaluateShot(context);
            last = context.Outcome;
            if (i < 4) {
                EXPECT_EQ(last, OutcomeReRack);
            }
        }
        // The loss after five illegal openings applies only online, and the game never counts as
        // opened.
        EXPECT_EQ(last, online ? OutcomeLossByFouls : OutcomeReRack);
        EXPECT_FALSE(rules.HasOpened());
    }
}

TEST(PoolRules, ReRackForgetsBallsPocketedByTheIllegalOpening) {
    UseTable(0);
    const TableGeometry& table = Singleton<TableGeometry>::Instance();
    PoolRules rules;
    PlayerRecord players[2];
    EXPECT_EQ(rules.NewGame(players), PlacementHeadArea);
    auto states = TableStates(16);
    // The cue ball never left the head area: its first contact lies behind the head line.
    states[4].Position = Point2D{table.Centre.X, table.HeadSpot.Y + 50.0};
    const Shot shot{{4}, {4}};
    ApplyPots(states, shot);
    const ShotReport report = shot.Report(states);
    ShotContext context{report, players[0], players[1], PlacementHeadArea, states, false};
    rules.EvaluateShot(context);
    EXPECT_EQ(context.Outcome, OutcomeReRack);
    std::vector<uint8_t> open;
    // The call still succeeds, but the ball potted by the re-racked opening is not kept.
    EXPECT_TRUE(rules.GetOpenTableBalls(open));
    EXPECT_TRUE(open.empty());
}

TEST(PoolRules, StateBytesRoundTrip) {
    UseTable(0);
    PoolRules rules, peer;
    PlayerRecord players[2];
    rules.NewGame(players);
    OpenTable(rules);
    auto states = TableStates(16);
    const Shot shot{{8}, {6}, 1, 0};  // only the eight hit: the pocketed ball stays uncredited
    ApplyPots(states, shot);
    const ShotReport report = shot.Report(states);
    ShotContext context{report, players[0], players[1], PlacementAnywhere, states, false};
    rules.EvaluateShot(context);
    // The preset 9s show that SaveState replaces the contents: the opened flag 1, then the
    // uncredited ball 6.
    std::vector<uint8_t> bytes = {9, 9, 9};
    rules.SaveState(bytes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 6}));
    // An empty buffer is refused and leaves the peer unopened.
    EXPECT_FALSE(peer.LoadState({}));
    EXPECT_FALSE(peer.HasOpened());
    EXPECT_TRUE(peer.LoadState(bytes));
    EXPECT_TRUE(peer.HasOpened());
    std::vector<uint8_t> open;
    peer.GetOpenTableBalls(open);
    EXPECT_EQ(open, std::vector<uint8_t>{6});
}

TEST(PoolRules, PlacementsAndTimeUp) {
    PoolRules rules;
    // An ordinary foul gives ball in hand anywhere, while a break foul or re-rack gives the head
    // area and OutcomeFoul gives PlacementNone.
    const std::pair<ShotOutcome, CueBallPlacement> table[] = {{OutcomeContinue, PlacementAsItLies},
                                                              {OutcomePass, PlacementAsItLies},
                                                              {OutcomeFoulBallInHand, PlacementAnywhere},
                                                              {OutcomeBreakFoul, PlacementHeadArea},
                                                              {OutcomeReRack, PlacementHeadArea},
                                                              {OutcomeFoul, PlacementNone},
                                                              {OutcomeWin, PlacementAsItLies}};
    for (const auto& [outcome, placement] : table)
        EXPECT_EQ(rules.GetPlacement(outcome), placement) << outcome;
    PlayerRecord a, b;
    std::vector<BallState> states(16);
    TurnPlayers head{a, b, PlacementHeadArea, states};
    // Time-up keeps a head-area placement and turns any other into ball in hand anywhere.
    EXPECT_EQ(rules.OnTimeUp(head), PlacementHeadArea);
    TurnPlayers lies{a, b, PlacementAsItLies, states};
    EXPECT_EQ(rules.OnTimeUp(lies), PlacementAnywhere);
}
