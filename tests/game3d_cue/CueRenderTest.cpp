// The cue aiming at the cue ball over the racked eight-ball table, drawn offscreen through the
// assembled scene effect with its generated textures, and written as a PNG into the build folder:
// the cue lifted over an object ball behind the cue ball, its shadow on the cloth, the rail and that ball.
#include "game3d/cue/Cue.h"

#include "FakeCueHost.h"
#include "engine3d/render/RenderItem.h"
#include "game3d/balls/Balls.h"
#include "game3d/module/GameBallsHost.h"
#include "game3d/physics/Physics.h"
#include "game3d/play/Game.h"
#include "gamelink/InitialData.h"
#include "platform/draw2d/Image.h"
#include "platform/sys/Random15.h"
#include "tests/support/balls/BallServices.h"
#include "tests/support/world/SceneFixture.h"

#include <cmath>

namespace {

// The picture's size: the device starts at it, the projection takes its aspect, and Pixel and At
// index a read-back buffer of kWidth times kHeight entries, row by row.
constexpr int kWidth = 1024, kHeight = 768;
constexpr float Degree = 3.14159265358979323846f / 180.0f;

// Scene parts for SceneBuilder: ball and cue render items come from the Balls and Cue singletons,
// and nothing joins the intro track.
class CueParts final : public SceneGameParts {
public:
    uint32_t GetGameType() const override { return 0; }
    void CreateBallItems(RenderGroup* ballGroup, RenderGroup* shadowGroup) override {
        Balls::Instance().CreateRenderItems(ballGroup, shadowGroup);
    }
    void CreateCueItems(RenderGroup* slateShadowGroup, RenderGroup* boardShadowGroup) override {
        Cue::Instance().CreateRenderItems(slateShadowGroup, boardShadowGroup);
    }
    void AddToIntroTrack(IRenderObject*) override {}
};

// The picture's camera, for the balls' view volume.
class PictureHost final : public GameBallsHost {
public:
    // Returns what LookAt last stored, so the balls work with the same view volume as the picture.
    void GetCameraView(gfx::D3DXMATRIX& v, gfx::D3DXMATRIX& p, gfx::D3DXVECTOR3& e) const override {
        v = view, p = projection, e = eye;
    }
    void UpdateIndicator(uint32_t) override {}
    void SetCueVisible(bool) override {}
    bool AreDragActionsActive() const override { return false; }
    double FramesPerSecond() const override { return 60.0; }
    void RestartFrameClock() override {}

    gfx::D3DXMATRIX view, projection;
    gfx::D3DXVECTOR3 eye{0.0f, 0.0f, 0.0f};
};

class CueRenderTest : public SceneFixture {
protected:
    // Hosts are detached before each singleton is reset, since Cue, Balls and Game outlive the
    // fixture while the hosts and services they were handed are its members.
    void TearDown() override {
        cue.SetHost(nullptr);
        cue.Reset();
        game.StopClock();
        balls.SetHost(nullptr);
        balls.Reset();
        SceneFixture::TearDown();
    }

    // Table geometry is built first, then physics loads the table; the ball states are sized from
    // the rules game.Init sets up; the scene is built with these parts before the device starts,
    // whose result the test asserts.
    bool BuildAndStart() {
        TableGeometry& table = TableGeometry::Instance();
        table.Init(0);
        table.Build();
        Physics::Instance().LoadTable();
        InitialData data = InitialData::ModuleDefault();
        data.GameKind = 0;
        data.PlayMode = PlayModePractice;
        game.SetServices(&services);
        game.Init(data);
        balls.Reset();
        balls.SetHost(&pictureHost);
        balls.BallStates().assign(game.GetRules()->GetBallCount(), BallState{});
        cue.Reset();
        cue.BuildClearanceGeometry();
        cue.SetHost(&cueHost);
        Environment::Instance().Init();
        Environment::Instance().Build();
        SceneBuilder::Instance().SetGameParts(&parts);
        SceneBuilder::Instance().Build(0);
        return StartDevice(kWidth, kHeight);
    }

    // A fixed seed gives the same rack every run; each value joins two draws, the first shifted 15
    // bits up, so draws 1 and 2 give 32770.
    void Rack(uint32_t seed) {
        uint32_t values[Balls::kRackValues];
        sys::SeedRand15(seed);
        for (uint32_t& v : values)
            v = static_cast<uint32_t>(sys::Rand15()) << 15 | static_cast<uint32_t>(sys::Rand15());
        balls.SetRackSequence(values, Balls::kRackValues);
    }

