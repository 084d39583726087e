// A real device (SDL's offscreen window, llvmpipe) made through the render context, whose callbacks
// drive the resource controller as the game's do; a working folder with a scene effect, a texture
// and a stand-in mesh builder.
#pragma once

#include "tests/support/resources/WorkingFolder.h"

#include "tests/support/render/ResourceApplication.h"
#include "engine3d/render/RenderContext.h"
#include "engine3d/render/SceneController.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/resources/MeshBuilder.h"
#include "engine3d/resources/VertexFormats.h"
#include "platform/gfx/Font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <epoxy/gl.h>

// Descriptions the tests pick among. txtr_quad is autouse and txtr_plain is not; both read
// quad.tga. txtr_target names render_target with a 64 × 32 size, txtr_nofile has no file, and the
// cube's file does not exist. DrawTextured samples stage 0 through the quad's texture coordinates,
// while DrawFlat paints every pixel magenta.
inline const char kSceneEffect[] = R"(_DEFINITIONS
texture txtr_quad < string file = "quad.tga"; int autouse = 1; >;
texture txtr_plain < string file = "quad.tga"; >;
texture txtr_target < string file = "render_target"; int size_cx = 64; int size_cy = 32; >;
texture txtr_nofile < int autouse = 1; >;
textureCUBE txtr_cube < string file = "missing_cube.png"; >;
mesh QuadMesh < string file = "Quad"; >;
font font_heavy < int size = 20; int weight = 2; >;
font font_plain < string typeface = "Arial"; int size = 12; int weight = 400; >;
font font_nosize < string typeface = "Arial"; >;
glsl QuadVS { out vec2 uv; void main() { gl_Position = gfx_Transform(gfx_Position); uv = gfx_TexCoord; } }
glsl StagePS { in vec2 uv; void main() { gfx_Output(texture(gfx_Texture0, uv)); } }
glsl FlatPS { in vec2 uv; void main() { gfx_Output(vec4(1.0, 0.0, 1.0, 1.0)); } }
technique DrawTextured { pass P0 { ZEnable = false; CullMode = None; VertexShader = QuadVS; PixelShader = StagePS; } }
technique DrawFlat { pass P0 { ZEnable = false; CullMode = None; VertexShader = QuadVS; PixelShader = FlatPS; } }
)";

// Colours as 0xAARRGGBB. ReadTexture's BGRA bytes, read into a uint32 on a little-endian machine,
// compare against these directly.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF,
                   kMagenta = 0xFFFF00FF;

class DeviceFixture : public ::testing::Test {
protected:
    // The working folder comes first so the effect and image are written into it. The build count
    // is reset and the Quad builder registered before any device work. The application is attached
    // before the Direct3D object and window are made.
    void SetUp() override {
        m_folder = std::make_unique<WorkingFolder>();
        WorkingFolder::Write("BuilderData/scene.fx", kSceneEffect);
        WorkingFolder::Write("BuilderData/quad.tga", QuarterImage());
        gfx::SetFontFolder(PV_DIST_DIR "/Fonts/");
        s_builds = 0;
        MeshBuilder::Instance().AddBuilder("Quad", &BuildQuad);
        m_context.SetApplication(&m_application);
        ASSERT_TRUE(m_context.CreateDirect3D());
        ASSERT_TRUE(m_context.CreateMainWindow("resources", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 320, 240));
    }

    // Teardown runs roughly opposite to SetUp. The context is closed, pending window messages are
    // drained and the context is paused repeatedly. Then the application is detached, the scene,
    // main effect, pack and all resources are released, and the folder is removed last.
    void TearDown() override {
        m_context.Close();
        win::MSG msg;
        while (win::PeekMessage(&msg, nullptr, 0, 0, win::PM_REMOVE)) {}
        for (int i = 0; i < 8; ++i)
            m_context.Pause(false, false);
        m_context.SetApplication(nullptr);
        SceneController::Instance().Release();
        ResourceController::Instance().SetMainEffect(nullptr);
        ResourceController::Instance().ClosePack();
        CacheStorage<IResourceBase>::Instance().DeleteAll();
        m_folder.reset();
    }

