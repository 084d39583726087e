// The scene assembly in a fresh working folder holding a copy of the installation's "BuilderData/"
// (assembled effects, generated textures and sphere, template pack), with a stand-in for the game's
// parts that records what the scene hands it.
#pragma once

#include "tests/support/render/ResourceApplication.h"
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

class RecordingGameParts : public SceneGameParts {
public:
    explicit RecordingGameParts(uint32_t gameType) : m_gameType(gameType) {}
    uint32_t GetGameType() const override { return m_gameType; }
    void CreateBallItems(RenderGroup* ballGroup, RenderGroup* shadowGroup) override {
        calls.push_back("balls");
        this->ballGroup = ballGroup;
        this->shadowGroup = shadowGroup;
    }
    void CreateCueItems(RenderGroup* slateShadowGroup, RenderGroup* railShadowGroup) override {
        calls.push_back("cue");
        this->slateShadowGroup = slateShadowGroup;
        this->railShadowGroup = railShadowGroup;
        const RenderGroup* cueShadow = CacheStorage<RenderGroup>::Instance().Find("GroupBallsCueShadow");
        // True only when the cache holds a group of that name with no children at the moment the
        // cue items are made; a missing group reads as false.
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
    uint32_t m_gameType;
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        // The static counter with the process id gives each test its own folder, e.g.
        // engine3d_world_4321_3 for the third.
        static int count = 0;
        m_folder = std::filesystem::temp_directory_path() /
                   ("engine3d_world_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
        std::filesystem::create_directories(m_folder);
        std::filesystem::copy(PV_DIST_DIR "/BuilderData", m_folder / "BuilderData",
                              std::filesystem::copy_options::recursive);
        // The scene code runs with the copy as working folder; TearDown restores the earlier
        // folder before removing this one.
        std::filesystem::current_path(m_folder);
    }

    void TearDown() override {
        // Only tests that called StartDevice close the context; pending window messages are
        // drained before the application is detached.
        if (m_deviceMade) {
            m_context.Close();
            win::MSG msg;
            while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {}
            m_context.SetApplication(nullptr);
        }
        // The singletons drop their state, ending with unhooking the recording parts, which belong
        // to the test and are gone after it.
        SceneController::Instance().Release();
        ResourceController::Instance().SetMainEffect(nullptr);
        ResourceController::Instance().ClosePack();
        CacheStorage<IResourceBase>::Instance().DeleteAll();
        SceneBuilder::Instance().SetGameParts(nullptr);
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    // The table of the game type (2 snooker), the room, and the scene for the room style, as the module starts.
    void BuildScene(uint32_t gameType, uint32_t roomStyle, RecordingGameParts& parts) {
        TableGeometry::Instance().Init(gameType);
        TableGeometry::Instance().Build();
        Environment::Instance().Init();
        Environment::Instance().Build();
        SceneBuilder::Instance().SetGameParts(&parts);
        SceneBuilder::Instance().Build(roomStyle);
    }

    bool StartDevice(int width, int height) {
        // Set before creating anything, so TearDown closes the context even when a creation step
        // below fails.
        m_deviceMade = true;
        m_context.SetApplication(&m_application);
        // A failed step skips the later ones and returns false.
        return m_context.CreateDirect3D() &&
               m_context.CreateMainWindow("scene", win::CW_USEDEFAULT, win::CW_USEDEFAULT, width, height) &&
               m_context.CreateDevice(true);
    }

    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
    ResourceApplication m_application;
    RenderContext& m_context = RenderContext::Instance();
    bool m_deviceMade = false;
};
