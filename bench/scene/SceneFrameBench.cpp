// Frame time of the assembled scene (table and the wood room) at 1024 x 768 on the offscreen device
// (llvmpipe here): the render tree drawn through the installed scene effect and finished each frame,
// without the window system's present.
// Run from any folder; it works in a copy of the installation's "BuilderData/".
// Latest figures (llvmpipe, shared 8-core machine, RelWithDebInfo): drawing and finishing the scene
// 37 ms (pool table) and 32 ms (snooker table) per frame; a whole RenderFrame with the offscreen
// driver's present measured 102 ms, the present alone taking the difference.
#include "engine3d/render/RenderContext.h"
#include "engine3d/render/SceneController.h"
#include "engine3d/resources/Environment.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/resources/MeshBuilder.h"
#include "engine3d/scene/TableGeometry.h"
#include "engine3d/world/SceneBuilder.h"
#include "tests/support/render/ResourceApplication.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

class SceneApplication : public ResourceApplication {
public:
    void FrameRender() override {
        gfx::Device* device = RenderContext::GetDevice();
        device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, 0xFF0C0E12, 1.0f, 0);
        device->BeginScene();
        device->SetTransform(gfx::D3DTS_VIEW, &view);
        device->SetTransform(gfx::D3DTS_PROJECTION, &projection);
        SceneController::Instance().Render();
        device->EndScene();
    }

    gfx::D3DXMATRIX view, projection;
};

void BM_TableSceneFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_scene_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy(PV_DIST_DIR "/BuilderData", folder / "BuilderData", std::filesystem::copy_options::recursive);
    std::filesystem::current_path(folder);

    TableGeometry::Instance().Init(static_cast<uint32_t>(state.range(0)));
    TableGeometry::Instance().Build();
    Environment::Instance().Init();
    Environment::Instance().Build();
    SceneBuilder::Instance().Build(1);
    SceneApplication application;
    const TableGeometry& g = TableGeometry::Instance();
    const gfx::D3DXVECTOR3 eye{float(g.Centre.X + 1100), 2300.0f, float(g.Centre.Y - 2900)};
    const gfx::D3DXVECTOR3 at{float(g.Centre.X), -250.0f, float(g.Centre.Y - 250)};
    const gfx::D3DXVECTOR3 up{0.0f, 1.0f, 0.0f};
    gfx::D3DXMatrixLookAtLH(&application.view, &eye, &at, &up);
    gfx::D3DXMatrixPerspectiveFovLH(&application.projection, 0.75f, 1024.0f / 768.0f, 50.0f, 30000.0f);
    RenderContext& context = RenderContext::Instance();
    context.SetApplication(&application);
    if (context.CreateDirect3D() &&
        context.CreateMainWindow("bench", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 1024, 768) &&
        context.CreateDevice(true)) {
        for (auto _ : state) {
            application.FrameRender();
            glFinish();
        }
    } else {
        state.SkipWithError("no device");
    }
    context.Close();
    context.SetApplication(nullptr);
    SceneController::Instance().Release();
    ResourceController::Instance().SetMainEffect(nullptr);
    ResourceController::Instance().ClosePack();
    CacheStorage<IResourceBase>::Instance().DeleteAll();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

// Argument: the game type (0 the pool table, 2 the snooker table with its markings).
BENCHMARK(BM_TableSceneFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
