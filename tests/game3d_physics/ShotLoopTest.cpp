/*
 * Drives the shot loop both ways it is used: whole shots through SimulateShot, and single
 * Physics::Simulate steps from one keyframe into the next. The fixed pool and snooker breaks are
 * hashed field by field and compared with stored hashes and keyframe counts. The other tests check
 * that steps stop allocating once buffers are reserved, that a touch at time zero replaces the
 * start keyframe, that shots that cannot be stepped end with the ball stopped in place, and that
 * empty input is refused. Physics, TableGeometry and SoundRecorder are reached through Instance(),
 * so their state is shared between the tests.
 */
#include "game3d/physics/PlaneMath.h"
#include "game3d/physics/SimulateShot.h"
#include "game3d/sound/SoundRecorder.h"
#include "tests/support/physics/AllocationCounter.h"
#include "tests/support/physics/ShotFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace fixtures;
using namespace plane;

namespace {

// FNV-1a over every field of every keyframe, so that any change in the physics' results shows.
class KeyframeHash {
public:
    template <class T>
    void Add(const T& value) {
        // Copying into a byte array hashes the object's bytes, so doubles and floats count by
        // their bit pattern: 0.0 and -0.0, or two NaNs with different bits, give different hashes.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        // Each byte is XORed in and the result multiplied by the 64-bit FNV prime, wrapping modulo
        // 2^64.
        for (unsigned char byte : bytes)
            m_hash = (m_hash ^ byte) * 1099511628211ull;
    }
    // Fields go in a fixed order, the time first and then each ball in turn; reordering or adding
    // a field changes every expected hash in the break test.
    void Add(const ShotKeyframe& keyframe) {
        Add(keyframe.Time);
        for (const BallState& b : keyframe.Balls) {
            for (const double value : {b.Position.X, b.Position.Y, b.Velocity.X, b.Velocity.Y, b.Spin[0], b.Spin[1],
                                       b.Spin[2], b.DisplayPosition.X, b.DisplayPosition.Y})
                Add(value);
            for (const Quaternion& q : {b.Orientation, b.DisplayOrientation})
                for (const float value : {q.x, q.y, q.z, q.w})
                    Add(value);
            Add(b.Pocketed);
            Add(b.Moving);
        }
    }
    uint64_t Value() const { return m_hash; }

private:
    // The 64-bit FNV offset basis; an empty keyframe list hashes to exactly this value.
    uint64_t m_hash = 14695981039346656037ull;
};

// All keyframes feed one running hash, so their order counts as well as their contents.
uint64_t HashOf(const std::vector<ShotKeyframe>& keyframes) {
    KeyframeHash hash;
    for (const ShotKeyframe& keyframe : keyframes)
        hash.Add(keyframe);
    return hash.Value();
}

}  // namespace

TEST(ShotLoopTest, FixedBreaksGiveTheSameKeyframesBitForBit) {
    struct Case {
        ShotKeyframe (*start)();
        uint64_t hash;
        size_t keyframes;
    } cases[] = {{PoolBreak, 0xc014dc8b825cabf5ull, 68}, {SnookerBreak, 0x2bdb2d5d3e4d2c4dull, 74}};
    for (const Case& c : cases) {
        // SimulateShot starts from this single keyframe and appends the rest.
        std::vector<ShotKeyframe> keyframes{c.start()};
        ShotReport report;
        ASSERT_TRUE(SimulateShot(Physics::Instance(), keyframes, report));
        EXPECT_EQ(keyframes.size(), c.keyframes);
        EXPECT_EQ(HashOf(keyframes), c.hash) << std::hex << HashOf(keyframes);
    }
}

TEST(ShotLoopTest, StepsAllocateNothingOnceTheirBuffersAreReserved) {
    Physics& physics = Physics::Instance();
    ShotReport report;
    // Round 0 lets the physics grow whatever buffers it keeps between calls; only round 1 is
    // checked.
    for (int round = 0; round < 2; ++round) {
        std::vector<ShotKeyframe> keyframes{PoolBreak()};
        report.Reset();
        SoundRecorder::Instance().Clear();
        size_t allocations = 0;
        for (size_t step = 0; step < 1000; ++step) {
            // Each step gets its own sound frame to record into, one per keyframe after the first,
            // as SimulateShot does.
            SoundRecorder::Instance().BeginFrame();
            keyframes.emplace_back();
            // The reserve happens outside the counted window, so the test's own allocation for the
            // new keyframe's balls is not counted.
            keyframes.back().Balls.reserve(keyframes[0].Balls.size());
            const size_t before = AllocationCount();
            // Steps from the second-to-last keyframe into the one just added; false means the shot
            // is over.
            const bool stepped = physics.Simulate(keyframes[keyframes.size() - 2], keyframes.back(), report);
            allocations += AllocationCount() - before;
            if (!stepped)
                break;
        }
        // The first round reserves what the steps need; the second must not allocate at all.
        if (round == 1) {
            EXPECT_EQ(allocations, 0u);
        }
    }
}

