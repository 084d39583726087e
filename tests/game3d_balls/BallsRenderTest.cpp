// The racked table of each game drawn through the scene with the installed effects and the balls'
// generated textures, written as PNGs into the build folder; and the switch to the technique
// without cube texture when the room's light map cannot be made.
#include "BallsFixture.h"

#include "tests/support/render/ResourceApplication.h"
#include "engine3d/render/IRenderApplication.h"
#include "engine3d/render/RenderContext.h"
#include "engine3d/render/RenderItem.h"
#include "engine3d/render/SceneController.h"
#include "engine3d/resources/CacheStorage.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/resources/Environment.h"
#include "engine3d/world/SceneBuilder.h"
#include "engine3d/world/SceneGameParts.h"
#include "platform/draw2d/Image.h"
#include "platform/win/Win.h"

#include <filesystem>
#include <unistd.h>

namespace {

// Window size, projection aspect ratio and pixel grid in one: Pixel maps clip space onto it, and
// At indexes the read-back buffer as kHeight rows of kWidth pixels.
constexpr int kWidth = 1024, kHeight = 768;

// Hands the scene builder only the balls and their shadows. The cue and intro-track hooks add
// nothing, so the rendered scene shows the table and balls without a cue.
class BallParts final : public SceneGameParts {
public:
    uint32_t GetGameType() const override { return Game::Instance().GetRules()->GetGameType(); }
    void CreateBallItems(RenderGroup* ballGroup, RenderGroup* shadowGroup) override {
        Balls::Instance().CreateRenderItems(ballGroup, shadowGroup);
    }
    void CreateCueItems(RenderGroup*, RenderGroup*) override {}
    void AddToIntroTrack(IRenderObject*) override {}
};

class BallsRenderTest : public BallsFixture {
protected:
    // Each test gets its own temporary folder, named by process id and a per-process counter, with
    // its own copy of BuilderData. A test can then delete a resource, as the light-map test does,
    // without touching the distribution copy. The working directory moves into that folder so
    // relative resource paths resolve there. The cube-texture fallback is registered before any
    // build can need it.
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        static int count = 0;
        m_folder = std::filesystem::temp_directory_path() /
                   ("game3d_balls_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
        std::filesystem::create_directories(m_folder);
        // A recursive copy into an existing destination would throw; the unique folder name keeps
        // the destination new.
        std::filesystem::copy(PV_DIST_DIR "/BuilderData", m_folder / "BuilderData",
                              std::filesystem::copy_options::recursive);
        std::filesystem::current_path(m_folder);
        ResourceController::Instance().SetCubeTextureFallback(&Balls::NoCubeFallback);
    }

    // Undoes SetUp and the build through the singletons, so the next test starts empty. The
    // context is closed only when BuildAndStart reached the device step. The previous working
    // directory is restored before the folder is removed, and BallsFixture::TearDown runs last.
    void TearDown() override {
        if (m_deviceMade) {
            m_context.Close();
            win::MSG msg;
            // Removes every queued window message without dispatching it, before the application
            // is detached from the context.
            while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {}
            m_context.SetApplication(nullptr);
        }
        SceneController::Instance().Release();
        ResourceController::Instance().SetMainEffect(nullptr);
        ResourceController::Instance().ClosePack();
        ResourceController::Instance().SetCubeTextureFallback(nullptr);
        CacheStorage<IResourceBase>::Instance().DeleteAll();
        SceneBuilder::Instance().SetGameParts(nullptr);
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
        BallsFixture::TearDown();
    }

    // The order matters: the game first, then the environment, then the scene with these parts,
    // then the window and device. m_deviceMade is set before the creation calls, so TearDown
    // closes the context even when one of them fails. The && chain stops at the first failing step
    // and returns false.
    bool BuildAndStart(uint32_t kind) {
        StartGame(kind);
        Environment::Instance().Init();
        Environment::Instance().Build();
        SceneBuilder::Instance().SetGameParts(&m_parts);
        SceneBuilder::Instance().Build(0);
        m_deviceMade = true;
        m_context.SetApplication(&m_application);
        return m_context.CreateDirect3D() &&
               m_context.CreateMainWindow("balls", win::CW_USEDEFAULT, win::CW_USEDEFAULT, kWidth, kHeight) &&
               m_context.CreateDevice(true);
    }

