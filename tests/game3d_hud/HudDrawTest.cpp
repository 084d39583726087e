// The whole head-up display over the racked table on a real device, for eight-ball, nine-ball and
// snooker, written as PNGs into the build folder; each indicator's window changes the picture.
#include "HudFixture.h"

#include "engine3d/render/IRenderApplication.h"
#include "engine3d/render/RenderContext.h"
#include "engine3d/resources/Environment.h"
#include "engine3d/world/SceneBuilder.h"
#include "engine3d/world/SceneGameParts.h"
#include "game3d/balls/Balls.h"
#include "game3d/balls/BallsHost.h"
#include "game3d/hud/IndicatorAiming.h"
#include "game3d/hud/IndicatorTime.h"
#include "game3d/physics/Physics.h"
#include "game3d/view/PlayControl.h"
#include "platform/draw2d/Image.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Font.h"
#include "platform/sys/Random15.h"
#include "platform/win/Window.h"

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// The ball set behind the link: its states, its cue ball and its aiming draw.
class DrawLink final : public RecordingLink {
public:
    std::vector<BallState>& BallStates() override { return Balls::Instance().BallStates(); }
    BallState CueBallState() const override { return Balls::Instance().BallStates()[0]; }
    void RenderBallsForAiming(const gfx::D3DXMATRIX& view, const ViewVolume& volume) override {
        ++aimingDraws;
        Balls::Instance().RenderForAiming(view, volume);
    }
};

class DrawBallsHost final : public BallsHost {
public:
    void GetCameraView(gfx::D3DXMATRIX& v, gfx::D3DXMATRIX& p, gfx::D3DXVECTOR3& e) const override {
        v = view, p = projection, e = eye;
    }
    void UpdateIndicator(uint32_t slot) override { UserInterface::Instance().UpdateIndicator(slot); }
    void SetCueVisible(bool) override {}
    bool AreDragActionsActive() const override { return false; }
    double FramesPerSecond() const override { return 30.0; }
    void RestartFrameClock() override {}

    gfx::D3DXMATRIX view, projection;
    gfx::D3DXVECTOR3 eye;
};

class DrawParts final : public SceneGameParts {
public:
    uint32_t GetGameType() const override { return Game::Instance().GetRules()->GetGameType(); }
    void CreateBallItems(RenderGroup* ballGroup, RenderGroup* shadowGroup) override {
        Balls::Instance().CreateRenderItems(ballGroup, shadowGroup);
    }
    void CreateCueItems(RenderGroup*, RenderGroup*) override {}
    void AddToIntroTrack(IRenderObject*) override {}
};

class DrawApplication final : public IRenderApplication {
public:
    bool OnCreateDevice() override { return ResourceController::Instance().CreateAll(); }
    bool OnResetDevice() override {
        return ResourceController::Instance().RestoreAll() && UIFrameWork::Instance().OnResetDevice();
    }
    void OnLostDevice() override { ResourceController::Instance().InvalidateAll(); }
    void OnDestroyDevice() override { ResourceController::Instance().ReleaseAll(); }
    void FrameMove(bool) override {}
    void FrameRender() override {}
    void MsgProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM) override {}
};

struct Situation {
    uint32_t kind;
    const char* file;
    std::vector<uint32_t> pocketedA, pocketedB;
    uint8_t pointsA, pointsB;
    uint32_t actions;
    bool foul;
};

