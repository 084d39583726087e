/*
 * Round-trips turn results through WriteTurnResult and ReadTurnResult, and checks how the reader
 * lays them over a state the receiver already holds. Shooter builds what a sending side writes,
 * and Receiver builds the local view whose names and remote flags reading must keep, and which a
 * failed read must leave untouched. The tests cover player order for an opponent and a spectator,
 * 16 bytes per ball on the table, truncation, and out-of-range values.
 */
#include "game3d/play/TurnResult.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Positions grow with the ball index and X carries a fraction, so a misplaced or rounded value
// shows. Ball 3 is indexed, so callers pass at least four balls.
TurnResultState Shooter(size_t balls) {
    TurnResultState state;
    state.Balls.resize(balls);
    for (size_t b = 0; b < balls; ++b)
        state.Balls[b].Position = Point2D{10.0 * b + 0.25, -5.0 * b};
    state.Balls[3].Pocketed = 1;
    state.Players[0] = PlayerRecord{"A", 2, -1, false, {3, 5}, 7};
    state.Players[1] = PlayerRecord{"B", 3, 9, true, {}, 200};
    state.CurrentPlayer = 1;
    state.Placement = PlacementHeadArea;
    state.Outcome = OutcomeFoul;
    state.FirstPlayer = 1;
    state.RulesState = {4, 5, 6};
    return state;
}

// The receiving side's own view before the result arrives: its names and remote flags.
TurnResultState Receiver(size_t balls, uint32_t firstPlayer) {
    TurnResultState state;
    state.Balls.resize(balls);
    // The non-zero velocity shows whether a read clears it (first test) or leaves it alone
    // (truncation test).
    state.Balls[0].Velocity = Point2D{1.0, 1.0};
    state.Players[0].Name = "me";
    state.Players[1].Name = "them";
    state.Players[1].Remote = true;
    state.FirstPlayer = firstPlayer;
    return state;
}

// Only the fields expected to cross the wire are compared; Name and Remote stay local.
void ExpectWireFields(const PlayerRecord& got, const PlayerRecord& want) {
    EXPECT_EQ(got.Target, want.Target);
    EXPECT_EQ(got.BallOn, want.BallOn);
    EXPECT_EQ(got.Points, want.Points);
    EXPECT_EQ(got.Pocketed, want.Pocketed);
}

}  // namespace

TEST(TurnResult, TheOpponentsResultArrivesFromThisSidesView) {
    const TurnResultState sent = Shooter(16);
    Bytes payload;
    WriteTurnResult(sent, payload);
    // 6 bytes for A's record with its two pocketed balls, 4 for B's, three turn values, a
    // three-byte pocketed mask, 16 bytes for each of the 15 balls still on the table (ball 3 is
    // pocketed) and the three rules-state bytes.
    EXPECT_EQ(payload.size(), (4 + 2) + 4 + 3 + 3 + 15 * 16 + 3);

    // The test expects the sender's player 0 in slot 1 and CurrentPlayer 1 to arrive as 0.
    TurnResultState state = Receiver(16, 0);
    ASSERT_TRUE(ReadTurnResult(payload, state, false));
    ExpectWireFields(state.Players[1], sent.Players[0]);
    ExpectWireFields(state.Players[0], sent.Players[1]);
    EXPECT_EQ(state.Players[0].Name, "me");
    EXPECT_TRUE(state.Players[1].Remote);
    EXPECT_EQ(state.CurrentPlayer, 0u);
    EXPECT_EQ(state.Placement, static_cast<uint32_t>(PlacementHeadArea));
    EXPECT_EQ(state.Outcome, static_cast<uint32_t>(OutcomeFoul));
    EXPECT_EQ(state.RulesState, sent.RulesState);
    for (size_t b = 0; b < 16; ++b) {
        EXPECT_EQ(state.Balls[b].Pocketed, b == 3);
        if (b == 3)
            continue;
        EXPECT_EQ(state.Balls[b].Position.X, sent.Balls[b].Position.X);
        EXPECT_EQ(state.Balls[b].DisplayPosition.Y, sent.Balls[b].Position.Y);
    }
    // Velocity is not carried, so ball 0's local value of 1 is expected to be reset.
    EXPECT_EQ(state.Balls[0].Velocity.X, 0.0);
}

