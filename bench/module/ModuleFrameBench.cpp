// Frames of the whole 3D module at 1024 x 768 on the offscreen device (llvmpipe with two threads): the
// game built from a practice record as the program builds it (room, table, balls, cue and head-up
// display), the intro ended, the aiming camera behind the cue ball. One frame is the frame loop's
// update and drawing, finished; each pass is one child of the render tree's root drawn alone.
// Run from any folder; it works in a folder that links the installation's data.
#include "engine3d/render/RenderContext.h"
#include "engine3d/render/RenderGroup.h"
#include "engine3d/render/SceneController.h"
#include "game3d/module/ModuleStartup.h"
#include "game3d/module/RenderSystem.h"
#include "game3d/view/Cinematograph.h"
#include "game3d/view/PlayerPersonCamera.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The module, built once for the process: its singletons cannot be built twice.
class BenchModule {
public:
    static BenchModule& Get() {
        static BenchModule module;
        return module;
    }
    bool Ready() const { return m_ready; }

private:
    BenchModule() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("LP_NUM_THREADS", "2", 0);
        m_folder = fs::temp_directory_path() / ("bench_module_" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        for (const char* entry : {"BuilderData", "Fonts", "Images"})
            fs::create_symlink(fs::path(PV_DIST_DIR) / entry, m_folder / entry);
        fs::current_path(m_folder);
        InitialData record = InitialData::ModuleDefault();
        record.GameKind = GameKindPool;
        InitialData::SetName(record.PlayerAName, "Alice");
        InitialData::SetName(record.PlayerBName, "Bob");
        for (size_t i = 0; i < InitialData::RackSize; ++i)
            record.RackSequence[i] = static_cast<uint32_t>(7919 * (i + 3) % 32768);
        m_ready = m_module.BuildGame(record) && RenderSystem::Instance().Create(ModuleStartup::MakeCameraRoom());
        if (!m_ready)
            return;
        m_module.StartPlaying();
        Cinematograph::Instance().Update(60.0, false);
        RenderSystem::Instance().FrameMove(true);
    }
    ~BenchModule() { fs::remove_all(m_folder); }

    ModuleStartup m_module;
    fs::path m_folder;
    bool m_ready = false;
};

void BM_ModuleFrame(benchmark::State& state) {
    if (!BenchModule::Get().Ready()) {
        state.SkipWithError("no module");
        return;
    }
    RenderSystem& system = RenderSystem::Instance();
    for (auto _ : state) {
        system.FrameMove(true);
        system.FrameRender();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// A pass by its technique; a group without one by the techniques of its children.
std::string PassName(IRenderObject* pass) {
    if (!pass->GetTechnique().empty())
        return pass->GetTechnique();
    const auto* group = dynamic_cast<RenderGroup*>(pass);
    std::string name = "group";
    if (group)
        for (IRenderObject* child : group->Children())
            if (name.find(child->GetTechnique()) == std::string::npos)
                name += " " + (child->GetTechnique().empty() ? std::string("(group)") : child->GetTechnique());
    return name;
}

// Argument: the index of the root's child; the label names its technique.
void BM_ModulePass(benchmark::State& state) {
    if (!BenchModule::Get().Ready()) {
        state.SkipWithError("no module");
        return;
    }
    const auto& children = SceneController::Instance().Children();
    const size_t index = static_cast<size_t>(state.range(0));
    if (index >= children.size()) {
        state.SkipWithError("no such pass");
        return;
    }
    IRenderObject* pass = children[index];
    gfx::Device* device = RenderContext::GetDevice();
    const PlayerPersonCamera& camera = PlayerPersonCamera::Instance();
    for (auto _ : state) {
        device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, RenderSystem::kClearColour, 1.0f, 0);
        device->BeginScene();
        device->SetTransform(gfx::D3DTS_VIEW, &camera.View());
        device->SetTransform(gfx::D3DTS_PROJECTION, &camera.Projection());
        pass->Render();
        device->EndScene();
        glFinish();
    }
    state.SetLabel(PassName(pass));
}

BENCHMARK(BM_ModuleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModulePass)->DenseRange(0, 15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