    // The pocketed flag is cleared and the displayed position set too, since AimAt copies both
    // into the cue host.
    void Place(uint32_t ball, double x, double z) {
        BallState& state = balls.BallStates()[ball];
        state.Position = state.DisplayPosition = {x, z};
        state.Pocketed = 0;
    }

    void LookAt(const gfx::D3DXVECTOR3& eye, const gfx::D3DXVECTOR3& at) {
        const gfx::D3DXVECTOR3 up(0, 1, 0);
        gfx::D3DXMatrixLookAtLH(&pictureHost.view, &eye, &at, &up);
        gfx::D3DXMatrixPerspectiveFovLH(&pictureHost.projection, 0.75f, float(kWidth) / float(kHeight), 50.0f,
                                        30000.0f);
        pictureHost.eye = eye;
    }

    // The aiming camera behind the cue ball, looking along -z at it, 12 degrees down.
    void AimAt(const gfx::D3DXVECTOR3& centre) {
        // At 12 degrees sin is about 0.208 and cos about 0.978, putting the eye about 187 above
        // and 880 beyond the centre on +z.
        const float pitch = 12.0f * Degree, distance = 900.0f;
        const gfx::D3DXVECTOR3 eye(centre.x, centre.y + distance * std::sin(pitch),
                                   centre.z + distance * std::cos(pitch));
        const gfx::D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
        gfx::D3DXMATRIX view;
        gfx::D3DXMatrixLookAtLH(&view, &eye, &centre, &up);
        gfx::D3DXMatrixInverse(&cueHost.Camera.World, nullptr, &view);
        cueHost.Camera.Eye = eye;
        cueHost.Camera.Pitch = cueHost.Camera.AimPitch = pitch;
        cueHost.Centre = centre;
        cueHost.Input.AimMode = true;
        // Rebuilt from the current ball states, so AimAt must follow the Place calls it should
        // see.
        cueHost.Balls.clear();
        for (const BallState& state : balls.BallStates())
            cueHost.Balls.push_back({state.DisplayPosition.X, state.DisplayPosition.Y, state.Pocketed != 0});
    }

    // EXPECT_EQ, not ASSERT_EQ, checks the read-back because gtest's ASSERT macros only work in
    // functions returning void; a failed read is still reported.
    std::vector<uint32_t> Render() {
        gfx::Device* device = RenderContext::GetDevice();
        device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, 0xFF0C0E12, 1.0f, 0);
        device->BeginScene();
        device->SetTransform(gfx::D3DTS_VIEW, &pictureHost.view);
        device->SetTransform(gfx::D3DTS_PROJECTION, &pictureHost.projection);
        SceneController::Instance().Render();
        device->EndScene();
        std::vector<uint32_t> pixels;
        EXPECT_EQ(device->ReadBackBuffer(&pixels), gfx::S_OK);
        return pixels;
    }

    // TransformCoord divides by w; clip x from -1..1 maps to 0..kWidth and clip y, flipped, to
    // 0..kHeight, so clip (0, 0) lands on pixel (512, 384).
    std::pair<int, int> Pixel(const gfx::D3DXVECTOR3& world) const {
        gfx::D3DXMATRIX both;
        gfx::D3DXMatrixMultiply(&both, &pictureHost.view, &pictureHost.projection);
        gfx::D3DXVECTOR3 clip;
        gfx::D3DXVec3TransformCoord(&clip, &world, &both);
        return {int((clip.x + 1.0f) / 2.0f * kWidth), int((1.0f - clip.y) / 2.0f * kHeight)};
    }

    // Clamping makes an off-screen point read the nearest edge pixel; the index is row times
    // kWidth plus column, and the alpha byte is masked off.
    static uint32_t At(const std::vector<uint32_t>& pixels, std::pair<int, int> p) {
        return pixels[size_t(std::clamp(p.second, 0, kHeight - 1)) * kWidth +
                      size_t(std::clamp(p.first, 0, kWidth - 1))] &
               0xFFFFFF;
    }
    static int Red(uint32_t c) { return int((c >> 16) & 0xFF); }
    static int Green(uint32_t c) { return int((c >> 8) & 0xFF); }
    static int Blue(uint32_t c) { return int(c & 0xFF); }
    static int Brightness(uint32_t c) { return Red(c) + Green(c) + Blue(c); }

    Game& game = Game::Instance();
    Balls& balls = Balls::Instance();
    Cue& cue = Cue::Instance();
    BallServices services;
    PictureHost pictureHost;
    FakeCueHost cueHost;
    CueParts parts;
};

