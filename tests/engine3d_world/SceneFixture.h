// The scene assembly in a fresh working folder holding a copy of the installation's "BuilderData/"
// (assembled effects, generated textures and sphere, template pack), with a stand-in for the game's
// parts that records what the scene hands it.
#pragma once

#include "engine3d/render/RenderContext.h"
#include "engine3d/render/SceneController.h"
#include "engine3d/resources/CacheStorage.h"
#include "engine3d/resources/Environment.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/resources/MeshBuilder.h"
#include "engine3d/scene/TableGeometry.h"
#include "engine3d/world/SceneBuilder.h"
#include "engine3d/world/SceneGameParts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// Stands in for the game's parts: each callback appends its name to calls, in order, and keeps the
// pointers it was given, so a test can check what the scene handed over and when. GetGameType
// returns the value given at construction.
class RecordingGameParts : public SceneGameParts {
public:
    explicit RecordingGameParts(uint32_t gameType) : gameType_(gameType) {}
    uint32_t GetGameType() const override { return gameType_; }
    void CreateBallItems(RenderGroup* ballGroup, RenderGroup* shadowGroup) override {
        calls.push_back("balls");
        this->ballGroup = ballGroup;
        this->shadowGroup = shadowGroup;
    }
    void CreateCueItems(RenderGroup* slateShadowGroup, RenderGroup* railShadowGroup) override {
        calls.push_back("cue");
        this->slateShadowGroup = slateShadowGroup;
        this->railShadowGroup = railShadowGroup;
        // cueShadowGroupEmpty is true only if "GroupBallsCueShadow" is already in the cache and
        // has no children when CreateCueItems runs; a missing group leaves it false.
        const RenderGroup* cueShadow = CacheStorage<RenderGroup>::Instance().Find("GroupBallsCueShadow");
        cueShadowGroupEmpty = cueShadow && cueShadow->Children().empty();
    }

    void AddToIntroTrack(IRenderObject* object) override {
        calls.push_back("intro");
        introObject = object;
    }

    std::vector<std::string> calls;
    IRenderObject* introObject = nullptr;
    RenderGroup* ballGroup = nullptr;
    RenderGroup* shadowGroup = nullptr;
    RenderGroup* slateShadowGroup = nullptr;
    RenderGroup* railShadowGroup = nullptr;
    bool cueShadowGroupEmpty = false;

private:
    uint32_t gameType_;
};

// Ties the device lifecycle to ResourceController, so creating the device creates every registered
// resource. The per-frame hooks do nothing because the tests drive drawing themselves.
class SceneApplication : public IRenderApplication {
public:
    bool OnCreateDevice() override { return ResourceController::Instance().CreateAll(); }
    bool OnResetDevice() override { return ResourceController::Instance().RestoreAll(); }
    void OnLostDevice() override { ResourceController::Instance().InvalidateAll(); }
    void OnDestroyDevice() override { ResourceController::Instance().ReleaseAll(); }
    void FrameMove(bool) override {}
    void FrameRender() override {}
    void MsgProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM) override {}
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        // The static counter gives every SetUp in one process its own folder, and the pid keeps
        // parallel processes apart, e.g. engine3d_world_4242_3 for the third test.
        static int count = 0;
        folder_ = std::filesystem::temp_directory_path() / ("engine3d_world_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
        std::filesystem::create_directories(folder_);
        std::filesystem::copy(PV_DIST_DIR "/BuilderData", folder_ / "BuilderData", std::filesystem::copy_options::recursive);
        // Relative paths then resolve inside the copy, so the installation itself is never
        // touched.
        std::filesystem::current_path(folder_);
    }

    void TearDown() override {
        // The device is only torn down if StartDevice was called. Pending window messages are
        // drained after Close so they do not reach the next test.
        if (deviceMade_) {
            context_.Close();
            win::MSG msg;
            while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            }
            context_.SetApplication(nullptr);
        }
        SceneController::Instance().Release();
        ResourceController::Instance().SetMainEffect(nullptr);
        ResourceController::Instance().ClosePack();
        CacheStorage<IResourceBase>::Instance().DeleteAll();
        // parts lives on the test's stack, so the builder must forget it before the next test.
        SceneBuilder::Instance().SetGameParts(nullptr);
        // The old folder is restored before the copy is removed, so the process is never left
        // inside a deleted folder.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // The table of the game type (2 snooker), the room, and the scene for the room style, as the module starts.
    void BuildScene(uint32_t gameType, uint32_t roomStyle, RecordingGameParts& parts) {
        TableGeometry::Instance().Init(gameType);
        TableGeometry::Instance().Build();
        Environment::Instance().Init();
        Environment::Instance().Build();
        // The parts must be set before Build, because Build calls back into them.
        SceneBuilder::Instance().SetGameParts(&parts);
        SceneBuilder::Instance().Build(roomStyle);
    }

    bool StartDevice(int width, int height) {
        // This is set before any step can fail, so TearDown also cleans up a device that was only
        // partly made.
        deviceMade_ = true;
        context_.SetApplication(&application_);
        // Evaluation short-circuits, so a failed step skips the ones after it.
        return context_.CreateDirect3D() && context_.CreateMainWindow("scene", win::CW_USEDEFAULT, win::CW_USEDEFAULT, width, height) &&
               context_.CreateDevice(true);
    }

    std::filesystem::path previous_;
    std::filesystem::path folder_;
    SceneApplication application_;
    RenderContext& context_ = RenderContext::Instance();
    bool deviceMade_ = false;
};
