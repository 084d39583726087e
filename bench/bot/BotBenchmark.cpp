// Time for the computer opponent to choose a shot: on a full eight-ball rack and on an open table.
#include "engine3d/scene/TableGeometry.h"
#include "game3d/bot/BotPoolClassic.h"
#include "game3d/play/Game.h"
#include "gamelink/InitialData.h"
#include "platform/sys/Random15.h"
#include "tests/support/play/QuietGameServices.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times one shot choice per iteration; the table, ball places, game and bot are set up once,
// untimed, before the loop.
void ChooseShot(benchmark::State& state, bool fullRack) {
    TableGeometry& table = TableGeometry::Instance();
    table.Init(0);
    table.Build();
    QuietGameServices services;
    services.states.assign(16, BallState{});
    const double r = table.BallRadius;
    // Rows of touching balls lie r times root three apart: centres are two radii apart, so a row
    // sits 2r sin 60 degrees past the last.
    const double row = 2.0 * r * std::sqrt(3.0) / 2.0;
    size_t ball = 1;
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k <= i; ++k, ++ball) {
            // Full rack: row i holds i + 1 balls centred on the foot spot, at offsets k - i/2
            // diameters, so row 2 sits at -1, 0 and +1. Open table: ball n at Centre.X - 600 +
            // 80n, odd balls 400 above centre, even 300 below.
            Point2D p = fullRack ? Point2D{table.FootSpot.X + (k - i / 2.0) * 2.0 * r, table.FootSpot.Y - i * row}
                                 : Point2D{table.Centre.X - 600.0 + 80.0 * static_cast<double>(ball),
                                           table.Centre.Y + (ball % 2 ? 400.0 : -300.0)};
            services.states[ball].Position = services.states[ball].DisplayPosition = p;
        }
    services.states[0].Position = services.states[0].DisplayPosition = {table.HeadSpot.X, table.HeadSpot.Y};
    InitialData data = InitialData::ModuleDefault();
    data.GameKind = 0;
    data.PlayMode = PlayModeComputer;
    InitialData::SetName(data.PlayerBName, "Bot Expert");
    Game& game = Game::Instance();
    game.SetServices(&services);
    game.Init(data);
    game.GetRules()->LoadState({1});
    BotPoolClassic bot(table, game, services.states);
    bot.Setup(*services.botPlayer, 2, false);
    sys::SeedRand15(1);
    for (auto _ : state) {
        bot.Reset();
        bot.PlanShot();
        benchmark::DoNotOptimize(bot.Chosen());
    }
    // Clears the singleton game's pointer before the local services go out of scope.
    game.SetServices(nullptr);
}

}  // namespace

BENCHMARK_CAPTURE(ChooseShot, FullRack, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChooseShot, OpenTable, false)->Unit(benchmark::kMicrosecond);