    // Registers the scene effect as the main effect, as the scene assembly does.
    EffectResource* RegisterScene() {
        EffectResource* effect = ResourceController::RegisterEffect("scene.fx");
        ResourceController::Instance().SetMainEffect(effect);
        return effect;
    }

    bool StartDevice() { return m_context.CreateDevice(true); }

    // A later start of the module: the render context made anew after Close.
    bool Restart() {
        m_context.Close();
        // Short-circuits: a failure at any of the three steps skips the rest and returns false.
        return m_context.CreateDirect3D() &&
               m_context.CreateMainWindow("resources", win::CW_USEDEFAULT, win::CW_USEDEFAULT, 320, 240) &&
               StartDevice();
    }

    // A 16 x 16 TGA with four quarters: red, green on top; blue, white below.
    static std::string QuarterImage() {
        // The 18-byte header comes first, then 256 pixels of four bytes, row by row from y = 0.
        // Each colour is written low byte first, so 0xAARRGGBB becomes B, G, R, A.
        std::string file(18, '\0');
        file[2] = 2;
        file[12] = file[14] = 16;
        file[16] = 32;
        file[17] = 0x28;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Example: x = 10, y = 3 lies in the top right quarter, so the pixel is green.
                uint32_t c = y < 8 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kWhite);
                file += {char(c), char(c >> 8), char(c >> 16), char(c >> 24)};
            }
        return file;
    }

    // The stand-in builder: a quad over the whole clip square in DecalVertex format.
    static bool BuildQuad(MeshBuilder&, MeshResource& resource) {
        // Counted before creation, so a test sees the builder was called even when creation fails.
        ++s_builds;
        // The mesh is created straight into the resource's own slot with the resource's pool or
        // options, so on success the resource holds it.
        gfx::ID3DXMesh*& mesh = resource.ObjectSlot();
        if (gfx::D3DXCreateMeshFVF(2, 4, resource.GetPoolOrOptions(), DecalVertex::FVF, RenderContext::GetDevice(),
                                   &mesh) != gfx::S_OK)
            return false;
        DecalVertex* v = nullptr;
        mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
        // Corners of the clip square at depth 0.5, from top left round to bottom left. Texture
        // coordinates run (0,0) to (1,1), so the image's top left quarter lands at the target's
        // top left.
        v[0] = {-1, 1, 0.5f, 0, 0};
        v[1] = {1, 1, 0.5f, 1, 0};
        v[2] = {1, -1, 0.5f, 1, 1};
        v[3] = {-1, -1, 0.5f, 0, 1};
        mesh->UnlockVertexBuffer();
        uint16_t* i = nullptr;
        mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&i));
        // Two triangles sharing the diagonal from corner 0 to corner 2.
        const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        std::memcpy(i, indices, sizeof indices);
        mesh->UnlockIndexBuffer();
        return true;
    }

    // Reads mip level 0 through the texture's OpenGL name as one uint32 per pixel, row by row,
    // then binds texture 0 again so the read leaves no binding behind.
    static std::vector<uint32_t> ReadTexture(gfx::IDirect3DTexture9* texture) {
        gfx::D3DSURFACE_DESC desc;
        texture->GetLevelDesc(0, &desc);
        std::vector<uint32_t> pixels(size_t(desc.Width) * desc.Height);
        glBindTexture(GL_TEXTURE_2D, texture->GlName());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return pixels;
    }

    // Number of BuildQuad calls since SetUp; it is static because the builder is registered as a
    // plain function pointer.
    static inline int s_builds = 0;
    std::unique_ptr<WorkingFolder> m_folder;
    ResourceApplication m_application;
    RenderContext& m_context = RenderContext::Instance();
    ResourceController& m_controller = ResourceController::Instance();
};
