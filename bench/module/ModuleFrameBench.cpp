// Frames of the whole 3D module at 1024 x 768 on the offscreen device (llvmpipe with two threads): the
// game built from a practice record as the program builds it (room, table, balls, cue and head-up
// display), the intro ended, the aiming camera behind the cue ball. One frame is the frame loop's
// update and drawing, finished; each pass is one child of the render tree's root drawn alone.
// Run from any folder; it works in a folder with a copy of the installation's "BuilderData/".
// Latest figures and how they were taken: RESULTS.md beside this file. threads_ms is the processor time
// of all the process's threads per iteration, which a busy machine moves far less than the real time.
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
#include <ctime>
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
        for (const char* entry : {"Fonts", "Images"})
            fs::create_symlink(fs::path(PV_DIST_DIR) / entry, m_folder / entry);
        // A copy: the module keeps the meshes it builds in "BuilderData/", never in the installation of the build.
        fs::copy(fs::path(PV_DIST_DIR) / "BuilderData", m_folder / "BuilderData", fs::copy_options::recursive);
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

// The process's processor time in seconds, every thread of it: llvmpipe's rasteriser threads included.
double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The processor time of all threads per iteration, in ms: on a busy shared machine this moves far less
// than the real time, which waits for cores that other work holds.
class ThreadsTime {
public:
    ThreadsTime() : m_start(ProcessSeconds()) {}
    void Report(benchmark::State& state) const {
        if (state.iterations() > 0)
            state.counters["threads_ms"] = (ProcessSeconds() - m_start) * 1e3 / double(state.iterations());
    }

private:
    double m_start;
};

void BM_ModuleFrame(benchmark::State& state) {
    if (!BenchModule::Get().Ready()) {
        state.SkipWithError("no module");
        return;
    }
    RenderSystem& system = RenderSystem::Instance();
    const ThreadsTime threads;
    for (auto _ : state) {
        system.FrameMove(true);
        system.FrameRender();
        glFinish();
    }
    threads.Report(state);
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

// Draws one render object alone on a cleared frame, finished, for as long as the benchmark asks.
void DrawAlone(benchmark::State& state, IRenderObject* object) {
    gfx::Device* device = RenderContext::GetDevice();
    const PlayerPersonCamera& camera = PlayerPersonCamera::Instance();
    const ThreadsTime threads;
    for (auto _ : state) {
        device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, RenderSystem::kClearColour, 1.0f, 0);
        device->BeginScene();
        device->SetTransform(gfx::D3DTS_VIEW, &camera.View());
        device->SetTransform(gfx::D3DTS_PROJECTION, &camera.Projection());
        object->Render();
        device->EndScene();
        glFinish();
    }
    threads.Report(state);
    state.SetLabel(PassName(object));
}

// The root's child of the benchmark's first argument; null, the benchmark skipped, without the module or the child.
IRenderObject* RootChild(benchmark::State& state) {
    if (!BenchModule::Get().Ready()) {
        state.SkipWithError("no module");
        return nullptr;
    }
    const auto& children = SceneController::Instance().Children();
    const size_t index = static_cast<size_t>(state.range(0));
    if (index >= children.size()) {
        state.SkipWithError("no such pass");
        return nullptr;
    }
    return children[index];
}

// Argument: the index of the root's child (23 of them for the pool table in the plaster room); the label
// names it.
void BM_ModulePass(benchmark::State& state) {
    if (IRenderObject* pass = RootChild(state))
        DrawAlone(state, pass);
}

// Arguments: a root child that is a group, and the index of one of its children: the parts of a pass.
void BM_ModulePassPart(benchmark::State& state) {
    IRenderObject* pass = RootChild(state);
    if (!pass)
        return;
    const auto* group = dynamic_cast<RenderGroup*>(pass);
    const size_t part = static_cast<size_t>(state.range(1));
    if (!group || part >= group->Children().size()) {
        state.SkipWithError("no such part");
        return;
    }
    DrawAlone(state, group->Children()[part]);
}

// Argument: the index of the root's child left out of whole frames: the frame's time without it, so the
// difference to a whole frame is what the pass costs where the depth test spares what the table hides.
void BM_ModuleFrameWithout(benchmark::State& state) {
    IRenderObject* pass = RootChild(state);
    if (!pass)
        return;
    const bool enabled = pass->IsEnabled();
    pass->SetEnabled(false);
    RenderSystem& system = RenderSystem::Instance();
    const ThreadsTime threads;
    for (auto _ : state) {
        system.FrameRender();
        glFinish();
    }
    threads.Report(state);
    pass->SetEnabled(enabled);
    state.SetLabel(PassName(pass));
}

BENCHMARK(BM_ModuleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModuleFrameWithout)->DenseRange(0, 22)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModulePass)->DenseRange(0, 22)->Unit(benchmark::kMillisecond)->UseRealTime();
// The slowest pass, the table body's group (root child 3), part by part.
BENCHMARK(BM_ModulePassPart)
    ->ArgsProduct({{3}, benchmark::CreateDenseRange(0, 4, 1)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