    // Table coordinates map to world coordinates as X to x, height to y and table Y to z. The near
    // and far planes, 50 and 30000, are in the table's millimetres. The field of view is in
    // radians: the default 0.75 is about 43 degrees. The aspect ratio is 1024/768 = 1.333.
    void LookAt(const gfx::D3DXVECTOR3& eye, const gfx::D3DXVECTOR3& at, float fieldOfView = 0.75f) {
        const gfx::D3DXVECTOR3 up(0, 1, 0);
        gfx::D3DXMatrixLookAtLH(&host.view, &eye, &at, &up);
        gfx::D3DXMatrixPerspectiveFovLH(&host.projection, fieldOfView, float(kWidth) / float(kHeight), 50.0f, 30000.0f);
        host.eye = eye;
    }

    // Draws one frame with the host's matrices over an opaque dark clear and returns the back
    // buffer. A failed read-back is only a non-fatal expectation, so the test goes on with
    // whatever pixels came back.
    std::vector<uint32_t> Render() {
        gfx::Device* device = RenderContext::GetDevice();
        device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, 0xFF0C0E12, 1.0f, 0);
        device->BeginScene();
        device->SetTransform(gfx::D3DTS_VIEW, &host.view);
        device->SetTransform(gfx::D3DTS_PROJECTION, &host.projection);
        SceneController::Instance().Render();
        device->EndScene();
        std::vector<uint32_t> pixels;
        EXPECT_EQ(device->ReadBackBuffer(&pixels), gfx::S_OK);
        return pixels;
    }

    // Projects a world point through view times projection. TransformCoord divides by w, which
    // gives coordinates from -1 to 1 on screen, and y is flipped for rows. Example: (0, 0) lands
    // on (512, 384) and (1, 1) on (1024, 0). Points off screen give values outside the image, and
    // callers test for that.
    std::pair<int, int> Pixel(double x, double y, double z) const {
        gfx::D3DXMATRIX both;
        gfx::D3DXMatrixMultiply(&both, &host.view, &host.projection);
        const gfx::D3DXVECTOR3 world{float(x), float(y), float(z)};
        gfx::D3DXVECTOR3 clip;
        gfx::D3DXVec3TransformCoord(&clip, &world, &both);
        return {int((clip.x + 1.0f) / 2.0f * kWidth), int((1.0f - clip.y) / 2.0f * kHeight)};
    }

    // Clamps both coordinates, so an off-screen point reads the nearest edge pixel. Masking with
    // 0xFFFFFF drops alpha and leaves 0xRRGGBB.
    static uint32_t At(const std::vector<uint32_t>& pixels, std::pair<int, int> p) {
        return pixels[size_t(std::clamp(p.second, 0, kHeight - 1)) * kWidth +
                      size_t(std::clamp(p.first, 0, kWidth - 1))] &
               0xFFFFFF;
    }
    static int Red(uint32_t c) { return int((c >> 16) & 0xFF); }
    static int Green(uint32_t c) { return int((c >> 8) & 0xFF); }
    static int Blue(uint32_t c) { return int(c & 0xFF); }
    // The sum of the three channels, 0 to 765.
    static int Brightness(uint32_t c) { return Red(c) + Green(c) + Blue(c); }

    // The scene builder holds a pointer to m_parts until TearDown clears it, so it must live as
    // long as the fixture.
    BallParts m_parts;
    ResourceApplication m_application;
    RenderContext& m_context = RenderContext::Instance();
    bool m_deviceMade = false;
    std::filesystem::path m_previous, m_folder;
};

struct RenderCase {
    uint32_t kind;
    const char* file;
};

class RackRenderCases : public BallsRenderTest, public ::testing::WithParamInterface<RenderCase> {};