TEST(TurnResult, ASpectatorSeesBothPlayersResultsAlike) {
    // The watched player A's own result, and his opponent's, which counts the players the other way.
    const TurnResultState fromA = Shooter(10);
    // fromB is the same result as counted from the other side: records swapped and both indices
    // flipped by XOR with 1.
    TurnResultState fromB = fromA;
    std::swap(fromB.Players[0], fromB.Players[1]);
    fromB.CurrentPlayer ^= 1;
    fromB.FirstPlayer ^= 1;
    Bytes payloadA, payloadB;
    WriteTurnResult(fromA, payloadA);
    WriteTurnResult(fromB, payloadB);

    TurnResultState viewA = Receiver(10, 1), viewB = Receiver(10, 1);
    ASSERT_TRUE(ReadTurnResult(payloadA, viewA, true));
    ASSERT_TRUE(ReadTurnResult(payloadB, viewB, true));
    for (int p = 0; p < 2; ++p) {
        ExpectWireFields(viewA.Players[p], fromA.Players[p]);
        ExpectWireFields(viewB.Players[p], fromA.Players[p]);
    }
    EXPECT_EQ(viewA.CurrentPlayer, fromA.CurrentPlayer);
    EXPECT_EQ(viewB.CurrentPlayer, fromA.CurrentPlayer);
    // Each name keeps its place and so stays with its own player's score, whoever sent the result.
    for (const TurnResultState* view : {&viewA, &viewB}) {
        EXPECT_EQ(view->Players[0].Name, "me");
        EXPECT_EQ(view->Players[1].Name, "them");
        EXPECT_FALSE(view->Players[0].Remote);
        EXPECT_TRUE(view->Players[1].Remote);
    }
}

TEST(TurnResult, SnookerPositionsTakeSixteenBytesPerBallOnTheTable) {
    TurnResultState state = Shooter(22);
    state.Balls[3].Pocketed = 0;
    state.RulesState.clear();
    Bytes all, sevenLeft;
    WriteTurnResult(state, all);
    for (size_t b = 1; b <= 15; ++b)
        state.Balls[b].Pocketed = 1;
    WriteTurnResult(state, sevenLeft);
    // Pocketing balls 1 to 15 drops exactly their 15 × 16 position bytes.
    EXPECT_EQ(all.size() - sevenLeft.size(), 15u * 16u);
    EXPECT_EQ(all.size(), (4 + 2) + 4 + 3 + 3 + 22u * 16u);
}

TEST(TurnResult, EveryTruncatedPrefixIsRejectedAndChangesNothing) {
    TurnResultState sent = Shooter(16);
    // With no rules-state bytes, the payload ends in fixed-size fields, so every shorter prefix,
    // down to empty, must fail.
    sent.RulesState.clear();
    Bytes payload;
    WriteTurnResult(sent, payload);
    for (size_t size = 0; size < payload.size(); ++size) {
        TurnResultState state = Receiver(16, 0);
        EXPECT_FALSE(ReadTurnResult(Bytes(payload.begin(), payload.begin() + size), state, false)) << size;
        EXPECT_EQ(state.Players[0].Name, "me");
        EXPECT_EQ(state.Balls[0].Velocity.X, 1.0);
        EXPECT_TRUE(state.Players[0].Pocketed.empty());
    }
}

TEST(TurnResult, ValuesOutOfRangeAreRejected) {
    Bytes payload;
    WriteTurnResult(Shooter(16), payload);
    // Bytes 0–9 hold the two player records, 10–12 the turn values, and 13–15 the pocketed mask.
    const size_t turnValues = (4 + 2) + 4;
    const size_t mask = turnValues + 3;
    const std::vector<std::pair<size_t, uint8_t>> corruptions{
        {turnValues, 2},  // player on turn
        {turnValues + 1, 5},  // table state
        {turnValues + 2, 0},  // outcome
        {turnValues + 2, 11},
        {mask + 2, 0x01},  // pocketed bit of ball 16 in a set of 16
        {1, 16},  // player A's ball on, in a set of 16
        {1, 0xF0},  // the same, negative
        {4, 16},  // player A's first pocketed ball
    };
    for (const auto& [at, value] : corruptions) {
        Bytes corrupted = payload;
        corrupted[at] = value;
        TurnResultState state = Receiver(16, 0);
        EXPECT_FALSE(ReadTurnResult(corrupted, state, false)) << at << " " << int(value);
    }
}