TEST(ShotLoopTest, ZeroLengthStepReplacesTheKeyframeBeforeIt) {
    Physics& physics = LoadTable(kPool);
    const TableGeometry& table = TableGeometry::Instance();
    // Puts the ball's edge on the cushion line nearest Y = 0 while it moves at -2 in Y, so it
    // already touches the cushion when the shot starts.
    const double y = table.CushionWidth + table.RailWidth + table.BallRadius;
    std::vector<ShotKeyframe> keyframes(1);
    keyframes[0].Balls = {MovingBall(table.Centre.X, y, 0.0, -2.0)};
    ShotReport report;
    ASSERT_TRUE(SimulateShot(physics, keyframes, report));
    // The touch at time 0 took the place of the start keyframe; its sound went into the next frame.
    ASSERT_GE(keyframes.size(), 2u);
    // Time 0 with a positive Y velocity means the first keyframe now holds the state after the
    // bounce, not the start state.
    EXPECT_EQ(keyframes[0].Time, 0.0);
    EXPECT_GT(keyframes[0].Balls[0].Velocity.Y, 0.0);
    // One sound frame per keyframe after the first, because the replaced start keyframe has no
    // frame of its own.
    EXPECT_EQ(SoundRecorder::Instance().FrameCount(), keyframes.size() - 1);
    std::vector<uint8_t> first;
    SoundRecorder::Instance().TakeFrame(first);
    EXPECT_GE(first.size(), 1u);
    EXPECT_EQ(first[0] & 7, 3);
}

TEST(ShotLoopTest, ShotsThatCannotBeSteppedStopEveryBallWhereItIs) {
    Physics& physics = LoadTable(kPool);
    const TableGeometry& table = TableGeometry::Instance();
    // complete is what SimulateShot must return: overflowing speed and endless spin fail, while
    // NaN and infinite velocities still give a completed shot.
    struct Case {
        const char* name;
        Point2D velocity;
        double spin;
        bool complete;
    } cases[] = {
        {"overflowing speed", {1e300, 1e300}, 0.0, false},
        {"spin without end", {0.0, 0.0}, 1e9, false},
        {"not a number", {NAN, 1.0}, 0.0, true},
        {"infinite", {INFINITY, 0.0}, 0.0, true},
    };
    for (const Case& c : cases) {
        std::vector<ShotKeyframe> keyframes(1);
        // The second ball rests 100 to the right, so every keyframe must keep two finite balls
        // even when the first ball's motion cannot be stepped.
        keyframes[0].Balls = {MovingBall(table.Centre.X, table.Centre.Y, c.velocity.X, c.velocity.Y, c.spin),
                              RestingBall(table.Centre.X + 100.0, table.Centre.Y)};
        ShotReport report;
        EXPECT_EQ(SimulateShot(physics, keyframes, report), c.complete) << c.name;
        ASSERT_FALSE(keyframes.empty()) << c.name;
        for (const ShotKeyframe& keyframe : keyframes) {
            ASSERT_EQ(keyframe.Balls.size(), 2u) << c.name;
            for (const BallState& ball : keyframe.Balls)
                EXPECT_TRUE(std::isfinite(ball.Position.X) && std::isfinite(ball.Velocity.X)) << c.name;
        }
        // In every case the struck ball ends stopped at exactly its start X, not moved by the bad
        // input.
        EXPECT_FALSE(keyframes.back().Balls[0].Moving) << c.name;
        EXPECT_EQ(keyframes.back().Balls[0].Position.X, table.Centre.X) << c.name;
    }
}

TEST(ShotLoopTest, EmptyInputIsRefused) {
    std::vector<ShotKeyframe> none;
    ShotReport report;
    EXPECT_FALSE(SimulateShot(Physics::Instance(), none, report));
    ShotKeyframe empty;
    ShotKeyframe out;
    // A keyframe without balls is refused as a step, and nothing is written into the output.
    EXPECT_FALSE(Physics::Instance().Simulate(empty, out, report));
    EXPECT_TRUE(out.Balls.empty());
}
