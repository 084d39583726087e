// The whole head-up display over the racked table on a real device, for eight-ball, nine-ball and
// snooker, written as PNGs into the build folder; each indicator's window changes the picture.
#include "HudFixture.h"

#include "game3d/module/GameBallsHost.h"
#include "tests/support/world/SceneFixture.h"

#include "engine3d/render/RenderContext.h"
#include "game3d/balls/Balls.h"
#include "game3d/hud/IndicatorAiming.h"
#include "game3d/hud/IndicatorTime.h"
#include "game3d/physics/Physics.h"
#include "game3d/view/PlayControl.h"
#include "platform/draw2d/Image.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Font.h"
#include "platform/sys/Random15.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

#include <cmath>

namespace {

// The device size; Changed indexes pixels by rows of kWidth, so it has to match the device that
// Start opens.
constexpr int kWidth = 1024, kHeight = 768;

// The ball set behind the link: its states, its cue ball and its aiming draw.
class DrawLink final : public RecordingLink {
public:
    // Ball states and aiming draws go to the real ball set here, so the aiming aid draws real
    // balls and aimingDraws still counts each draw.
    std::vector<BallState>& BallStates() override { return Balls::Instance().BallStates(); }
    BallState CueBallState() const override { return Balls::Instance().BallStates()[0]; }
    void RenderBallsForAiming(const gfx::D3DXMATRIX& view, const ViewVolume& volume) override {
        ++aimingDraws;
        Balls::Instance().RenderForAiming(view, volume);
    }
};

// Hands the balls the camera that LookFromCueBall stores, a fixed 30 frames per second, and no-op
// answers for cue visibility, dragging and the frame clock.
class DrawBallsHost final : public GameBallsHost {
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

// The scene's game parts with the ball set's render items.
class DrawParts final : public RecordingGameParts {
public:
    DrawParts() : RecordingGameParts(0) {}
    // Reports the game type of the rules Game::Init chose, so the scene is built for the same
    // kind.
    uint32_t GetGameType() const override { return Game::Instance().GetRules()->GetGameType(); }
    void CreateBallItems(RenderGroup* ballGroup, RenderGroup* shadowGroup) override {
        Balls::Instance().CreateRenderItems(ballGroup, shadowGroup);
    }
};

// One picture per game kind: each player's pocketed balls and points, the action bits put on the
// link, and whether the foul message is shown.
struct Situation {
    uint32_t kind;
    const char* file;
    std::vector<uint32_t> pocketedA, pocketedB;
    uint8_t pointsA, pointsB;
    uint32_t actions;
    bool foul;
};

// Printed by its picture: the raw bytes would put an address into the test's name.
void PrintTo(const Situation& situation, std::ostream* out) { *out << situation.file; }

class HudDrawTest : public SceneFixture, public ::testing::WithParamInterface<Situation> {
protected:
    // Undoes Start in reverse order, down to the ball host, the rack and the frame time, so the
    // next situation starts from nothing.
    void TearDown() override {
        ui.Release();
        ui.SetHost(nullptr, nullptr);
        UIFrameWork::Instance().Release();
        SceneFixture::TearDown();
        Game::Instance().StopClock();
        Game::Instance().SetServices(nullptr);
        Balls::Instance().SetHost(nullptr);
        Balls::Instance().Reset();
        GlobalTimer::Instance().elapsedTime = 0.0;
    }

    // The module's start-up order: game, table, room, scene with the balls, head-up display, device.
    bool Start(uint32_t kind) {
        TableGeometry& table = TableGeometry::Instance();
        // Passes the game kind straight to the table, whereas HudFixture::StartGame passes 2 for
        // snooker and 0 for the others.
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
        // One default state per ball that the rules count, in place before the scene is built over
        // them.
        balls.BallStates().assign(Game::Instance().GetRules()->GetBallCount(), BallState{});
        BuildScene(kind, 1, m_parts);
        uint32_t values[Balls::kRackValues];
        // The fixed seed makes the rack, and so the picture, the same on every run; each value
        // joins two 15-bit draws, the first as the high bits.
        sys::SeedRand15(11);
        for (uint32_t& v : values)
            v = uint32_t(sys::Rand15()) << 15 | uint32_t(sys::Rand15());
        balls.SetRackSequence(values, Balls::kRackValues);
        ui.SetHost(&m_link, &m_cue);
        ui.CreateIndicators();
        gfx::SetFontFolder(PV_DIST_DIR "/Fonts/");
        if (!StartDevice(kWidth, kHeight))
            return false;
        // Once the device exists, the framework is told to set up its device resources.
        UIFrameWork::Instance().OnResetDevice();
        return true;
    }

