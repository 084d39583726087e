// The online side under load: logins per second and the 99th percentile of a login, a page answer and
// a chat line, and whether every chat line and game packet arrived exactly once; once as it is and
// once while one source floods the master with connects and garbage. The first argument is the
// number of clients (PV_LOAD_CLIENTS sets another), the second whether the flood runs.
#include "bench/online_load/OnlineLoad.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kRounds = 10;
constexpr int kTurns = 30;

void OnlineLoadBench(benchmark::State& state) {
    for (auto _ : state) {
        OnlineLoad load(static_cast<int>(state.range(0)), kRounds, kTurns, state.range(1) != 0);
        const OnlineLoad::Figures figures = load.Run();
        state.counters["logins_per_s"] = figures.LoginsPerSecond;
        state.counters["login_p99_ms"] = figures.LoginP99Ms;
        state.counters["flood_datagrams"] = static_cast<double>(figures.FloodDatagrams);
        state.counters["flood_slots"] = static_cast<double>(figures.FloodSlots);
        state.counters["page_p99_ms"] = figures.PageP99Ms;
        state.counters["chat_p99_ms"] = figures.ChatP99Ms;
        state.counters["first_line_p99_ms"] = figures.FirstLineP99Ms;
        state.counters["turn_p99_ms"] = figures.TurnP99Ms;
        state.counters["pages"] = static_cast<double>(figures.Pages);
        state.counters["chat_lines"] = static_cast<double>(figures.ChatLines);
        state.counters["lines_lost"] = static_cast<double>(figures.ChatLinesLost);
        state.counters["lines_repeated"] = static_cast<double>(figures.ChatLinesRepeated);
        state.counters["game_packets"] = static_cast<double>(figures.GamePackets);
        state.counters["packets_wrong"] = static_cast<double>(figures.GamePacketsWrong);
        if (!figures.Failure.empty())
            state.SkipWithError(figures.Failure.c_str());
        else if (figures.ChatLinesLost + figures.ChatLinesRepeated + figures.GamePacketsWrong > 0)
            state.SkipWithError("a chat line or game packet did not arrive exactly once");
    }
}

int Clients() {
    const char* value = std::getenv("PV_LOAD_CLIENTS");
    const int clients = value ? std::atoi(value) : 0;
    return clients > 0 ? clients : 200;
}

BENCHMARK(OnlineLoadBench)
    ->ArgNames({"clients", "flood"})
    ->Args({Clients(), 0})
    ->Args({Clients(), 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
