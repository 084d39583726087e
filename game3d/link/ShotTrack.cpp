/*
 * Packs a simulated shot's keyframes into bytes and reads them back on top of the receiver's
 * current balls. The writer sends the first keyframe's cue ball alone. For each later keyframe it
 * sends only the balls ChangedBalls finds changed since the one before. The reader starts each
 * record from a copy of the previous keyframe, or of base for the first, so balls a record leaves
 * out keep their last state. Each record is a float time, three ball masks, then each listed
 * ball's floats in ball order.
 */
#include "game3d/link/ShotTrack.h"

#include "common/ByteOrder.h"

#include <cmath>

namespace {

constexpr size_t MaskBytesDropped = 1;
// Ball indices at or above this are neither listed by the writer nor read back, which keeps every
// mask shift inside 32 bits.
constexpr size_t MaxBalls = 24;

// Narrows to float, so values travel with float precision and the reader widens them back.
void WriteFloat(double value, std::vector<uint8_t>& out) {
    WriteBytes(static_cast<float>(value), out, 0);
}

// An empty list writes nothing, not even the time, so that keyframe has no record. Floats are
// buffered because the masks before them are complete only after every listed ball is visited.
// Example: balls 0 and 3 listed, 0 moving, 3 pocketed gives present 0b1001, moving 0b0001,
// pocketed 0b1000. Only ball 0 gets floats: position, velocity, then each spin value.
void WriteKeyframe(const ShotKeyframe& keyframe, const std::vector<size_t>& listed, std::vector<uint8_t>& out) {
    if (listed.empty())
        return;
    uint32_t present = 0, moving = 0, pocketed = 0;
    std::vector<uint8_t> floats;
    for (size_t b : listed) {
        const BallState& ball = keyframe.Balls[b];
        present |= 1u << b;
        moving |= (ball.Moving ? 1u : 0u) << b;
        pocketed |= (ball.Pocketed ? 1u : 0u) << b;
        if (ball.Pocketed)
            continue;
        WriteFloat(ball.Position.X, floats);
        WriteFloat(ball.Position.Y, floats);
        if (!ball.Moving)
            continue;
        WriteFloat(ball.Velocity.X, floats);
        WriteFloat(ball.Velocity.Y, floats);
        for (double spin : ball.Spin)
            WriteFloat(spin, floats);
    }
    WriteFloat(keyframe.Time, out);
    WriteBytes(present, out, MaskBytesDropped);
    WriteBytes(moving, out, MaskBytesDropped);
    WriteBytes(pocketed, out, MaskBytesDropped);
    out.insert(out.end(), floats.begin(), floats.end());
}

// Balls that changed between two keyframes: not pocketed in both and not at rest in both.
std::vector<size_t> ChangedBalls(const ShotKeyframe& before, const ShotKeyframe& now) {
    std::vector<size_t> listed;
    for (size_t b = 0; b < now.Balls.size() && b < MaxBalls; ++b) {
        // A ball missing from the earlier keyframe is always listed. A ball that was moving and
        // has now stopped is listed too, which carries its rest position.
        const bool prior = b < before.Balls.size();
        const bool stillPocketed = now.Balls[b].Pocketed && prior && before.Balls[b].Pocketed;
        const bool stillAtRest = !now.Balls[b].Moving && prior && !before.Balls[b].Moving;
        if (!stillPocketed && !stillAtRest)
            listed.push_back(b);
    }
    return listed;
}

// A NaN or infinity fails the whole track instead of being stored.
bool ReadFloat(double& value, const std::vector<uint8_t>& payload, size_t& position) {
    float read = 0.0f;
    if (!ReadBytes(read, payload, position, 0) || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// Velocity and spin are zeroed first, so a ball at rest or pocketed in this record drops the
// motion copied from the previous keyframe; a pocketed ball keeps its copied position. The float
// order mirrors WriteKeyframe.
bool ReadBall(BallState& ball, bool moving, bool pocketed, const std::vector<uint8_t>& payload, size_t& position) {
    ball.Moving = moving;
    ball.Pocketed = pocketed;
    ball.Velocity = Point2D{};
    for (double& spin : ball.Spin)
        spin = 0.0;
    if (pocketed)
        return true;
    if (!ReadFloat(ball.Position.X, payload, position) || !ReadFloat(ball.Position.Y, payload, position))
        return false;
    ball.DisplayPosition = ball.Position;
    if (!moving)
        return true;
    if (!ReadFloat(ball.Velocity.X, payload, position) || !ReadFloat(ball.Velocity.Y, payload, position))
        return false;
    for (double& spin : ball.Spin)
        if (!ReadFloat(spin, payload, position))
            return false;
    return true;
}

// One record into `keyframe`; `stillMoving` tells whether a listed ball moves at its end.
bool ReadKeyframe(ShotKeyframe& keyframe, const std::vector<uint8_t>& payload, size_t& position, bool& stillMoving) {
    uint32_t present = 0, moving = 0, pocketed = 0;
    if (!ReadFloat(keyframe.Time, payload, position) || !ReadBytes(present, payload, position, MaskBytesDropped) ||
        !ReadBytes(moving, payload, position, MaskBytesDropped) ||
        !ReadBytes(pocketed, payload, position, MaskBytesDropped))
        return false;
    const size_t count = keyframe.Balls.size();
    // Example: with 16 balls, any present bit at 16 or above fails the record, as does an empty
    // mask.
    if (present == 0 || (count < MaxBalls && (present >> count) != 0))
        return false;
    // Only the last record's value survives the read loop and decides whether the track ended with
    // a listed ball moving.
    stillMoving = (present & moving) != 0;
    for (size_t b = 0; b < count && b < MaxBalls; ++b)
        if ((present >> b & 1u) &&
            !ReadBall(keyframe.Balls[b], moving >> b & 1u, pocketed >> b & 1u, payload, position))
            return false;
    return true;
}

}  // namespace

void WriteShotTrack(const std::vector<ShotKeyframe>& keyframes, std::vector<uint8_t>& out) {
    out.clear();
    if (keyframes.empty())
        return;
    // The first keyframe carries the cue ball alone; the receiver has the others already.
    WriteKeyframe(keyframes[0], {0}, out);
    for (size_t k = 1; k < keyframes.size(); ++k)
        WriteKeyframe(keyframes[k], ChangedBalls(keyframes[k - 1], keyframes[k]), out);
}

bool ReadShotTrack(const std::vector<uint8_t>& payload, std::vector<ShotKeyframe>& out, const ShotKeyframe& base) {
    out.clear();
    size_t position = 0;
    // An empty payload starts out as still moving, so it is rejected.
    bool stillMoving = payload.empty();
    while (position < payload.size()) {
        out.push_back(out.empty() ? base : out.back());
        if (!ReadKeyframe(out.back(), payload, position, stillMoving)) {
            out.clear();
            return false;
        }
    }
    if (stillMoving)
        out.clear();
    return !stillMoving;
}