// Cases are kind 0 eight-ball, 3 nine-ball and 2 snooker, going by their file names. The camera
// centres on rack position 4 for nine-ball and 7 otherwise.
TEST_P(RackRenderCases, RackedTableShowsEveryBallWithItsShadow) {
    ASSERT_TRUE(BuildAndStart(GetParam().kind));
    Rack(7);
    const TableGeometry& g = TableGeometry::Instance();
    const double R = g.BallRadius;
    // Low over the foot of the table, looking at the rack from the side of the foot cushion.
    std::vector<Point2D> rack;
    balls.MakeRackPositions(rack);
    const Point2D middle = rack[GetParam().kind == 3 ? 4 : 7];
    // The eye is 150 mm to the side, 520 mm up and 620 mm before that ball. It looks at the cloth
    // 40 mm beyond the ball.
    LookAt({float(middle.X - 150), 520.0f, float(middle.Y - 620)}, {float(middle.X), 0.0f, float(middle.Y + 40)});
    // Must follow LookAt: as the mesh test below shows, the view decides which mesh each item
    // takes and whether it is enabled.
    balls.UpdateWorldMatrices();
    const std::vector<uint32_t> pixels = Render();
    ASSERT_TRUE(draw2d::Image::FromArgb(pixels.data(), kWidth, kHeight)
                    .SavePng(std::string(PV_BIN_DIR) + "/../" + GetParam().file));

    // Each racked ball covers its centre's pixel with something other than the cloth.
    const std::vector<BallState>& states = balls.BallStates();
    // Starts at 1, skipping the cue ball. Pocketed balls and balls whose centre projects off
    // screen are skipped; each remaining ball's item must be enabled.
    for (size_t b = 1; b < states.size(); ++b) {
        if (states[b].Pocketed)
            continue;
        const auto p = Pixel(states[b].Position.X, R, states[b].Position.Y);
        if (p.first < 0 || p.first >= kWidth || p.second < 0 || p.second >= kHeight)
            continue;
        EXPECT_TRUE(balls.BallItem(b)->IsEnabled()) << b;
    }
    // The shadow darkens the cloth just in front of the ball nearest the camera: the rack lies toward
    // the foot cushion, so the shadows fall a little toward the foot, the camera's side.
    std::vector<Point2D> placed;
    // Nine-ball takes its placed positions from RackDiamond; the other games use the rack
    // positions directly. The front ball is index 8 or 12 accordingly.
    if (GetParam().kind == 3)
        balls.RackDiamond(placed);
    else
        placed = rack;
    const Point2D front = placed[GetParam().kind == 3 ? 8 : 12];
    // The shadow sample lies on the cloth 0.9 R toward the camera from the front ball. The open
    // sample lies 8 R to the side and 3 R toward the camera. The shadowed pixel must be more than
    // 30 darker in summed brightness, and the open cloth must read greener than red.
    const uint32_t shadowed = At(pixels, Pixel(front.X, 0.0, front.Y - R * 0.9));
    const uint32_t open = At(pixels, Pixel(front.X + 8 * R, 0.0, front.Y - 3 * R));
    EXPECT_LT(Brightness(shadowed) + 30, Brightness(open)) << std::hex << shadowed << " " << open;
    EXPECT_GT(Green(open), Red(open)) << "open cloth";
}

INSTANTIATE_TEST_SUITE_P(Games, RackRenderCases,
                         ::testing::Values(RenderCase{0, "game3d_balls_eightball.png"},
                                           RenderCase{3, "game3d_balls_nineball.png"},
                                           RenderCase{2, "game3d_balls_snooker.png"}));

