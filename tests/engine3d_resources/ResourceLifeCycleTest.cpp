// Resources on a real device: created from the source folder into the pack, from the pack on the
// next start, the pack restored from its template; their fate on a device loss; the descriptions.
#include "DeviceFixture.h"

#include "platform/sys/File.h"

#include <filesystem>

namespace {

using ResourceLifeCycleTest = DeviceFixture;

// First start: the effect, texture and mesh come from the working folder, with the mesh made by
// BuildQuad, and all of them go into the pack.
TEST_F(ResourceLifeCycleTest, FirstStartCompletesThePackAndTheNextNeedsOnlyThePack) {
    EffectResource* effect = RegisterScene();
    TextureResource* texture = ResourceController::RegisterTexture("txtr_quad");
    MeshResource* mesh = ResourceController::RegisterMesh("QuadMesh");
    ASSERT_TRUE(StartDevice());
    ASSERT_NE(effect->GetObject(), nullptr);
    ASSERT_NE(texture->GetObject(), nullptr);
    ASSERT_NE(mesh->GetObject(), nullptr);
    EXPECT_EQ(s_builds, 1);
    // txtr_quad is marked autouse, so the effect's parameter of that name holds the same texture
    // object.
    EXPECT_EQ(effect->GetObject()->GetTexture("txtr_quad"), texture->GetObject()) << "autouse binds the texture";
    EXPECT_TRUE(std::filesystem::exists("BuilderData/Meshes/Quad.x")) << "the built mesh is cached";
    std::vector<uint8_t> saved;
    sys::ReadFile("BuilderData/Meshes/Quad.x", saved);
    // The cached file has to begin with these 16 header bytes.
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + 16), "xof 0303tzip0032");

    // Second start: the sources are gone, the pack holds everything.
    for (const char* source : {"BuilderData/scene.fx", "BuilderData/quad.tga", "BuilderData/Meshes/Quad.x"}) std::filesystem::remove(source);
    // The sources are gone, so the objects come from the pack, and s_builds stays at 1.
    ASSERT_TRUE(Restart());
    EXPECT_NE(texture->GetObject(), nullptr);
    EXPECT_NE(mesh->GetObject(), nullptr);
    EXPECT_EQ(s_builds, 1) << "the builder is not called again";
    context_.Close();

    // Without the pack and the sources the device cannot be made; the pack itself comes back from the template.
    std::filesystem::remove("resources.dat");
    EXPECT_FALSE(Restart());
    EXPECT_TRUE(std::filesystem::exists("resources.dat"));
}

// The managed texture keeps its object across invalidation, while the default-pool target texture
// and the mesh lose theirs. RestoreAll brings them back, the target at the 64 × 32 of its
// description.
TEST_F(ResourceLifeCycleTest, DeviceLossKeepsManagedAndSystemMemoryObjects) {
    RegisterScene();
    TextureResource* managed = ResourceController::RegisterTexture("txtr_plain");
    TextureResource* target = ResourceController::RegisterTexture("txtr_target");
    RenderToSurfaceResource* renderer = ResourceController::RegisterRenderToSurface("txtr_target");
    MeshResource* mesh = ResourceController::RegisterMesh("QuadMesh");
    ASSERT_TRUE(StartDevice());
    gfx::IDirect3DTexture9* managedObject = managed->GetObject();
    ASSERT_NE(target->GetObject(), nullptr);
    // The description of txtr_target gives a size, and the texture ends up in the default pool.
    EXPECT_EQ(target->GetPoolOrOptions(), uint32_t(gfx::D3DPOOL_DEFAULT));
    ASSERT_NE(renderer->GetObject(), nullptr);

    ASSERT_TRUE(controller_.InvalidateAll());
    EXPECT_EQ(managed->GetObject(), managedObject);
    EXPECT_EQ(target->GetObject(), nullptr) << "default pool is released";
    EXPECT_EQ(mesh->GetObject(), nullptr) << "a managed mesh is released";
    ASSERT_TRUE(controller_.RestoreAll());
    EXPECT_NE(target->GetObject(), nullptr);
    EXPECT_NE(mesh->GetObject(), nullptr);
    EXPECT_NE(renderer->GetObject(), nullptr);
    gfx::D3DSURFACE_DESC desc;
    target->GetObject()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Height, 32u);

    // Switched to system memory, the mesh keeps the same object across invalidation.
    mesh->SetPoolOrOptions(gfx::D3DXMESH_SYSTEMMEM);
    gfx::ID3DXMesh* kept = mesh->GetObject();
    ASSERT_TRUE(controller_.InvalidateAll());
    EXPECT_EQ(mesh->GetObject(), kept) << "a system-memory mesh survives";
    ASSERT_TRUE(controller_.RestoreAll());

    // An effect whose object is missing stops the walk there.
    CacheStorage<IResourceBase>::Instance().Items().front()->Release();
    EXPECT_FALSE(controller_.InvalidateAll());
    EXPECT_NE(managed->GetObject(), nullptr);
}

