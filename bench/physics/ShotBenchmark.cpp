// Time to simulate whole shots to rest: a pool break, a snooker break and a typical shot after the break.
// Counters: keyframes and events per shot, and heap allocations made inside Physics::Simulate.
#include "game3d/physics/SimulateShot.h"
#include "game3d/sound/SoundRecorder.h"
#include "tests/support/physics/AllocationCounter.h"
#include "tests/support/physics/ShotFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace fixtures;

// The state right after the pool break, with the cue ball struck at a moderate speed towards ball 1.
ShotKeyframe TypicalShot() {
    std::vector<ShotKeyframe> keyframes{PoolBreak()};
    ShotReport report;
    SimulateShot(Physics::Instance(), keyframes, report);
    ShotKeyframe after = keyframes.back();
    after.Time = 0.0;
    const BallState* target = nullptr;
    for (size_t i = 1; i < after.Balls.size() && !target; ++i)
        if (!after.Balls[i].Pocketed)
            target = &after.Balls[i];
    const Point2D from = after.Balls[0].Position;
    const double angle = std::atan2(target->Position.Y - from.Y, target->Position.X - from.X);
    return Struck(after.Balls, angle, 3.0, 40.0, 0.0, 0.0);
}

// Steps a shot like SimulateShot does, counting the allocations inside the physics step alone. The report
// is kept from shot to shot, as the ball set keeps its own.
size_t AllocationsInSteps(const ShotKeyframe& start) {
    Physics& physics = Physics::Instance();
    std::vector<ShotKeyframe> keyframes{start};
    static ShotReport report;
    report.Reset();
    SoundRecorder::Instance().Clear();
    size_t inside = 0;
    for (size_t step = 0; step < kMaxShotSteps; ++step) {
        bool moving = false;
        for (const BallState& ball : keyframes.back().Balls)
            moving = moving || ball.Moving;
        if (!moving)
            break;
        SoundRecorder::Instance().BeginFrame();
        keyframes.emplace_back();
        keyframes.back().Balls.reserve(start.Balls.size());
        const size_t before = AllocationCount();
        const bool stepped = physics.Simulate(keyframes[keyframes.size() - 2], keyframes.back(), report);
        inside += AllocationCount() - before;
        if (!stepped)
            break;
    }
    return inside;
}

void RunShot(benchmark::State& state, const ShotKeyframe& start) {
    Physics& physics = Physics::Instance();
    std::vector<ShotKeyframe> keyframes;
    ShotReport report;
    size_t keyframeCount = 0;
    for (auto _ : state) {
        keyframes.assign(1, start);
        SimulateShot(physics, keyframes, report);
        keyframeCount = keyframes.size();
        benchmark::DoNotOptimize(keyframes.data());
    }
    AllocationsInSteps(start);  // warms the buffers for this ball count
    const size_t allocations = AllocationsInSteps(start);
    // Every collision, cushion, jaw and pocket event recorded one sound byte (rests record none).
    keyframes.assign(1, start);
    SimulateShot(physics, keyframes, report);
    std::vector<uint8_t> track;
    SoundRecorder::Instance().Serialize(track);
    const size_t frames = SoundRecorder::Instance().FrameCount();
    state.counters["keyframes"] = static_cast<double>(keyframeCount);
    state.counters["contact_events"] = static_cast<double>(track.size() - 1 - frames);
    state.counters["allocs_in_steps"] = static_cast<double>(allocations);
}

void BM_PoolBreak(benchmark::State& state) { RunShot(state, PoolBreak()); }

void BM_SnookerBreak(benchmark::State& state) { RunShot(state, SnookerBreak()); }

void BM_TypicalShot(benchmark::State& state) {
    const ShotKeyframe start = TypicalShot();
    RunShot(state, start);
}

}  // namespace

BENCHMARK(BM_PoolBreak)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SnookerBreak)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TypicalShot)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
