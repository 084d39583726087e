/*
 * Serialises a turn's outcome for the peer and reads one back: two player records, the current
 * player, placement and outcome, a mask of pocketed balls carrying a first-player bit, the
 * positions of balls still on the table, then the rules' own state up to the end of the payload.
 * Reading works on a copy and commits it only when every part reads and passes its range checks.
 * It maps the sender's players onto this side's, swapping them for a player and, for a spectator,
 * when the two senders disagree on who went first.
 */
#include "game3d/play/TurnResult.h"

#include "common/ByteOrder.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr size_t OneByte = 3;
constexpr size_t MaskBytesDropped = 1;
constexpr uint32_t FirstPlayerBit = 1u << 23;
constexpr size_t MaxBalls = 23;
constexpr uint32_t LastPlacement = PlacementAnywhere;

bool ReadPosition(BallState& ball, const std::vector<uint8_t>& payload, size_t& position) {
    double x = 0.0, z = 0.0;
    if (!ReadBytes(x, payload, position, 0) || !ReadBytes(z, payload, position, 0) || !std::isfinite(x) ||
        !std::isfinite(z))
        return false;
    ball.Position = Point2D{x, z};
    // The display position follows, and velocity and spin are zeroed, so the ball rests where it
    // was sent.
    ball.DisplayPosition = ball.Position;
    ball.Velocity = Point2D{};
    for (double& spin : ball.Spin)
        spin = 0.0;
    return true;
}

bool ReadBalls(std::vector<BallState>& balls, uint32_t mask, const std::vector<uint8_t>& payload, size_t& position) {
    const size_t count = balls.size();
    // With fewer than 23 balls, a pocket bit at or above the ball count rejects the payload.
    // Example: 16 balls and bit 18 set leave (mask & 0x7FFFFF) >> 16 non-zero.
    if (count < MaxBalls && ((mask & (FirstPlayerBit - 1)) >> count) != 0)
        return false;
    // Positions are read in ball order, so the order of set bits must match the writer's loop;
    // balls past 23 keep their current state.
    for (size_t b = 0; b < count && b < MaxBalls; ++b) {
        balls[b].Pocketed = mask >> b & 1u;
        if (!balls[b].Pocketed && !ReadPosition(balls[b], payload, position))
            return false;
    }
    return true;
}

// The fields a turn result carries; each side's name and remote flag stay with its own record.
void SwapWireFields(PlayerRecord& a, PlayerRecord& b) {
    std::swap(a.Target, b.Target);
    std::swap(a.BallOn, b.BallOn);
    std::swap(a.Points, b.Points);
    std::swap(a.Pocketed, b.Pocketed);
}

// The ball on and the pocketed balls of a record name balls of this game's set.
bool InBallSet(const PlayerRecord& record, size_t ballCount) {
    // Example: with 16 balls BallOn -3 passes, while 16 or -16 fails.
    if (static_cast<size_t>(std::abs(static_cast<int>(record.BallOn))) >= ballCount)
        return false;
    for (uint32_t ball : record.Pocketed)
        if (ball >= ballCount)
            return false;
    return true;
}

bool ReadTurnValues(TurnResultState& state, const std::vector<uint8_t>& payload, size_t& position) {
    state.CurrentPlayer = state.Placement = state.Outcome = 0;
    return ReadBytes(state.CurrentPlayer, payload, position, OneByte) &&
           ReadBytes(state.Placement, payload, position, OneByte) &&
           ReadBytes(state.Outcome, payload, position, OneByte) && state.CurrentPlayer <= 1 &&
           state.Placement <= LastPlacement && state.Outcome >= OutcomeContinue && state.Outcome <= OutcomeLossByFouls;
}

}  // namespace

void WritePlayerRecord(const PlayerRecord& record, std::vector<uint8_t>& out) {
    WriteBytes(record.Target, out, OneByte);
    WriteBytes(record.BallOn, out, 0);
    WriteBytes(record.Points, out, 0);
    // Count and list use the same low 8 bits: a list of 300 writes count 44 and 44 entries, so the
    // reader stays in step.
    WriteBytes(static_cast<uint8_t>(record.Pocketed.size()), out, 0);
    const size_t listed = record.Pocketed.size() & 0xFF;
    for (size_t i = 0; i < listed; ++i)
        WriteBytes(static_cast<uint8_t>(record.Pocketed[i]), out, 0);
}