TEST_F(ResourceLifeCycleTest, DescriptionsDecideFontsTexturesAndCubes) {
    RegisterScene();
    FontResource* heavy = ResourceController::RegisterFont("font_heavy");
    FontResource* plain = ResourceController::RegisterFont("font_plain");
    TextureResource* plainTexture = ResourceController::RegisterTexture("txtr_plain");
    CubeTextureResource* cube = ResourceController::RegisterCubeTexture("txtr_cube");
    // The lambda captures nothing, so the flag it sets is a static. The fallback is cleared again
    // right after the start.
    static bool s_fellBack;
    s_fellBack = false;
    controller_.SetCubeTextureFallback([] { s_fellBack = true; });
    ASSERT_TRUE(StartDevice());
    controller_.SetCubeTextureFallback(nullptr);
    ASSERT_NE(heavy->GetObject(), nullptr);
    // font_heavy's description weight 2 yields 800, while font_plain's 400 is kept as is.
    EXPECT_EQ(heavy->GetObject()->GetWeight(), 800u);
    ASSERT_NE(plain->GetObject(), nullptr);
    EXPECT_EQ(plain->GetObject()->GetWeight(), 400u);
    EXPECT_EQ(cube->GetObject(), nullptr);
    EXPECT_TRUE(s_fellBack) << "a missing cube texture switches the balls and is no failure";
    EXPECT_EQ(controller_.GetMainEffect()->GetObject()->GetTexture("txtr_plain"), nullptr) << "no autouse, no binding";
    EXPECT_NE(plainTexture->GetObject(), nullptr);

    // DT_CALCRECT only measures: the empty rectangle at (10,10) grows to the text's size, and the
    // returned height equals the rectangle's height.
    win::RECT rect{10, 10, 10, 10};
    int height = plain->GetObject()->DrawTextA(nullptr, "Wellcome", -1, &rect, gfx::DT_CALCRECT | gfx::DT_SINGLELINE, 0xFFFFFFFF);
    EXPECT_GT(rect.right - rect.left, 30);
    EXPECT_EQ(rect.bottom - rect.top, height);
    EXPECT_GE(height, 12);

    // font_nosize lacks a size, txtr_nofile lacks a file and font_missing has no description at
    // all. Names starting with font register as fonts and the rest as textures. Create is called
    // directly, with the pack opened around it.
    for (const char* failing : {"font_nosize", "txtr_nofile", "font_missing"}) {
        std::string name = failing;
        IResourceBase* resource = name.rfind("font", 0) == 0 ? static_cast<IResourceBase*>(ResourceController::RegisterFont(name))
                                                             : static_cast<IResourceBase*>(ResourceController::RegisterTexture(name));
        controller_.OpenPack();
        EXPECT_FALSE(resource->Create()) << name;
        controller_.ClosePack();
    }
}

// A text .x mesh placed in the source folder is loaded instead of built: s_builds stays 0 and the
// pack receives the file's bytes unchanged.
TEST_F(ResourceLifeCycleTest, MeshFileOutsideThePackIsLoadedAndPackedWithoutBuilding) {
    RegisterScene();
    MeshResource* mesh = ResourceController::RegisterMesh("QuadMesh");
    const char text[] = "xof 0303txt 0032\nMesh { 4; -1;1;0.5;, 1;1;0.5;, 1;-1;0.5;, -1;-1;0.5;; 2; 3;0,1,2;, 3;0,2,3;; "
                        "MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; } }\n";
    WorkingFolder::Write("BuilderData/Meshes/Quad.x", text);
    ASSERT_TRUE(StartDevice());
    EXPECT_EQ(s_builds, 0);
    ASSERT_NE(mesh->GetObject(), nullptr);
    // The file gives only positions and texture coordinates, hence a format of XYZ with one
    // texture set.
    EXPECT_EQ(mesh->GetObject()->GetFVF(), gfx::D3DFVF_XYZ | gfx::D3DFVF_TEX1);
    EXPECT_EQ(mesh->GetObject()->GetNumFaces(), 2u);
    std::vector<uint8_t> packed;
    EXPECT_TRUE(controller_.ReadBlob("BuilderData/Meshes/Quad.x", packed));
    EXPECT_EQ(std::string(packed.begin(), packed.end()), text);
}

// An unknown mesh name has neither a builder nor a file, so device creation fails and no cache
// file is written.
TEST_F(ResourceLifeCycleTest, MeshThatNoBuilderKnowsFailsTheDeviceCreation) {
    RegisterScene();
    ResourceController::RegisterMesh("NoSuchMesh");
    EXPECT_FALSE(StartDevice());
    EXPECT_FALSE(std::filesystem::exists("BuilderData/Meshes/NoSuchMesh.x"));
}

} // namespace

namespace {

// Copies the six installed scene effects, three styles by two sizes, into the working folder and
// registers each. It then checks that each has an object after start.
TEST_F(ResourceLifeCycleTest, EveryInstalledSceneEffectIsCreated) {
    std::vector<EffectResource*> effects;
    for (const char* style : {"plaster", "wood", "castle"})
        for (const char* size : {"_9ft", "_10ft"}) {
            std::string name = std::string("rendermain_") + style + size + ".fx";
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(sys::ReadFile(PV_DIST_DIR "/BuilderData/" + name, bytes)) << name;
            WorkingFolder::Write("BuilderData/" + name, std::string(bytes.begin(), bytes.end()));
            effects.push_back(ResourceController::RegisterEffect(name));
        }
    ASSERT_TRUE(StartDevice());
    for (EffectResource* effect : effects) EXPECT_NE(effect->GetObject(), nullptr) << effect->GetName();
}

} // namespace
