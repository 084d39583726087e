/*
 * Tests the nine-ball rules by feeding hand-written shot reports to Ball9Rules::EvaluateShot on a
 * ten-ball table and checking the outcome, the respotted balls and the players' ball on. Each test
 * starts the game with NewGame, and LoadState({1}) marks it as opened, so a shot is judged as an
 * ordinary one rather than the opening. The parametrised cases cover single shots; the named tests
 * cover the push-out after the opening and the foul counts online, in practice and against the
 * computer.
 */
#include "RulesFixture.h"
#include "game3d/rules/Ball9Rules.h"

#include <gtest/gtest.h>

namespace {

// ballOn -1 stands for a push-out and respot lists the balls expected back on the table.
struct NineCase {
    const char* name;
    bool opened;
    int8_t ballOn;
    Shot shot;
    ShotOutcome outcome;
    std::vector<uint32_t> respot;
};

void PrintTo(const NineCase& c, std::ostream* os) { *os << c.name; }

class Ball9RulesTest : public ::testing::TestWithParam<NineCase> {
protected:
    void SetUp() override { UseTable(3); }
};

// Plays one evaluated shot and returns its outcome.
ShotOutcome Play(Ball9Rules& rules, PlayerRecord& shooter, PlayerRecord& other, const Shot& shot, bool online,
                 uint32_t shooterIndex = 0, bool perPlayer = false) {
    auto states = TableStates(10);
    ApplyPots(states, shot);
    const ShotReport report = shot.Report(states);
    // perPlayer and shooterIndex let the last test keep a separate foul count per side.
    ShotContext context{report, shooter, other, PlacementAsItLies, states, online, perPlayer, shooterIndex};
    rules.EvaluateShot(context);
    return context.Outcome;
}

// Hits ball 1 and pots ball 2 on an unopened rack: a legal opening.
const Shot kLegalOpening{{1}, {2}};
// First contact on ball 3 with one cue cushion and nothing potted, a foul in every test that uses
// it.
const Shot kFoul{{3}, {}, 1, 0};

}  // namespace

TEST_P(Ball9RulesTest, Outcome) {
    const NineCase& c = GetParam();
    Ball9Rules rules;
    PlayerRecord players[2];
    rules.NewGame(players);
    if (c.opened) {
        ASSERT_TRUE(rules.LoadState({1}));
    }
    players[0].BallOn = players[1].BallOn = c.ballOn;
    auto states = TableStates(10);
    ApplyPots(states, c.shot);
    const ShotReport report = c.shot.Report(states);
    ShotContext context{report, players[0], players[1], PlacementAsItLies, states, true};
    rules.EvaluateShot(context);
    EXPECT_EQ(context.Outcome, c.outcome);
    EXPECT_EQ(context.Respot, c.respot);
}

// After a foul or push-out the nine comes back, while a scratch respots only the cue ball (0).
INSTANTIATE_TEST_SUITE_P(
    Cases, Ball9RulesTest,
    ::testing::Values(NineCase{"LegalPot", true, 1, {{1}, {4}}, OutcomeContinue, {}},
                      NineCase{"LegalSafety", true, 1, {{1}, {}, 1, 0}, OutcomePass, {}},
                      NineCase{"WrongBallFirst", true, 1, {{2}, {4}}, OutcomeFoulBallInHand, {}},
                      NineCase{"NoCushionAfterContact", true, 1, {{1}, {}, 0, 0}, OutcomeFoulBallInHand, {}},
                      NineCase{"Scratch", true, 1, {{1}, {0}, 1, 0}, OutcomeFoulBallInHand, {0}},
                      NineCase{"NineOnACombination", true, 1, {{1}, {9}}, OutcomeWin, {}},
                      NineCase{"NineOnAFoulComesBack", true, 1, {{4}, {9}}, OutcomeFoulBallInHand, {9}},
                      NineCase{"PushOutPottingNineWithoutLowestFirst", true, -1, {{5}, {9}}, OutcomePass, {9}},
                      NineCase{"PushOutFoulsOnlyByScratch", true, -1, {{5}, {}, 0, 0}, OutcomePass, {}},
                      NineCase{"PushOutScratch", true, -1, {{5}, {0}}, OutcomeFoulBallInHand, {0}},
                      NineCase{
                          "OpeningWithThreeCushionsIsAFoul", false, 1, {{1}, {}, 0, 3}, OutcomeFoulBallInHand, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ball9Rules, LegalOpeningAllowsAPushOut) {
    UseTable(3);
    Ball9Rules rules;
    PlayerRecord players[2];
    EXPECT_EQ(rules.NewGame(players), PlacementHeadArea);
    EXPECT_EQ(Play(rules, players[0], players[1], kLegalOpening, true), OutcomeContinue);
    // After a legal opening, both ball-on values become -1 to mark the push-out.
    EXPECT_EQ(players[0].BallOn, -1);
    EXPECT_EQ(players[1].BallOn, -1);
    EXPECT_TRUE(rules.HasOpened());
    // A foul after the push-out sets the ball on positive again.
    EXPECT_EQ(Play(rules, players[0], players[1], Shot{{1}, {0}}, true), OutcomeFoulBallInHand);
    EXPECT_EQ(players[0].BallOn, 1);
}

TEST(Ball9Rules, ThreeFoulsOnlineFivePractice) {
    UseTable(3);
    for (const bool online : {true, false}) {
        Ball9Rules rules;
        PlayerRecord players[2];
        rules.NewGame(players);
        rules.LoadState({1});
        // The loop plays limit − 1 fouls that give ball in hand, then the deciding one: the third
        // online, the fifth in practice.
        const int limit = online ? 3 : 5;
        for (int i = 1; i < limit; ++i)
            EXPECT_EQ(Play(rules, players[0], players[1], kFoul, online), OutcomeFoulBallInHand);
        EXPECT_EQ(Play(rules, players[0], players[1], kFoul, online), OutcomeLossByFouls);
    }
}

TEST(Ball9Rules, LegalShotResetsTheFoulCount) {
    UseTable(3);
    Ball9Rules rules;
    PlayerRecord players[2];
    rules.NewGame(players);
    rules.LoadState({1});
    Play(rules, players[0], players[1], kFoul, true);
    Play(rules, players[0], players[1], kFoul, true);
    // A legal safety resets the count, so the next foul counts as the first again rather than the
    // third.
    EXPECT_EQ(Play(rules, players[0], players[1], Shot{{1}, {}, 1, 0}, true), OutcomePass);
    EXPECT_EQ(Play(rules, players[0], players[1], kFoul, true), OutcomeFoulBallInHand);
}

TEST(Ball9Rules, AgainstTheComputerEachSideCountsItsOwnFouls) {
    UseTable(3);
    Ball9Rules rules;
    PlayerRecord players[2];
    rules.NewGame(players);
    rules.LoadState({1});
    // Human, computer, human, computer: nobody has three fouls in a row of his own.
    for (int i = 0; i < 2; ++i) {
        // Four alternating fouls leave each side at two, and the human's next foul is his third.
        EXPECT_EQ(Play(rules, players[0], players[1], kFoul, true, 0, true), OutcomeFoulBallInHand);
        EXPECT_EQ(Play(rules, players[1], players[0], kFoul, true, 1, true), OutcomeFoulBallInHand);
    }
    EXPECT_EQ(Play(rules, players[0], players[1], kFoul, true, 0, true), OutcomeLossByFouls);
}
