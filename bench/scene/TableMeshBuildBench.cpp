// Time to build every mesh of one table on a first start (no pack entry, no .x file): the
// table body, balls and reduced balls, shadows, cue and the snooker markings, saved as .x files.
// Latest figures (RelWithDebInfo, llvmpipe device): pool table 14 meshes in 66 to 68 ms, snooker table 17 meshes in 61 to 71 ms.
#include "engine3d/render/RenderContext.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/resources/MeshBuilder.h"
#include "engine3d/scene/TableGeometry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void BM_BuildTableMeshes(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_meshes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "BuilderData" / "Meshes");
    std::filesystem::copy_file(PV_DIST_DIR "/BuilderData/sphere.x", folder / "BuilderData" / "sphere.x");
    std::filesystem::current_path(folder);
    const bool snooker = state.range(0) == 2;
    TableGeometry::Instance().Init(static_cast<uint32_t>(state.range(0)));
    TableGeometry::Instance().Build();
    const std::string size = snooker ? "_10ft" : "_9ft";
    const std::string ball = snooker ? "_525mm" : "_572mm";
    std::vector<std::string> names{"Cue", "Ball" + ball, "BallDraft" + ball, "BallShadow" + ball};
    for (const char* stem : {"TableSlate", "CushionLongA", "CushionLongB", "CushionShort", "CoatCorner", "CoatMiddle",
                             "RailShort", "RailLong", "Apron", "Leg"})
        names.push_back(stem + size);
    if (snooker)
        names.insert(names.end(), {"BaulkMarker", "DZoneMarker", "SpotMarks"});

    // No application: the render context's own stand-in answers the device's callbacks.
    RenderContext& context = RenderContext::Instance();
    if (context.CreateDirect3D() &&
        context.CreateMainWindow("bench", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 320, 240) &&
        context.CreateDevice(true)) {
        for (auto _ : state) {
            for (const std::string& name : names) {
                MeshResource resource(name);
                resource.SetPoolOrOptions(gfx::D3DXMESH_MANAGED);
                const std::string path = ResourceController::GetMeshFolder() + name + ".x";
                std::filesystem::remove(path);
                benchmark::DoNotOptimize(MeshBuilder::Instance().LoadOrBuild(resource, name, path));
            }
        }
        state.counters["meshes"] = double(names.size());
    } else {
        state.SkipWithError("no device");
    }
    context.Close();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

// Argument: the game type (0 the pool table, 2 the snooker table with its markings).
BENCHMARK(BM_BuildTableMeshes)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
