#include "RulesFixture.h"
#include "game3d/rules/SnookerRules.h"

#include <gtest/gtest.h>

namespace {

struct SnookerCase {
    const char* name;
    uint32_t target;
    int8_t ballOn;
    uint8_t points[2];  // current, other
    std::vector<uint32_t> offTable;  // pocketed before the shot
    Shot shot;
    ShotOutcome outcome;
    uint8_t pointsAfter[2];
    std::vector<uint32_t> respot;
    // The player on turn next and his target and ball on (when the frame goes on).
    int next;  // 0 current, 1 other, -1 frame over
    uint32_t nextTarget;
    int8_t nextBallOn;
};

std::vector<uint32_t> AllRedsBut(uint32_t keep) {
    std::vector<uint32_t> balls;
    for (uint32_t b = 1; b <= 15; ++b)
        if (b != keep)
            balls.push_back(b);
    return balls;
}

std::vector<uint32_t> AllBut(std::initializer_list<uint32_t> keep) {
    std::vector<uint32_t> balls;
    for (uint32_t b = 1; b <= 21; ++b)
        if (std::find(keep.begin(), keep.end(), b) == keep.end())
            balls.push_back(b);
    return balls;
}

std::vector<BallState> States(const std::vector<uint32_t>& offTable, const Shot& shot) {
    auto states = TableStates(22);
    for (uint32_t b : offTable)
        states[b].Pocketed = 1;
    ApplyPots(states, shot);
    return states;
}

void PrintTo(const SnookerCase& c, std::ostream* os) { *os << c.name; }

class SnookerRulesTest : public ::testing::TestWithParam<SnookerCase> {
protected:
    void SetUp() override { UseTable(2); }
};

}  // namespace