TEST_F(CueRenderTest, CueAimsAtTheCueBallWithItsShadow) {
    ASSERT_TRUE(BuildAndStart());
    Rack(7);
    const TableGeometry& g = TableGeometry::Instance();
    const float R = float(g.BallRadius);
    // The cue ball beyond the centre aimed at the rack, an object ball under the cue 250 mm behind it.
    const gfx::D3DXVECTOR3 c(float(g.Centre.X) + 120.0f, R, float(g.Centre.Y) + 150.0f);
    // Ball 0 is the cue ball at c; ball 9 lies 250 further along +z, the side the aiming camera
    // looks from, under the cue's shaft.
    Place(0, c.x, c.z);
    Place(9, c.x + 4.0f, c.z + 250.0f);
    AimAt(c);
    LookAt({c.x + 1050.0f, 760.0f, c.z + 650.0f}, {c.x - 150.0f, 0.0f, c.z - 250.0f});
    balls.UpdateWorldMatrices();
    cue.Update(0.02);

    RenderItem* item = cue.GetRenderItem();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsEnabled());
    const CueShadow& shadow = cue.Shadow();
    ASSERT_NE(shadow.SlateStrip(), nullptr);
    ASSERT_NE(shadow.BoardStrip(), nullptr);
    ASSERT_NE(shadow.BallStrip(), nullptr);
    EXPECT_EQ(shadow.SlateStrip()->GetTechnique(), "RenderCueShadow");
    EXPECT_EQ(shadow.BallStrip()->GetTechnique(), "RenderCueAtBallShadow");
    ASSERT_EQ(shadow.SlateStrip()->Strips().size(), 1u);
    // The object ball under the cue carries a draped shadow; the cue ball none.
    EXPECT_TRUE(shadow.BallStrip()->IsEnabled());
    ASSERT_FALSE(shadow.BallStrip()->Strips().empty());
    // Each draped strip joins two neighbouring 20-point polylines over the ball, hence 40
    // vertices.
    for (const auto& strip : shadow.BallStrip()->Strips())
        EXPECT_EQ(strip.size(), 40u);

    const std::vector<uint32_t> pixels = Render();
    ASSERT_TRUE(draw2d::Image::FromArgb(pixels.data(), kWidth, kHeight)
                    .SavePng(std::string(PV_BIN_DIR) + "/../game3d_cue_aiming.png"));

    // The shaft halfway between the tip and the object ball: pale maple, not cloth.
    const gfx::D3DXMATRIX& world = item->GetWorldMatrix();
    // The translation row is the tip and the third row the cue's local +z; the butt lies along -d,
    // so tip - d * 120 is 120 back on the shaft.
    const gfx::D3DXVECTOR3 tip(world._41, world._42, world._43), d(world._31, world._32, world._33);
    const uint32_t shaft = At(pixels, Pixel(tip - d * 120.0f));
    // Pale maple: red above green above blue, and over 300 of a possible 765.
    EXPECT_GT(Red(shaft), Green(shaft)) << std::hex << shaft;
    EXPECT_GT(Green(shaft), Blue(shaft)) << std::hex << shaft;
    EXPECT_GT(Brightness(shaft), 300) << std::hex << shaft;

    // The shadow darkens the cloth under the cue, between the two balls, against open cloth beside it
    // on the camera's side (the raised cue itself shows farther up the picture).
    const Point2D centre = g.Centre;
    // A point back along the cue, dropped to the bed and pushed 1% farther from the table centre,
    // the outward shift the shadow lines give the tip; aside moves along x, so 90 lands on open
    // cloth.
    auto onCloth = [&](float back, float aside) {
        const gfx::D3DXVECTOR3 p = tip - d * back;
        return gfx::D3DXVECTOR3(p.x + 0.01f * (p.x - float(centre.X)) + aside, 0.0f,
                                p.z + 0.01f * (p.z - float(centre.Y)));
    };
    const uint32_t shaded = At(pixels, Pixel(onCloth(150.0f, 0.0f)));
    const uint32_t open = At(pixels, Pixel(onCloth(150.0f, 90.0f)));
    // Shadow means more than 20 darker in summed brightness than the open sample.
    EXPECT_LT(Brightness(shaded) + 20, Brightness(open)) << std::hex << shaded << " " << open;
    EXPECT_GT(Green(shaded), Red(shaded)) << "still cloth under the shadow " << std::hex << shaded;
}

}  // namespace
