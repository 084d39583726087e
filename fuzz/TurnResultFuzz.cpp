// Turn results (link code 134) as the opponent's or a watched game's module sends them.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "game3d/play/TurnResult.h"

#include <cstdlib>

namespace {

// The ball counts an input can choose from; the first input byte modulo 3 picks one.
constexpr size_t BallSets[] = {16, 10, 22};

// Gives the receiving side a ball count and a named local and remote player, so the name check
// after a read can tell whether the payload changed them.
TurnResultState Receiver(size_t balls, uint32_t firstPlayer) {
    TurnResultState state;
    state.Balls.resize(balls);
    state.Players[0].Name = "me";
    state.Players[1].Name = "them";
    state.Players[1].Remote = true;
    state.FirstPlayer = firstPlayer;
    return state;
}

void CheckInBallSet(const PlayerRecord& record, size_t balls) {
    // BallOn can be negative (a seed uses -1), so its magnitude is what must lie below the ball
    // count.
    FUZZ_CHECK(static_cast<size_t>(std::abs(static_cast<int>(record.BallOn))) < balls);
    for (uint32_t ball : record.Pocketed)
        FUZZ_CHECK(ball < balls);
}

}  // namespace

// Input: one byte choosing the ball set, the watching flag and the first player, then the payload.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // Example: a first byte of 13 gives 13 % 3 = 1, so 10 balls; 13 & 4 is set, so watching is
    // true; (13 >> 3) & 1 = 1, so player 1 goes first.
    const size_t balls = BallSets[data[0] % 3];
    const bool watching = data[0] & 4;
    TurnResultState state = Receiver(balls, (data[0] >> 3) & 1);
    const std::vector<uint8_t> payload(data + 1, data + size);
    if (!ReadTurnResult(payload, state, watching))
        return 0;
    // These checks only run once the payload has been accepted; a refused payload ends the run
    // early.
    FUZZ_CHECK(state.Balls.size() == balls);
    FUZZ_CHECK(state.CurrentPlayer <= 1);
    FUZZ_CHECK(state.Players[0].Name == "me" && state.Players[1].Name == "them");
    for (const PlayerRecord& record : state.Players)
        CheckInBallSet(record, balls);
    return 0;
}

void WriteFuzzSeeds(FuzzSeeds& seeds) {
    for (size_t set = 0; set < 3; ++set) {
        const size_t balls = BallSets[set];
        TurnResultState state;
        state.Balls.resize(balls);
        for (size_t b = 0; b < balls; ++b)
            state.Balls[b].Position = Point2D{100.0 + 57.0 * b, 900.0 - 31.0 * b};
        // Index 3 exists in every set, because the smallest set has 10 balls.
        state.Balls[3].Pocketed = 1;
        state.Players[0] = PlayerRecord{"A", 2, 1, false, {3}, 7};
        state.Players[1] = PlayerRecord{"B", 3, -1, true, {}, 12};
        state.CurrentPlayer = 1;
        state.Placement = PlacementHeadArea;
        state.Outcome = OutcomeFoul;
        state.FirstPlayer = 1;
        state.RulesState = {1, 0, 2};
        for (const uint8_t mode : {0, 4, 12}) {
            // Mode 4 sets the watching bit, mode 8 the first-player bit and mode 12 both; the
            // serialized state follows this byte.
            std::vector<uint8_t> seed{static_cast<uint8_t>(set | mode)};
            WriteTurnResult(state, seed);
            seeds.emplace_back("balls" + std::to_string(balls) + "_mode" + std::to_string(mode), seed);
        }
    }
}
