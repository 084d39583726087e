// One drawn frame of the playback of a pool break with 16 balls at 60 frames a second: the playback
// clock, the pocket drops, every moving ball's place and rotation from the motion model, and the balls'
// world matrices.
// Latest figure (RelWithDebInfo, no host: no camera, no sounds; shared 8-core machine): 8-10 us per frame.
#include "engine3d/scene/TableGeometry.h"
#include "game3d/balls/Balls.h"
#include "game3d/physics/Physics.h"
#include "game3d/play/Game.h"
#include "game3d/play/GameServices.h"
#include "gamelink/InitialData.h"
#include "platform/sys/Random15.h"
#include "tests/support/balls/BallServices.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PlaybackFrameOfABreak(benchmark::State& state) {
    static BallServices services;
    TableGeometry& table = TableGeometry::Instance();
    table.Init(0);
    table.Build();
    Physics::Instance().LoadTable();
    InitialData data = InitialData::ModuleDefault();
    Game& game = Game::Instance();
    game.SetServices(&services);
    game.Init(data);
    Balls& balls = Balls::Instance();
    balls.Reset();
    balls.BallStates().assign(16, BallState{});
    uint32_t values[Balls::kRackValues];
    sys::SeedRand15(17);
    for (uint32_t& v : values)
        v = static_cast<uint32_t>(sys::Rand15());
    balls.SetRackSequence(values, Balls::kRackValues);
    const std::vector<BallState> rack = balls.BallStates();
    const float r = static_cast<float>(table.BallRadius);
    auto breakShot = [&]() {
        balls.BallStates() = rack;
        const Point2D cue = rack[0].DisplayPosition;
        balls.TakeShot({static_cast<float>(cue.X), r, static_cast<float>(cue.Y) - r}, {0.0f, 0.0f, -1.0f}, 30000.0f);
    };
    breakShot();
    int64_t frames = 0;
    for (auto _ : state) {
        if (balls.Keyframes().size() < 2) {
            state.PauseTiming();
            breakShot();
            state.ResumeTiming();
        }
        balls.Update(1.0 / 60.0);
        ++frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
    game.StopClock();
}
BENCHMARK(BM_PlaybackFrameOfABreak)->Unit(benchmark::kMicrosecond);

}  // namespace