    void Frame(double seconds) {
        GlobalTimer::Instance().elapsedTime = seconds;
        ui.Update();
    }

    // The player's view: behind the cue ball, looking over it towards the rack.
    void LookFromCueBall() {
        // Puts the eye 700 units behind the cue ball on the line towards the table centre, 300 up,
        // and aims 1100 units past the ball at table level; table Y becomes world Z. For a cue
        // ball at (0,0) and a centre at (300,400), the length is 500 and the unit vector
        // (0.6,0.8), giving eye (-420,300,-560) and target (660,0,880).
        const TableGeometry& g = TableGeometry::Instance();
        const Point2D cueBall = Balls::Instance().BallStates()[0].DisplayPosition;
        const double dx = g.Centre.X - cueBall.X, dy = g.Centre.Y - cueBall.Y, length = std::hypot(dx, dy);
        const float ux = float(dx / length), uy = float(dy / length);
        const gfx::D3DXVECTOR3 eye(float(cueBall.X) - ux * 700.0f, 300.0f, float(cueBall.Y) - uy * 700.0f);
        const gfx::D3DXVECTOR3 at(float(cueBall.X) + ux * 1100.0f, 0.0f, float(cueBall.Y) + uy * 1100.0f);
        const gfx::D3DXVECTOR3 up(0, 1, 0);
        gfx::D3DXMatrixLookAtLH(&m_ballsHost.view, &eye, &at, &up);
        // A 0.8 radian field of view at the device's 1024/768 aspect, with near and far planes at
        // 30 and 30000.
        gfx::D3DXMatrixPerspectiveFovLH(&m_ballsHost.projection, 0.8f, float(kWidth) / float(kHeight), 30.0f, 30000.0f);
        m_ballsHost.eye = eye;
        // The link gets the same eye and target, so the display's GetCameraEyeAndLookAt agrees
        // with the balls' view matrix.
        m_link.eye = eye;
        m_link.lookAt = at;
    }

    // Switching only the desktop's render group makes two renders differ by the interface alone;
    // the frame is cleared to a fixed colour and read back as 32-bit pixels.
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
    FixedCue m_cue;
    DrawBallsHost m_ballsHost;
    DrawParts m_parts;
    UserInterface& ui = UserInterface::Instance();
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
    // The shot clock reads the hand-driven clock, so the 84.3 s added after the turn starts is
    // what it shows.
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
    m_cue.hitX = float(TableGeometry::Instance().BallRadius * 0.35);
    m_cue.hitY = float(TableGeometry::Instance().BallRadius * 0.5);
    m_cue.angle = 0.3f;
    m_cue.speed = 5200.0f;
    m_cue.scale = 0.62f;
    // Aim mode is always on, plus the situation's own action bit.
    m_link.actions = s.actions | 1u << ActionAimMode;
    m_link.keys = 1u << 18;
    LookFromCueBall();
    Frame(0.02);
    GlobalTimer::Instance().elapsedTime = 0.5;
    // The pixels of this first render are not kept; only the two renders after it are compared.
    Render(true);
    const std::vector<uint32_t> without = Render(false);
    const std::vector<uint32_t> with = Render(true);
    ASSERT_TRUE(
        draw2d::Image::FromArgb(with.data(), kWidth, kHeight).SavePng(std::string(PV_BIN_DIR) + "/../" + s.file));