bool ReadPlayerRecord(PlayerRecord& record, const std::vector<uint8_t>& payload, size_t& position) {
    uint8_t count = 0;
    record.Target = 0;
    if (!ReadBytes(record.Target, payload, position, OneByte) || !ReadBytes(record.BallOn, payload, position, 0) ||
        !ReadBytes(record.Points, payload, position, 0) || !ReadBytes(count, payload, position, 0))
        return false;
    // Pocketed is cleared only after the fixed fields read; on a later failure the caller discards
    // the copy anyway.
    record.Pocketed.clear();
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t ball = 0;
        if (!ReadBytes(ball, payload, position, 0))
            return false;
        record.Pocketed.push_back(ball);
    }
    return true;
}

void WriteTurnResult(const TurnResultState& state, std::vector<uint8_t>& out) {
    WritePlayerRecord(state.Players[0], out);
    WritePlayerRecord(state.Players[1], out);
    WriteBytes(state.CurrentPlayer, out, OneByte);
    WriteBytes(state.Placement, out, OneByte);
    WriteBytes(state.Outcome, out, OneByte);
    // Only FirstPlayer equal to 1 sets the bit.
    uint32_t mask = state.FirstPlayer == 1 ? FirstPlayerBit : 0;
    std::vector<uint8_t> positions;
    // Positions are gathered apart because the mask precedes them on the wire but is complete only
    // after this loop.
    for (size_t b = 0; b < state.Balls.size() && b < MaxBalls; ++b) {
        const BallState& ball = state.Balls[b];
        mask |= (ball.Pocketed ? 1u : 0u) << b;
        if (ball.Pocketed)
            continue;
        WriteBytes(ball.Position.X, positions, 0);
        WriteBytes(ball.Position.Y, positions, 0);
    }
    WriteBytes(mask, out, MaskBytesDropped);
    out.insert(out.end(), positions.begin(), positions.end());
    // The rules state is appended as is; the reader takes everything after the positions, so
    // nothing may follow it.
    out.insert(out.end(), state.RulesState.begin(), state.RulesState.end());
}

bool ReadTurnResult(const std::vector<uint8_t>& payload, TurnResultState& state, bool watching) {
    // Reading into a copy leaves `state` untouched on any failure.
    TurnResultState read = state;
    size_t position = 0;
    // The sender's player A is this side's player B, unless both are watched from outside.
    PlayerRecord& first = watching ? read.Players[0] : read.Players[1];
    PlayerRecord& second = watching ? read.Players[1] : read.Players[0];
    if (!ReadPlayerRecord(first, payload, position) || !ReadPlayerRecord(second, payload, position) ||
        !InBallSet(first, read.Balls.size()) || !InBallSet(second, read.Balls.size()) ||
        !ReadTurnValues(read, payload, position))
        return false;
    // The sender's own index becomes this side's other one: a sender writing 0 means player B
    // here.
    if (!watching)
        read.CurrentPlayer ^= 1;
    uint32_t mask = 0;
    if (!ReadBytes(mask, payload, position, MaskBytesDropped))
        return false;
    // A spectator gets the results of both players: the opponent's counts the players the other way.
    if (watching && read.FirstPlayer != ((mask & FirstPlayerBit) ? 1u : 0u)) {
        // Only the fields a turn result carries swap; names and remote flags stay with their
        // records.
        SwapWireFields(read.Players[0], read.Players[1]);
        read.CurrentPlayer ^= 1;
    }
    if (!ReadBalls(read.Balls, mask, payload, position))
        return false;
    // The rest of the payload, possibly empty, is the rules state.
    read.RulesState.assign(payload.begin() + static_cast<std::ptrdiff_t>(position), payload.end());
    state = std::move(read);
    return true;
}