class HudDrawTest : public HudFixture, public ::testing::WithParamInterface<Situation> {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        m_folder = std::filesystem::temp_directory_path() / ("game3d_hud_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        std::filesystem::copy(PV_DIST_DIR "/BuilderData", m_folder / "BuilderData",
                              std::filesystem::copy_options::recursive);
        std::filesystem::current_path(m_folder);
    }

    void TearDown() override {
        if (m_deviceMade) {
            m_context.Close();
            win::MSG msg;
            while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {}
            m_context.SetApplication(nullptr);
        }
        Game::Instance().StopClock();
        Balls::Instance().SetHost(nullptr);
        Balls::Instance().Reset();
        HudFixture::TearDown();
        ResourceController::Instance().SetMainEffect(nullptr);
        ResourceController::Instance().ClosePack();
        SceneBuilder::Instance().SetGameParts(nullptr);
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    // The module's start-up order: game, table, room, scene with the balls, head-up display, device.
    bool Start(uint32_t kind) {
        TableGeometry& table = TableGeometry::Instance();
        table.Init(kind);
        table.Build();
        Physics::Instance().LoadTable();
        InitialData data = InitialData::ModuleDefault();
        data.GameKind = kind;
        data.PlayMode = PlayModeOnline;
        data.ShotTimeLimit = 120;
        InitialData::SetName(data.PlayerAName, "Vera");
        InitialData::SetName(data.PlayerBName, "Osric");
        m_link.online = true;
        Game::Instance().SetServices(&m_link);
        Game::Instance().Init(data);
        Balls& balls = Balls::Instance();
        balls.Reset();
        balls.SetHost(&m_ballsHost);
        balls.BallStates().assign(Game::Instance().GetRules()->GetBallCount(), BallState{});
        Environment::Instance().Init();
        Environment::Instance().Build();
        SceneBuilder::Instance().SetGameParts(&m_parts);
        SceneBuilder::Instance().Build(1);
        uint32_t values[Balls::kRackValues];
        sys::SeedRand15(11);
        for (uint32_t& v : values)
            v = uint32_t(sys::Rand15()) << 15 | uint32_t(sys::Rand15());
        balls.SetRackSequence(values, Balls::kRackValues);
        ui.SetHost(&m_link, &cue);
        ui.CreateIndicators();
        gfx::SetFontFolder(PV_DIST_DIR "/Fonts/");
        m_deviceMade = true;
        m_context.SetApplication(&m_application);
        EXPECT_TRUE(m_context.CreateDirect3D());
        EXPECT_TRUE(m_context.CreateMainWindow("hud", win::CW_USEDEFAULT, win::CW_USEDEFAULT, kWidth, kHeight));
        return m_context.CreateDevice(true);
    }

    // The player's view: behind the cue ball, looking over it towards the rack.
    void LookFromCueBall() {
        const TableGeometry& g = TableGeometry::Instance();
        const Point2D cueBall = Balls::Instance().BallStates()[0].DisplayPosition;
        const double dx = g.Centre.X - cueBall.X, dy = g.Centre.Y - cueBall.Y, length = std::hypot(dx, dy);
        const float ux = float(dx / length), uy = float(dy / length);
        const gfx::D3DXVECTOR3 eye(float(cueBall.X) - ux * 700.0f, 300.0f, float(cueBall.Y) - uy * 700.0f);
        const gfx::D3DXVECTOR3 at(float(cueBall.X) + ux * 1100.0f, 0.0f, float(cueBall.Y) + uy * 1100.0f);
        const gfx::D3DXVECTOR3 up(0, 1, 0);
        gfx::D3DXMatrixLookAtLH(&m_ballsHost.view, &eye, &at, &up);
        gfx::D3DXMatrixPerspectiveFovLH(&m_ballsHost.projection, 0.8f, float(kWidth) / float(kHeight), 30.0f, 30000.0f);
        m_ballsHost.eye = eye;
        m_link.eye = eye;
        m_link.lookAt = at;
    }

    std::vector<uint32_t> Render(bool withInterface) {
        gfx::Device* device = RenderContext::GetDevice();
        UIFrameWork::Instance().GetDesktop()->GetRenderGroup()->SetEnabled(withInterface);
        Balls::Instance().UpdateWorldMatrices();
        device->SetTransform(gfx::D3DTS_VIEW, &m_ballsHost.view);
        device->SetTransform(gfx::D3DTS_PROJECTION, &m_ballsHost.projection);
        device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, 0xFF0C0E12, 1.0f, 0);
        device->BeginScene();
        SceneController::Instance().Render();
        device->EndScene();
        std::vector<uint32_t> pixels;
        EXPECT_EQ(device->ReadBackBuffer(&pixels), gfx::S_OK);
        return pixels;
    }

    // The share of the window's pixels that the interface changed.
    static double Changed(const std::vector<uint32_t>& with, const std::vector<uint32_t>& without, UIRect r) {
        int changed = 0, total = 0;
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, kHeight); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, kWidth); ++x) {
                const size_t i = size_t(y) * kWidth + size_t(x);
                changed += (with[i] & 0xFFFFFF) != (without[i] & 0xFFFFFF) ? 1 : 0;
                ++total;
            }
        return total > 0 ? double(changed) / total : 0.0;
    }

    DrawLink m_link;
    DrawBallsHost m_ballsHost;
    DrawParts m_parts;
    DrawApplication m_application;
    RenderContext& m_context = RenderContext::Instance();
    bool m_deviceMade = false;
    std::filesystem::path m_previous, m_folder;
};

