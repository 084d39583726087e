// The render tree on a real device: a technique of the main effect draws a textured mesh through a
// group and an item into a render target; disabled groups hide their subtree; factories and names.
#include "DeviceFixture.h"

#include "engine3d/render/RenderTarget.h"

namespace {

class RenderTreeTest : public DeviceFixture {
protected:
    // Clears the target to opaque black, renders the whole scene tree and reads the target back,
    // so any pixel left black was drawn by nothing.
    std::vector<uint32_t> RenderInto(RenderTarget& target) {
        EXPECT_TRUE(target.Begin());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SceneController::Instance().Render();
        target.End();
        return ReadTexture(target.GetTexture()->GetObject());
    }

    // The row stride is 64, txtr_target's width, and alpha is forced to FF so comparisons look at
    // colour only.
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[size_t(y) * 64 + x] | 0xFF000000;
    }
};

// Texture, mesh and target are registered before the device exists. StartDevice creates them,
// which is why the target's size goes from 0 to the 64 × 32 of its description.
TEST_F(RenderTreeTest, TechniqueDrawsTexturedMeshIntoRenderTargetAndDisabledGroupsHideTheirSubtree) {
    RegisterScene();
    TextureResource* texture = ResourceController::RegisterTexture("txtr_plain");
    MeshResource* mesh = ResourceController::RegisterMesh("QuadMesh");
    RenderTarget target;
    ASSERT_TRUE(target.Init("txtr_target"));
    gfx::UINT width = 1, height = 1;
    target.GetSize(width, height);
    EXPECT_EQ(width, 0u) << "no size before the device exists";

    SceneController& scene = SceneController::Instance();
    RenderGroup* textured = scene.CreateGroup(nullptr, "GroupTexturedTest");
    textured->SetTechnique("DrawTextured");
    textured->Textures().push_back(texture);
    scene.CreateRenderItem(textured, "")->SetMesh(mesh);
    // cover is hung after textured, so once enabled its magenta quad is drawn later and covers the
    // first.
    RenderGroup* cover = scene.CreateGroup(nullptr, "");
    RenderGroup* inner = scene.CreateGroup(cover, "");
    inner->SetTechnique("DrawFlat");
    scene.CreateRenderItem(inner, "")->SetMesh(mesh);
    cover->SetEnabled(false);

    ASSERT_TRUE(StartDevice());
    target.GetSize(width, height);
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 32u);

    // The textured quad fills the target, so each 8 × 8 quarter of the image stretches over a 32 ×
    // 16 quarter; one pixel inside each quarter is checked.
    std::vector<uint32_t> pixels = RenderInto(target);
    EXPECT_EQ(At(pixels, 8, 4), kRed);
    EXPECT_EQ(At(pixels, 56, 4), kGreen);
    EXPECT_EQ(At(pixels, 8, 28), kBlue);
    EXPECT_EQ(At(pixels, 56, 28), kWhite);

    cover->SetEnabled(true);
    EXPECT_EQ(At(RenderInto(target), 8, 4), kMagenta) << "the enabled group draws over the first";

    textured->SetEnabled(false);
    cover->SetEnabled(false);
    // With both groups disabled nothing draws, so the centre keeps the clear colour.
    EXPECT_EQ(At(RenderInto(target), 32, 16), 0xFF000000u);
}

TEST_F(RenderTreeTest, ItemsWithoutMeshesAndUntexturedNodesDrawAccordingly) {
    RegisterScene();
    TextureResource* texture = ResourceController::RegisterTexture("txtr_plain");
    MeshResource* mesh = ResourceController::RegisterMesh("QuadMesh");
    RenderTarget target;
    ASSERT_TRUE(target.Init("txtr_target"));
    SceneController& scene = SceneController::Instance();
    RenderGroup* group = scene.CreateGroup(nullptr, "");
    group->Textures().push_back(texture);
    RenderItem* withoutMesh = scene.CreateRenderItem(group, "");
    // DrawFlat would paint magenta, so a black pixel shows the item without a mesh drew nothing.
    withoutMesh->SetTechnique("DrawFlat");
    RenderItem* untextured = scene.CreateRenderItem(group, "");
    untextured->SetTechnique("DrawTextured");
    // The untextured item carries a texture of its own and its group's, yet stage 0 is still empty
    // after the render.
    untextured->SetUntextured(true);
    untextured->Textures().push_back(texture);
    untextured->SetMesh(mesh);
    ASSERT_TRUE(StartDevice());
    // The item without a mesh neither draws nor begins its technique; the untextured one samples an empty stage.
    EXPECT_EQ(At(RenderInto(target), 8, 4), 0xFF000000u);
    EXPECT_EQ(gfx::DrawState::Instance().GetTexture(0), nullptr);
}

TEST_F(RenderTreeTest, FactoriesHangNodesInOrderAndKeepTheFirstOwnerOfAName) {
    SceneController& scene = SceneController::Instance();
    size_t before = scene.Children().size();
    // Both groups are created and hung under the root in call order even though they share a name,
    // and the name lookup keeps the first.
    RenderGroup* first = scene.CreateGroup(nullptr, "GroupNamedTwice");
    RenderGroup* second = scene.CreateGroup(nullptr, "GroupNamedTwice");
    RenderItem* item = scene.CreateRenderItem(second, "ItemOfSecond");
    ASSERT_EQ(scene.Children().size(), before + 2);
    EXPECT_EQ(scene.Children()[before], first);
    EXPECT_EQ(scene.Children()[before + 1], second);
    EXPECT_EQ(second->Children().front(), item);
    EXPECT_EQ(CacheStorage<RenderGroup>::Instance().Find("GroupNamedTwice"), first);
    EXPECT_EQ(CacheStorage<RenderItem>::Instance().Find("ItemOfSecond"), item);
}

}  // namespace

namespace {

TEST_F(RenderTreeTest, FontDrawsIntoTheRenderTargetWithinItsRectangle) {
    RegisterScene();
    FontResource* font = ResourceController::RegisterFont("font_heavy");
    RenderTarget target;
    ASSERT_TRUE(target.Init("txtr_target"));
    ASSERT_TRUE(StartDevice());
    ASSERT_TRUE(target.Begin());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The rectangle is the left half of the 64 × 32 target; the loop below counts bright green
    // pixels on each side of it.
    win::RECT rect{0, 0, 32, 32};
    EXPECT_GT(font->GetObject()->DrawTextA(nullptr, "WWWWWW", -1, &rect,
                                           gfx::DT_LEFT | gfx::DT_VCENTER | gfx::DT_SINGLELINE, 0xFF00FF00),
              0);
    target.End();
    std::vector<uint32_t> pixels = ReadTexture(target.GetTexture()->GetObject());
    int inside = 0, outside = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // Bits 8 to 15 hold green, while the mask 0xFF00FF tests the red and blue bytes.
            uint32_t green = (pixels[size_t(y) * 64 + x] >> 8) & 0xFF;
            (x < 32 ? inside : outside) += green > 128;
            EXPECT_EQ(pixels[size_t(y) * 64 + x] & 0xFF00FF, 0u) << "only green is drawn";
        }
    EXPECT_GT(inside, 20) << "the glyphs cover part of the rectangle";
    EXPECT_EQ(outside, 0) << "the text is clipped to its rectangle";
}

}  // namespace