    // Every indicator whose window is enabled must have more than a fifth of its pixels changed by
    // the interface; disabled ones are skipped.
    for (uint32_t slot = 0; slot < UserInterface::SlotCount; ++slot) {
        UserInterface::IndicatorPane* pane = ui.GetIndicator(slot);
        UIWindow* window = pane->GetWindow();
        if (!window->GetRenderGroup()->IsEnabled())
            continue;
        UIRect r = window->GetRect();
        // For snooker the score is measured over a fixed 242 by 107 area at the top left instead
        // of its window.
        if (slot == UserInterface::SlotScore && s.kind == GameKindSnooker)
            r = {0, 0, 242, 107};
        EXPECT_GT(Changed(with, without, r), 0.2) << "slot " << slot << " at " << r.x << ", " << r.y;
    }
    // The balls are drawn for aiming exactly when the situation sets ActionAimingAid.
    EXPECT_EQ(m_link.aimingDraws > 0, (s.actions & 1u << ActionAimingAid) != 0);
    auto* aiming = static_cast<IndicatorAiming*>(ui.GetIndicator(UserInterface::SlotAiming));
    EXPECT_EQ(aiming->IsShown(), (s.actions & 1u << ActionAimingAid) != 0);
    if (aiming->IsShown()) {
        const BallState cueBall = Balls::Instance().BallStates()[0];
        const float R = float(TableGeometry::Instance().BallRadius);
        // A sphere of the ball radius, centred one radius above the cue ball's table position,
        // must lie inside the aiming indicator's view volume.
        EXPECT_TRUE(aiming->GetVolume().ContainsSphere(
            {float(cueBall.DisplayPosition.X), R, float(cueBall.DisplayPosition.Y)}, R))
            << "the aiming view's own volume holds the cue ball";
    }
}

// The exit dialog of an online game and the result dialog after the lobby's answer, over the table.
TEST_F(HudDrawTest, ExitAndResultDialogs) {
    // Start always sets up an online game, so Enter in the exit dialog surrenders and waits for an
    // answer.
    ASSERT_TRUE(Start(GameKindPool));
    LookFromCueBall();
    UIFrameWork::Instance().MsgProc(nullptr, win::WM_KEYDOWN, win::VK_ESCAPE, 0);
    Frame(0.02);
    ASSERT_TRUE(ui.GetExitWindow()->HasState(UIWindow::StateOpen));
    const std::vector<uint32_t> without = Render(false);
    std::vector<uint32_t> with = Render(true);
    ASSERT_TRUE(draw2d::Image::FromArgb(with.data(), kWidth, kHeight)
                    .SavePng(std::string(PV_BIN_DIR) + "/../game3d_hud_exit.png"));
    // The dialog is 512 square and centred: (1024-512)/2 = 256 across, (768-512)/2 = 128 down.
    EXPECT_EQ(ui.GetExitWindow()->GetRect(), (UIRect{(kWidth - 512) / 2, (kHeight - 512) / 2, 512, 512}));
    // A 360 square at (332,214), inside the dialog, must be more than half changed by the
    // interface.
    EXPECT_GT(Changed(with, without, {kWidth / 2 - 180, kHeight / 2 - 170, 360, 360}), 0.5);

    UIFrameWork::Instance().MsgProc(nullptr, win::WM_KEYDOWN, win::VK_RETURN, 0);
    Frame(0.02);
    ASSERT_EQ(m_link.gameOversSent.size(), 1u);
    Game::Instance().EndGame(EndSurrender, true, true);
    Frame(0.02);
    ASSERT_TRUE(ui.GetResultWindow()->HasState(UIWindow::StateOpen));
    with = Render(true);
    ASSERT_TRUE(draw2d::Image::FromArgb(with.data(), kWidth, kHeight)
                    .SavePng(std::string(PV_BIN_DIR) + "/../game3d_hud_result.png"));
    // The result picture is compared with the same interface-free render taken before the exit.
    EXPECT_GT(Changed(with, without, {kWidth / 2 - 180, kHeight / 2 - 170, 360, 360}), 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Games, HudDrawTest,
    ::testing::Values(
        Situation{GameKindPool, "game3d_hud_eightball.png", {1, 4, 6}, {10, 13}, 0, 0, 1u << ActionAimingAid, true},
        Situation{GameKindNineBall, "game3d_hud_nineball.png", {1, 2, 3}, {}, 0, 0, 1u << ActionStroke, false},
        Situation{GameKindSnooker, "game3d_hud_snooker.png", {}, {}, 45, 27, 1u << ActionQuickHelp, true}),
    // Named after the picture, so the test names stay the same from build to build.
    [](const ::testing::TestParamInfo<Situation>& info) {
        // Strips the "game3d_hud_" prefix and the extension, so "game3d_hud_eightball.png" becomes
        // "eightball".
        std::string name = info.param.file;
        name = name.substr(std::string("game3d_hud_").size());
        return name.substr(0, name.find('.'));
    });

}  // namespace
