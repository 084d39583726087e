// The assembled table drawn through the render tree with the installed scene effects, for both
// tables and every room style's wood, written as PNGs into the build folder; and the description
// check: every resource the scene registers is described by the effect, exists in the installation,
// and every technique the tree names is in the effect.
#include "tests/support/world/SceneFixture.h"

#include "platform/draw2d/Image.h"
#include "engine3d/resources/ResourceDescriptions.h"
#include "platform/gfx/Effect.h"

#include <algorithm>
#include <set>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
// This is the clear colour without alpha. A sampled pixel equal to it means nothing was drawn
// there.
constexpr uint32_t kBackground = 0x0C0E12;

// Walks the render tree depth first and only descends into RenderGroup nodes. Empty technique
// names are skipped, and the set removes duplicates.
void CollectTechniques(const IRenderObject* object, std::set<std::string>& techniques) {
    if (!object->GetTechnique().empty())
        techniques.insert(object->GetTechnique());
    if (const auto* group = dynamic_cast<const RenderGroup*>(object))
        for (const IRenderObject* child : group->Children())
            CollectTechniques(child, techniques);
}

struct Camera {
    gfx::D3DXMATRIX view, projection;

    // Builds a left-handed view with y up and a perspective of 1.1 rad vertical field, 1024/768
    // aspect, and depth 50 to 30000. Render sets these same matrices, so Pixel predicts where
    // points land.
    Camera(const gfx::D3DXVECTOR3& eye, const gfx::D3DXVECTOR3& at) {
        const gfx::D3DXVECTOR3 up(0, 1, 0);
        gfx::D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        gfx::D3DXMatrixPerspectiveFovLH(&projection, 1.1f, float(kWidth) / float(kHeight), 50.0f, 30000.0f);
    }

    // The pixel a world point lands on.
    std::pair<int, int> Pixel(double x, double y, double z) const {
        gfx::D3DXMATRIX both;
        gfx::D3DXMatrixMultiply(&both, &view, &projection);
        const gfx::D3DXVECTOR3 world{float(x), float(y), float(z)};
        gfx::D3DXVECTOR3 clip;
        // TransformCoord divides by w, leaving x and y in [-1, 1] for points in view.
        gfx::D3DXVec3TransformCoord(&clip, &world, &both);
        // Maps clip space to pixels with y flipped: clip (0, 0) gives (512, 384), and clip.x = 1
        // gives 1024, which is outside the image.
        return {int((clip.x + 1.0f) / 2.0f * kWidth), int((1.0f - clip.y) / 2.0f * kHeight)};
    }
};

class SceneRenderTest : public SceneFixture {
protected:
    std::vector<uint32_t> Render(const Camera& camera) {
        gfx::Device* device = RenderContext::GetDevice();
        // Colour and depth are both cleared, with the alpha forced opaque.
        device->Clear(0, nullptr, gfx::D3DCLEAR_TARGET | gfx::D3DCLEAR_ZBUFFER, 0xFF000000 | kBackground, 1.0f, 0);
        device->BeginScene();
        device->SetTransform(gfx::D3DTS_VIEW, &camera.view);
        device->SetTransform(gfx::D3DTS_PROJECTION, &camera.projection);
        SceneController::Instance().Render();
        device->EndScene();
        std::vector<uint32_t> pixels;
        EXPECT_EQ(device->ReadBackBuffer(&pixels), gfx::S_OK);
        return pixels;
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, std::pair<int, int> p) {
        // An out-of-range point is reported as a failure, but the index is still clamped so the
        // read stays inside the buffer.
        EXPECT_TRUE(p.first >= 0 && p.first < kWidth && p.second >= 0 && p.second < kHeight)
            << p.first << ", " << p.second;
        // The row-major index is row times width plus column. The alpha is masked off so the value
        // compares directly with kBackground.
        return pixels[size_t(std::clamp(p.second, 0, kHeight - 1)) * kWidth + std::clamp(p.first, 0, kWidth - 1)] &
               0xFFFFFF;
    }
};

// These extract channels from a 0xRRGGBB value.
uint32_t Red(uint32_t c) { return (c >> 16) & 0xFF; }
uint32_t Green(uint32_t c) { return (c >> 8) & 0xFF; }
uint32_t Blue(uint32_t c) { return c & 0xFF; }

struct RenderCase {
    uint32_t gameType;
    uint32_t roomStyle;
    const char* file;
};

class SceneRenderCases : public SceneRenderTest, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(SceneRenderCases, SceneShowsTheLitTableWithFloorWallsAndCeiling) {
    const RenderCase& c = GetParam();
    RecordingGameParts parts(c.gameType);
    BuildScene(c.gameType, c.roomStyle, parts);
    ASSERT_TRUE(StartDevice(kWidth, kHeight)) << "every resource of the scene is made";

    const TableGeometry& g = TableGeometry::Instance();
    const Environment& room = Environment::Instance();
    // The table's 2D y axis runs along world z, so Centre.Y is used as z.
    const double cx = g.Centre.X, cz = g.Centre.Y;
    // From the foot end of the hall, at a standing player's eye height, toward the table and the far wall.
    const Camera view({float(cx + 600), 1200.0f, float(cz - 4800)}, {float(cx), 0.0f, float(cz + 1000)});
    const std::vector<uint32_t> pixels = Render(view);
    // One PNG per case is written one level above the binary folder.
    ASSERT_TRUE(
        draw2d::Image::FromArgb(pixels.data(), kWidth, kHeight).SavePng(std::string(PV_BIN_DIR) + "/../" + c.file));