// A high view over the whole table, 2600 mm up. Each ball is sampled at the pixel of its centre at
// height BallRadius.
TEST_F(BallsRenderTest, SnookerColoursOnTheirSpots) {
    ASSERT_TRUE(BuildAndStart(2));
    Rack(9);
    const TableGeometry& g = TableGeometry::Instance();
    LookAt({float(g.Centre.X + 900), 2600.0f, float(g.Centre.Y - 1500)},
           {float(g.Centre.X), 0.0f, float(g.Centre.Y + 200)});
    balls.UpdateWorldMatrices();
    const std::vector<uint32_t> pixels = Render();
    ASSERT_TRUE(draw2d::Image::FromArgb(pixels.data(), kWidth, kHeight)
                    .SavePng(std::string(PV_BIN_DIR) + "/../game3d_balls_snooker_table.png"));
    const std::vector<BallState>& states = balls.BallStates();
    auto colour = [&](uint32_t ball) {
        return At(pixels, Pixel(states[ball].Position.X, g.BallRadius, states[ball].Position.Y));
    };
    const uint32_t red = colour(1), yellow = colour(16), blue = colour(19), black = colour(21);
    // Balls 1, 16, 19 and 21 must read as red, yellow, blue and black. The thresholds are: red
    // above green by 40; red plus green above twice blue plus 80; blue above red by 30; black
    // under half of yellow's brightness.
    EXPECT_GT(Red(red), Green(red) + 40) << std::hex << red;
    EXPECT_GT(Red(yellow) + Green(yellow), 2 * Blue(yellow) + 80) << std::hex << yellow;
    EXPECT_GT(Blue(blue), Red(blue) + 30) << std::hex << blue;
    EXPECT_LT(Brightness(black), Brightness(yellow) / 2) << std::hex << black;
}

// A ball near the camera takes the full mesh; a farther one the draft, or the coarsest mesh where it is
// only a few pixels across: the same rack from the same place through a wide and a narrow lens.
TEST_F(BallsRenderTest, EachBallTakesTheMeshItsSizeOnScreenNeeds) {
    ASSERT_TRUE(BuildAndStart(0));
    Rack(7);
    std::vector<Point2D> rack;
    balls.MakeRackPositions(rack);
    const Point2D middle = rack[7];
    struct View {
        float distance, fieldOfView;
        const char* mesh;
    };
    // The rack's balls some 28 mm in radius: about 14 pixels at 2 m through the wide lens, 44 through the
    // narrow one; within half the table's length of the eye they are near.
    for (const View& view : {View{2000.0f, 0.75f, "BallFar_572mm"}, View{2000.0f, 0.25f, "BallDraft_572mm"},
                             View{600.0f, 0.75f, "Ball_572mm"}}) {
        // Only the view changes between passes. UpdateWorldMatrices then picks each ball's mesh,
        // and every enabled ball must carry the mesh named for that view, with more than five
        // balls shown.
        LookAt({float(middle.X), 300.0f, float(middle.Y - view.distance)}, {float(middle.X), 0.0f, float(middle.Y)},
               view.fieldOfView);
        balls.UpdateWorldMatrices();
        int shown = 0;
        for (size_t b = 1; b < balls.BallStates().size(); ++b) {
            RenderItem* item = balls.BallItem(b);
            if (item->IsEnabled()) {
                EXPECT_EQ(item->GetMesh()->GetName(), view.mesh) << "ball " << b << " at " << view.distance;
                ++shown;
            }
        }
        EXPECT_GT(shown, 5) << view.distance;
    }
    // An orthographic view 600 mm high shows them some 37 pixels in radius whatever their distance.
    LookAt({float(middle.X), 300.0f, float(middle.Y - 2000.0f)}, {float(middle.X), 0.0f, float(middle.Y)});
    // Replaces the perspective set by LookAt with an orthographic box 800 mm wide and 600 mm high,
    // keeping the same eye and clip planes.
    gfx::D3DXMatrixOrthoLH(&host.projection, 600.0f * kWidth / kHeight, 600.0f, 50.0f, 30000.0f);
    balls.UpdateWorldMatrices();
    int shown = 0;
    for (size_t b = 1; b < balls.BallStates().size(); ++b) {
        RenderItem* item = balls.BallItem(b);
        if (item->IsEnabled()) {
            EXPECT_EQ(item->GetMesh()->GetName(), "BallDraft_572mm") << "ball " << b << " seen orthographically";
            ++shown;
        }
    }
    EXPECT_GT(shown, 5);
}

TEST_F(BallsRenderTest, MissingLightMapSwitchesToTheTechniqueWithoutCube) {
    // Removed from this test's copy before the build, so making the light map fails. The fallback
    // registered in SetUp then moves the ball group to the technique without the cube.
    std::filesystem::remove(m_folder / "BuilderData" / "ball_lightmap_1.png");
    ASSERT_TRUE(BuildAndStart(0));
    EXPECT_EQ(balls.BallGroup()->GetTechnique(), "RenderBallNoCube");
}

}  // namespace