TEST_P(SnookerRulesTest, Outcome) {
    const SnookerCase& c = GetParam();
    SnookerRules rules;
    PlayerRecord players[2];
    rules.NewGame(players);
    players[0].Target = c.target;
    players[0].BallOn = c.ballOn;
    players[1].Target = 0;
    players[1].BallOn = 0;
    players[0].Points = c.points[0];
    players[1].Points = c.points[1];
    const auto states = States(c.offTable, c.shot);
    const ShotReport report = c.shot.Report(states);
    ShotContext context{report, players[0], players[1], PlacementAsItLies, states, true};
    rules.EvaluateShot(context);
    EXPECT_EQ(context.Outcome, c.outcome);
    EXPECT_EQ(players[0].Points, c.pointsAfter[0]);
    EXPECT_EQ(players[1].Points, c.pointsAfter[1]);
    EXPECT_EQ(context.Respot, c.respot);
    if (c.next < 0)
        return;
    const PlayerRecord& next = players[c.next];
    const PlayerRecord& waiting = players[c.next ^ 1];
    EXPECT_EQ(next.Target, c.nextTarget);
    EXPECT_EQ(next.BallOn, c.nextBallOn);
    EXPECT_EQ(waiting.Target, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnookerRulesTest,
    ::testing::Values(
        SnookerCase{"TwoRedsScoreOnePoint", 4, 1, {0, 0}, {}, {{3}, {3, 5}}, OutcomeContinue, {1, 0}, {}, 0, 5, 8},
        SnookerCase{"WrongBallFirst", 4, 1, {0, 0}, {}, {{16}, {}}, OutcomeFoul, {0, 4}, {}, 1, 4, 1},
        SnookerCase{"BlackFirstOnARedCostsSeven", 4, 1, {0, 0}, {}, {{21}, {}}, OutcomeFoul, {0, 7}, {}, 1, 4, 1},
        SnookerCase{"InOff", 4, 1, {0, 0}, {}, {{3}, {3, 0}}, OutcomeFoulInOff, {0, 4}, {0}, 1, 4, 1},
        SnookerCase{"NothingHit", 4, 1, {0, 0}, {}, {{}, {}}, OutcomeFoul, {0, 4}, {}, 1, 4, 1},
        SnookerCase{
            "NominatedColourComesBack", 5, 8, {1, 0}, {3}, {{20}, {20}}, OutcomeContinue, {7, 0}, {20}, 0, 4, 1},
        SnookerCase{"SecondColourIsAFoul", 5, 8, {1, 0}, {3}, {{20, 21}, {}}, OutcomeFoul, {1, 7}, {}, 1, 4, 1},
        SnookerCase{
            "LastRedLeavesAnyColour", 4, 1, {0, 0}, AllRedsBut(15), {{15}, {15}}, OutcomeContinue, {1, 0}, {}, 0, 5, 8},
        SnookerCase{"ColourAfterLastRedIsSpottedAndYellowIsOn",
                    5,
                    8,
                    {1, 0},
                    AllRedsBut(0),
                    {{17}, {17}},
                    OutcomeContinue,
                    {4, 0},
                    {17},
                    0,
                    5,
                    16},
        SnookerCase{"FreeBallCountsAsARed", 4, -1, {0, 0}, {}, {{16}, {16}}, OutcomeContinue, {1, 0}, {16}, 0, 5, 8},
        SnookerCase{"BlackLevelIsRespotted",
                    5,
                    21,
                    {10, 17},
                    AllBut({21}),
                    {{21}, {21}},
                    OutcomeContinue,
                    {17, 17},
                    {21},
                    0,
                    5,
                    21},
        SnookerCase{
            "BlackDecidesTheFrame", 5, 21, {20, 17}, AllBut({21}), {{21}, {21}}, OutcomeWin, {27, 17}, {}, -1, 0, 0},
        SnookerCase{
            "FoulOnTheLastBlackLoses", 5, 21, {20, 17}, AllBut({21}), {{}, {}}, OutcomeLoss, {20, 24}, {}, -1, 0, 0},
        SnookerCase{"ScoreAbove240Wins", 4, 1, {240, 100}, {}, {{3}, {3}}, OutcomeWin, {241, 100}, {}, -1, 0, 0},
        SnookerCase{
            "EqualAbove240ShooterLoses", 4, 1, {240, 241}, {}, {{3}, {3}}, OutcomeLoss, {241, 241}, {}, -1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SnookerRules, BallValues) {
    const std::pair<uint32_t, uint32_t> values[] = {{0, 0}, {1, 1}, {15, 1}, {16, 2}, {19, 5}, {21, 7}, {22, 0}};
    for (const auto& [ball, value] : values)
        EXPECT_EQ(SnookerRules::BallValue(ball), value) << ball;
}

TEST(SnookerRules, FreeBallThatSnookersIsAFoulUnlessFewBallsRemain) {
    UseTable(2);
    const TableGeometry& table = Singleton<TableGeometry>::Instance();
    const double x = table.Centre.X, y = table.Centre.Y;
    struct Case {
        std::vector<uint32_t> onTable;  // besides the cue ball
        int8_t ballOn;
        uint32_t target;
        uint32_t freeBall;
        uint32_t hidden;
        ShotOutcome outcome;
    };
    const Case cases[] = {
        // Four balls on the table: the free ball hides the red that is on.
        {{1, 16, 21}, -1, 4, 16, 1, OutcomeFoul},
        // Pink and black alone: the free-ball snooker is not tested.
        {{20, 21}, -20, 5, 21, 20, OutcomePass},
    };
    for (const Case& c : cases) {
        SnookerRules rules;
        PlayerRecord players[2];
        rules.NewGame(players);
        players[0].Target = c.target;
        players[0].BallOn = c.ballOn;
        auto states = TableStates(22);
        for (uint32_t b = 1; b < 22; ++b)
            states[b].Pocketed = std::find(c.onTable.begin(), c.onTable.end(), b) == c.onTable.end();
        states[0].Position = states[0].DisplayPosition = Point2D{x, y};
        states[c.freeBall].Position = Point2D{x, y + 300.0};
        states[c.hidden].Position = Point2D{x, y + 600.0};
        for (uint32_t b : c.onTable)
            if (b != c.freeBall && b != c.hidden)
                states[b].Position = Point2D{x + 400.0, y - 600.0};
        const Shot shot{{c.freeBall}, {}, 1, 0};
        const ShotReport report = shot.Report(states);
        ShotContext context{report, players[0], players[1], PlacementAsItLies, states, true};
        rules.EvaluateShot(context);
        EXPECT_EQ(context.Outcome, c.outcome) << c.onTable.size();
    }
}

TEST(SnookerRules, SnookeredTestSeesThroughGapsAndAroundBalls) {
    UseTable(2);
    const TableGeometry& table = Singleton<TableGeometry>::Instance();
    const double x = table.Centre.X, y = table.Centre.Y;
    auto states = TableStates(22);
    for (uint32_t b = 1; b < 22; ++b)
        states[b].Pocketed = 1;
    states[1].Pocketed = 0;
    states[1].Position = Point2D{x, y + 600.0};
    states[21].Pocketed = 0;
    const Point2D cue{x, y};
    // The black straight between the cue ball and the red: hidden.
    states[21].Position = Point2D{x, y + 300.0};
    EXPECT_TRUE(SnookerRules::IsSnookered(cue, {1}, states, 0));
    // Moved aside by three ball diameters: the red can be hit.
    states[21].Position = Point2D{x + 6.0 * table.BallRadius, y + 300.0};
    EXPECT_FALSE(SnookerRules::IsSnookered(cue, {1}, states, 0));
    // Behind the cue ball it hides nothing.
    states[21].Position = Point2D{x, y - 300.0};
    EXPECT_FALSE(SnookerRules::IsSnookered(cue, {1}, states, 0));
    // Only the named obstruction counts when one is named.
    states[21].Position = Point2D{x, y + 300.0};
    EXPECT_FALSE(SnookerRules::IsSnookered(cue, {1}, states, 16));
    // No ball on the table that is on: snookered by definition.
    states[1].Pocketed = 1;
    EXPECT_TRUE(SnookerRules::IsSnookered(cue, {1}, states, 0));
}

TEST(SnookerRules, FoulThatSnookersGivesAFreeBall) {
    UseTable(2);
    const TableGeometry& table = Singleton<TableGeometry>::Instance();
    const double x = table.Centre.X, y = table.Centre.Y;
    SnookerRules rules;
    PlayerRecord players[2];
    rules.NewGame(players);
    auto states = TableStates(22);
    for (uint32_t b = 2; b <= 15; ++b)
        states[b].Pocketed = 1;
    states[0].DisplayPosition = Point2D{x, y};
    states[1].Position = Point2D{x, y + 600.0};
    states[21].Position = Point2D{x, y + 300.0};
    players[0].Target = 4;
    players[0].BallOn = 1;
    TurnPlayers turn{players[0], players[1], PlacementAsItLies, states};
    rules.AfterShot(OutcomeFoul, turn);
    EXPECT_EQ(players[0].BallOn, -1);
    players[0].BallOn = 1;
    rules.AfterShot(OutcomePass, turn);
    EXPECT_EQ(players[0].BallOn, 1);
}

TEST(SnookerRules, TimeUpPenaltyGoesToTheOpponentEvenBeforeTheOpening) {
    UseTable(2);
    SnookerRules rules;
    PlayerRecord players[2];
    rules.NewGame(players);
    auto states = TableStates(22);
    // Before the opening the turn stays with the player who ran out of time; his opponent scores.
    TurnPlayers early{players[0], players[1], PlacementInD, states};
    EXPECT_EQ(rules.OnTimeUp(early), PlacementInD);
    EXPECT_EQ(players[0].Points, 0);
    EXPECT_EQ(players[1].Points, 7);
    EXPECT_EQ(players[0].Target, 4u);
    EXPECT_EQ(players[0].BallOn, 1);
    EXPECT_EQ(players[1].Target, 0u);
    // After the opening the turn passes first, and the player now on turn scores.
    ASSERT_TRUE(rules.LoadState({1}));
    TurnPlayers later{players[1], players[0], PlacementAsItLies, states};
    rules.OnTimeUp(later);
    EXPECT_EQ(players[1].Points, 14);
    EXPECT_EQ(rules.CheckScoreLimit(later), OutcomeNone);
    players[1].Points = 241;
    EXPECT_EQ(rules.CheckScoreLimit(later), OutcomeWin);
}

// A colour touching the ball on at one side hides that side's edge only: the ball on is still
// snookered, since a player must be able to hit either edge. Tried on both sides, in every use of
// the test (after a foul, in the D after an in-off, at time-up, and for a free ball).
TEST(SnookerRules, OneHiddenEdgeSnookers) {
    UseTable(2);
    const TableGeometry& table = Singleton<TableGeometry>::Instance();
    const double x = table.Centre.X, y = table.Centre.Y, d = 2.0 * table.BallRadius;
    for (const double side : {-1.0, 1.0}) {
        SCOPED_TRACE(side < 0.0 ? "left edge hidden" : "right edge hidden");
        // Cue ball, red 1 and black: the black touches the red's side as seen from the cue ball.
        auto states = TableStates(22);
        for (uint32_t b = 2; b <= 20; ++b)
            states[b].Pocketed = 1;
        states[0].Position = states[0].DisplayPosition = Point2D{x, y - 600.0};
        states[1].Position = Point2D{x, y};
        states[21].Position = Point2D{x + side * d, y};
        EXPECT_TRUE(SnookerRules::IsSnookered(states[0].Position, {1}, states, 0));

        SnookerRules rules;
        PlayerRecord players[2];
        rules.NewGame(players);
        ASSERT_TRUE(rules.LoadState({1}));
        TurnPlayers turn{players[0], players[1], PlacementAsItLies, states};
        for (const ShotOutcome outcome : {OutcomeFoul, OutcomeFoulInOff}) {
            players[0].Target = 4;
            players[0].BallOn = 1;
            rules.AfterShot(outcome, turn);
            EXPECT_EQ(players[0].BallOn, -1) << "outcome " << outcome;
        }
        for (const CueBallPlacement placement : {PlacementAsItLies, PlacementInD}) {
            // Cue, pink and black on the table: the pink is on and the black touches its side.
            auto colours = states;
            colours[1].Pocketed = 1;
            colours[20].Pocketed = 0;
            colours[20].Position = states[1].Position;
            TurnPlayers timeUp{players[0], players[1], placement, colours};
            rules.OnTimeUp(timeUp);
            EXPECT_EQ(players[0].BallOn, -20) << "placement " << placement;
        }

        // A free ball (yellow) touching the red's side leaves the opponent snookered: a foul.
        auto freeBall = states;
        freeBall[16].Pocketed = 0;
        freeBall[16].Position = Point2D{x - side * d, y};
        freeBall[21].Position = Point2D{x + 600.0, y + 600.0};
        PlayerRecord free[2];
        rules.NewGame(free);
        free[0].Target = 4;
        free[0].BallOn = -1;
        const Shot shot{{16}, {}, 1, 0};
        const ShotReport report = shot.Report(freeBall);
        ShotContext context{report, free[0], free[1], PlacementAsItLies, freeBall, true};
        rules.EvaluateShot(context);
        EXPECT_EQ(context.Outcome, OutcomeFoul);
    }
}