    // Lamp light on the cloth: green and bright in the middle of the table.
    const uint32_t cloth = At(pixels, view.Pixel(cx, 0, cz));
    EXPECT_GT(Green(cloth), Red(cloth) + 20) << std::hex << cloth;
    EXPECT_GT(Green(cloth), 70u) << "lamp light on the cloth: " << std::hex << cloth;
    // The rail at the foot, wood brown.
    const uint32_t wood = At(pixels, view.Pixel(cx + 300, g.RailHeight, g.RailWidth / 2.0));
    EXPECT_GT(Red(wood), Blue(wood) + 15) << "foot rail: " << std::hex << wood;
    // The floor beside the podium below, the far wall around the doorway, the ceiling above: none of them background.
    const uint32_t floor = At(pixels, view.Pixel(cx + 2500, room.FloorLevel + 5.0, cz + 5000));
    const uint32_t wall = At(pixels, view.Pixel(cx + 1800, room.FloorLevel + 3000.0, cz + 7900));
    const uint32_t ceiling = At(pixels, view.Pixel(cx, room.FloorLevel + 3990.0, cz + 3000));
    // All three must show drawn geometry, not the cleared background.
    for (uint32_t part : {floor, wall, ceiling})
        EXPECT_NE(part, kBackground) << std::hex << part;
    EXPECT_GT(Red(floor) + Green(floor) + Blue(floor), 60u) << "the floor is lit: " << std::hex << floor;
    EXPECT_GT(Red(wall) + Green(wall) + Blue(wall), 60u) << "the wall is lit: " << std::hex << wall;
    // These sample row 2 at the left edge, middle and right edge: the ceiling must cover the whole
    // top of the image.
    for (int x : {2, kWidth / 2, kWidth - 3})
        EXPECT_NE(At(pixels, {x, 2}), kBackground) << "the room closes the view above, column " << x;
}

TEST_P(SceneRenderCases, EveryRegisteredResourceAndTechniqueIsDescribedAndInstalled) {
    const RenderCase& c = GetParam();
    RecordingGameParts parts(c.gameType);
    BuildScene(c.gameType, c.roomStyle, parts);
    ASSERT_TRUE(StartDevice(320, 240));
    gfx::ID3DXEffect* effect = ResourceController::Instance().GetMainEffect()->GetObject();
    ASSERT_NE(effect, nullptr);
    // Every cached texture needs a description naming a file that exists in the installation, not
    // the working copy, and a created object. Every mesh needs a description and a created object.
    for (IResourceBase* resource : CacheStorage<IResourceBase>::Instance().Items()) {
        if (auto* texture = dynamic_cast<TextureResource*>(resource)) {
            std::string file;
            int autouse = 0;
            EXPECT_TRUE(GetTextureDescription(texture->GetName(), file, autouse)) << texture->GetName();
            EXPECT_TRUE(std::filesystem::exists(std::string(PV_DIST_DIR) + "/BuilderData/" + file)) << file;
            EXPECT_NE(texture->GetObject(), nullptr) << texture->GetName();
        }
        if (auto* mesh = dynamic_cast<MeshResource*>(resource)) {
            EXPECT_NE(FindResourceDescription(mesh->GetName()), nullptr) << mesh->GetName();
            EXPECT_NE(mesh->GetObject(), nullptr) << mesh->GetName();
        }
    }
    std::set<std::string> techniques;
    CollectTechniques(&SceneController::Instance(), techniques);
    // The tree must name at least 15 techniques for game type 2 and at least 14 otherwise.
    EXPECT_GE(techniques.size(), c.gameType == 2 ? 15u : 14u);
    for (const std::string& technique : techniques)
        EXPECT_EQ(effect->SetTechnique(technique.c_str()), gfx::S_OK) << technique;
}

// Game types 0 and 2 are crossed with room styles 0 to 2, giving six cases.
INSTANTIATE_TEST_SUITE_P(StylesAndTables, SceneRenderCases,
                         ::testing::Values(RenderCase{0, 0, "engine3d_world_plaster_9ft.png"},
                                           RenderCase{0, 1, "engine3d_world_wood_9ft.png"},
                                           RenderCase{0, 2, "engine3d_world_castle_9ft.png"},
                                           RenderCase{2, 0, "engine3d_world_plaster_10ft.png"},
                                           RenderCase{2, 1, "engine3d_world_wood_10ft.png"},
                                           RenderCase{2, 2, "engine3d_world_castle_10ft.png"}),
                         [](const ::testing::TestParamInfo<RenderCase>& info) {
                             const std::string file = info.param.file;
                             // Strips the 15-character prefix "engine3d_world_" and the
                             // 4-character ".png": "engine3d_world_wood_9ft.png" has 27
                             // characters, so substr(15, 8) gives the test name "wood_9ft".
                             return file.substr(15, file.size() - 19);
                         });

}  // namespace