TEST_P(HudDrawTest, FullDisplayOverTheTable) {
    const Situation& s = GetParam();
    ASSERT_TRUE(Start(s.kind));
    Game& game = Game::Instance();
    game.GetPlayer(0).Pocketed = s.pocketedA;
    game.GetPlayer(1).Pocketed = s.pocketedB;
    game.GetPlayer(0).Points = s.pointsA;
    game.GetPlayer(1).Points = s.pointsB;
    ui.UpdateIndicator(UserInterface::SlotScore);
    ManualClock time;
    static_cast<IndicatorTime*>(ui.GetIndicator(UserInterface::SlotTime))->Stopwatch().SetSource(time);
    game.StartTurn();
    Frame(0.02);
    time.Advance(84.3);
    ui.AddChatMessage("Osric: good luck, have fun", false);
    ui.AddChatMessage("me: you too", true);
    ui.AddChatMessage("Osric: nice break", false);
    UIFrameWork::Instance().PostEvent({int32_t(UIEventGameInfo), int32_t(GameInfoStateLines), "", 0});
    if (s.foul)
        ui.ActivateIndicator(UserInterface::SlotFoulMsg);
    cue.hitX = float(TableGeometry::Instance().BallRadius * 0.35);
    cue.hitY = float(TableGeometry::Instance().BallRadius * 0.5);
    cue.angle = 0.3f;
    cue.speed = 5200.0f;
    cue.scale = 0.62f;
    m_link.actions = s.actions | 1u << ActionAimMode;
    m_link.keys = 1u << 18;
    LookFromCueBall();
    Frame(0.02);
    GlobalTimer::Instance().elapsedTime = 0.5;
    Render(true);
    const std::vector<uint32_t> without = Render(false);
    const std::vector<uint32_t> with = Render(true);
    ASSERT_TRUE(draw2d::Image::FromArgb(with.data(), kWidth, kHeight)
                    .SavePng(std::string(PV_BIN_DIR) + "/../" + s.file));

    for (uint32_t slot = 0; slot < UserInterface::SlotCount; ++slot) {
        UserInterface::IndicatorPane* pane = ui.GetIndicator(slot);
        UIWindow* window = pane->GetWindow();
        if (!window->GetRenderGroup()->IsEnabled())
            continue;
        UIRect r = window->GetRect();
        if (slot == UserInterface::SlotScore && s.kind == GameKindSnooker)
            r = {0, 0, 242, 107};
        EXPECT_GT(Changed(with, without, r), 0.2) << "slot " << slot << " at " << r.x << ", " << r.y;
    }
    EXPECT_EQ(m_link.aimingDraws > 0, (s.actions & 1u << ActionAimingAid) != 0);
    auto* aiming = static_cast<IndicatorAiming*>(ui.GetIndicator(UserInterface::SlotAiming));
    EXPECT_EQ(aiming->IsShown(), (s.actions & 1u << ActionAimingAid) != 0);
    if (aiming->IsShown()) {
        const BallState cueBall = Balls::Instance().BallStates()[0];
        const float R = float(TableGeometry::Instance().BallRadius);
        EXPECT_TRUE(aiming->GetVolume().ContainsSphere(
            {float(cueBall.DisplayPosition.X), R, float(cueBall.DisplayPosition.Y)}, R))
            << "the aiming view's own volume holds the cue ball";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Games, HudDrawTest,
    ::testing::Values(Situation{GameKindPool, "game3d_hud_eightball.png", {1, 4, 6}, {10, 13}, 0, 0,
                                1u << ActionAimingAid, true},
                      Situation{GameKindNineBall, "game3d_hud_nineball.png", {1, 2, 3}, {}, 0, 0,
                                1u << ActionStroke, false},
                      Situation{GameKindSnooker, "game3d_hud_snooker.png", {}, {}, 45, 27, 1u << ActionQuickHelp,
                                true}));

}  // namespace
