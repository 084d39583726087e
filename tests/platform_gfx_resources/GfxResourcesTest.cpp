// Textures, meshes, effects and render-to-surface on a real (surfaceless, llvmpipe) device: an effect
// pass draws a textured mesh into a render-target texture and the pixels are read back.
#include "GfxDeviceFixture.h"

#include "platform/gfx/CubeTexture.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/RenderToSurface.h"
#include "platform/gfx/TextureSurface.h"

#include <cstring>

using namespace gfx;

namespace {

// DrawQuad multiplies the parameter texture by vertex colour and Tint, and culls counter-clockwise
// faces. DrawStage samples stage texture 0, or outputs magenta when the stage is empty. NoShaders
// only sets blend states, leaving drawing to the built-in program.
const char kEffect[] = R"(
texture txtr_quad < string file = "quad.tga"; int autouse = 1; >;
float4 Tint = {1, 1, 1, 1};
glsl QuadVS {
    out vec2 uv;
    out vec4 colour;
    void main() { gl_Position = gfx_Transform(gfx_Position); uv = gfx_TexCoord; colour = gfx_Color; }
}
glsl QuadPS {
    in vec2 uv;
    in vec4 colour;
    void main() { gfx_Output(texture(txtr_quad, uv) * colour * Tint); }
}
glsl StagePS {
    in vec2 uv;
    in vec4 colour;
    void main() { gfx_Output(gfx_HasTexture0 ? texture(gfx_Texture0, uv) : vec4(1.0, 0.0, 1.0, 1.0)); }
}
technique DrawQuad { pass P0 { ZEnable = false; CullMode = CCW; VertexShader = QuadVS; PixelShader = QuadPS; } }
technique DrawStage { pass P0 { ZEnable = false; VertexShader = QuadVS; PixelShader = StagePS; } }
technique NoShaders { pass P0 { AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; } }
)";

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// QuadMesh writes vertices through this struct, so its 24 bytes (position, colour, one uv pair)
// must match the vertex size of the format QuadMesh creates.
struct Vertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

class GfxResourcesTest : public GfxDeviceFixture {
protected:
    // 16 x 16 with four one-colour quarters: red, green on top; blue, white below.
    IDirect3DTexture9* QuarterTexture() {
        std::vector<uint32_t> argb(256);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x)
                argb[y * 16 + x] = y < 8 ? (x < 8 ? kRed : kGreen) : (x < 8 ? kBlue : kWhite);
        std::vector<uint8_t> file = Tga(16, 16, argb);
        IDirect3DTexture9* texture = nullptr;
        // D3DX_DEFAULT sizes and levels take the image's 16 x 16 and a full mip chain. The image
        // is loaded unfiltered and the mips are built with a triangle filter.
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), file.data(), file.size(), D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                      0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                      D3DX_FILTER_TRIANGLE, 0, &texture),
                  S_OK);
        return texture;
    }

    // A quad over the whole clip square, clockwise as seen, in subset 0; a second one wound the other way in subset 1.
    ID3DXMesh* QuadMesh() {
        ID3DXMesh* mesh = nullptr;
        // Four faces over four vertices: faces 0 and 1 make the visible quad, and faces 2 and 3
        // repeat it with reversed winding.
        EXPECT_EQ(D3DXCreateMeshFVF(4, 4, D3DXMESH_MANAGED, 0x142, Device(), &mesh), S_OK);
        Vertex* v = nullptr;
        mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v));
        // The top-left corner takes uv (0, 0), so the texture's first row lands at the top of the
        // target.
        v[0] = {-1, 1, 0.5f, kWhite, 0, 0};
        v[1] = {1, 1, 0.5f, kWhite, 1, 0};
        v[2] = {1, -1, 0.5f, kWhite, 1, 1};
        v[3] = {-1, -1, 0.5f, kWhite, 0, 1};
        mesh->UnlockVertexBuffer();
        uint16_t* i = nullptr;
        mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&i));
        // The first six indices wind clockwise as seen and the last six reverse each triangle's
        // order.
        const uint16_t indices[] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
        std::memcpy(i, indices, sizeof indices);
        mesh->UnlockIndexBuffer();
        DWORD* attributes = nullptr;
        mesh->LockAttributeBuffer(0, &attributes);
        // Only faces 2 and 3 are moved to subset 1; drawing subset 0 expects faces 0 and 1 to stay
        // there.
        attributes[2] = attributes[3] = 1;
        mesh->UnlockAttributeBuffer();
        return mesh;
    }

    ID3DXEffect* Effect() {
        ID3DXEffect* effect = nullptr;
        std::string errors;
        // The length excludes the literal's terminating null; on failure the compiler messages are
        // streamed with the assertion.
        EXPECT_EQ(
            D3DXCreateEffect(Device(), kEffect, sizeof kEffect - 1, nullptr, D3DXFX_NOT_CLONEABLE, &effect, &errors),
            S_OK)
            << errors;
        return effect;
    }

    // Draws one subset of the mesh with a technique into a fresh 64 x 64 render target and reads it back.
    std::vector<uint32_t> Draw(ID3DXEffect* effect, const char* technique, ID3DXMesh* mesh, DWORD subset) {
        IDirect3DTexture9* target = nullptr;
        EXPECT_EQ(
            D3DXCreateTexture(Device(), 64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &target),
            S_OK);
        ID3DXRenderToSurface* renderer = nullptr;
        // The renderer carries its own D24X8 depth buffer, so the depth clear below has something
        // to clear.
        EXPECT_EQ(D3DXCreateRenderToSurface(Device(), 64, 64, D3DFMT_X8R8G8B8, 1, D3DFMT_D24X8, &renderer), S_OK);
        TextureSurface* surface = nullptr;
        target->GetSurfaceLevel(0, &surface);
        // BeginScene redirects drawing to level 0 of the target; the null viewport covers the
        // whole 64 x 64 surface.
        EXPECT_EQ(renderer->BeginScene(surface, nullptr), S_OK);
        // Clears to opaque black with depth 1. The depth mask is turned on first because glClear
        // honours it, and an earlier pass may have left it off.
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        UINT passes = 0;
        // Each technique in kEffect has one pass, so only pass 0 is drawn.
        effect->SetTechnique(technique);
        effect->Begin(&passes, 0);
        effect->BeginPass(0);
        EXPECT_EQ(mesh->DrawSubset(subset), S_OK);
        effect->EndPass();
        effect->End();
        // EndScene comes before ReadTexture so the drawing has reached the target's texture when
        // it is read back.
        EXPECT_EQ(renderer->EndScene(D3DX_FILTER_NONE), S_OK);
        std::vector<uint32_t> pixels = ReadTexture(target);
        surface->Release();
        renderer->Release();
        target->Release();
        return pixels;
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        // The X8 target's top byte carries no alpha, so it is forced to FF before comparing with
        // the opaque constants.
        return pixels[size_t(y) * 64 + x] | 0xFF000000;
    }
};

TEST_F(GfxResourcesTest, EffectDrawsTexturedMeshIntoRenderTargetTopRowFirst) {
    IDirect3DTexture9* texture = QuarterTexture();
    ASSERT_NE(texture, nullptr);
    // 16 x 16 gives a full chain of 16, 8, 4, 2 and 1, that is five levels.
    EXPECT_EQ(texture->GetLevelCount(), 5u);
    ID3DXEffect* effect = Effect();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->SetTexture("txtr_quad", texture), S_OK);
    ID3DXMesh* mesh = QuadMesh();

    std::vector<uint32_t> pixels = Draw(effect, "DrawQuad", mesh, 0);
    // Each probe sits at the centre of one 32 x 32 quarter, showing that the target's top row
    // holds the texture's top row.
    EXPECT_EQ(At(pixels, 8, 8), kRed);
    EXPECT_EQ(At(pixels, 56, 8), kGreen);
    EXPECT_EQ(At(pixels, 8, 56), kBlue);
    EXPECT_EQ(At(pixels, 56, 56), kWhite);

    const float half[4] = {0.5f, 1, 1, 1};
    ASSERT_EQ(effect->SetFloatArray("Tint", half, 4), S_OK);
    // White times a red tint of 0.5 gives 127.5, stored as 0x80, while green and blue stay FF.
    EXPECT_EQ(At(Draw(effect, "DrawQuad", mesh, 0), 56, 56) & 0xFFFFFF, 0x80FFFFu);

    // The same quad wound counter-clockwise is culled.
    EXPECT_EQ(At(Draw(effect, "DrawQuad", mesh, 1), 32, 32), 0xFF000000u);

    mesh->Release();
    effect->Release();
    texture->Release();
}

TEST_F(GfxResourcesTest, StageTexturesAndPassesWithoutShaders) {
    IDirect3DTexture9* texture = QuarterTexture();
    ID3DXEffect* effect = Effect();
    ID3DXMesh* mesh = QuadMesh();
    // No texture is bound to stage 0 yet, so StagePS takes its magenta branch.
    EXPECT_EQ(At(Draw(effect, "DrawStage", mesh, 0), 8, 8), 0xFFFF00FFu) << "an empty stage";
    // Binding the texture to stage 0 lets DrawStage sample it; (56, 8) lies in the green top-right
    // quarter.
    SetTexture(Device(), 0, texture);
    EXPECT_EQ(At(Draw(effect, "DrawStage", mesh, 0), 56, 8), kGreen);
    EXPECT_EQ(At(Draw(effect, "NoShaders", mesh, 0), 8, 56), kBlue) << "the built-in program textures with stage 0";
    texture->Release();
    EXPECT_EQ(DrawState::Instance().GetTexture(0), nullptr) << "a released texture leaves its stage";
    mesh->Release();
    effect->Release();
}

TEST_F(GfxResourcesTest, BeginSavesAndEndRestoresAsTheFlagsSay) {
    ID3DXEffect* effect = Effect();
    DrawState& state = DrawState::Instance();
    struct Case {
        DWORD flags;
        DWORD blendAfter;
        bool programKept;
    };
    // Flags 0 restore both blend state and program. DONOTSAVESHADERSTATE restores blend state but
    // keeps the program, and DONOTSAVESTATE keeps both, so blend stays 1.
    const Case cases[] = {{0, 0, false}, {D3DXFX_DONOTSAVESHADERSTATE, 0, true}, {D3DXFX_DONOTSAVESTATE, 1, true}};
    for (const Case& c : cases) {
        // Blend and program are reset before each case, so the after-End checks see only what
        // Begin and End did.
        state.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        state.SetProgram(nullptr);
        UINT passes = 0;
        ASSERT_EQ(effect->SetTechnique("NoShaders"), S_OK);
        ASSERT_EQ(effect->Begin(&passes, c.flags), S_OK);
        EXPECT_EQ(passes, 1u);
        effect->BeginPass(0);
        EXPECT_EQ(state.GetRenderState(D3DRS_ALPHABLENDENABLE), 1u);
        EXPECT_EQ(state.GetRenderState(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
        effect->EndPass();
        effect->End();
        EXPECT_EQ(state.GetRenderState(D3DRS_ALPHABLENDENABLE), c.blendAfter) << c.flags;
        EXPECT_EQ(state.GetProgram() != nullptr, c.programKept) << c.flags;
    }
    // Drops the program the last case deliberately kept, so it does not outlive this test.
    state.SetProgram(nullptr);
    EXPECT_EQ(effect->SetTechnique("Missing"), D3DERR_INVALIDCALL);
    effect->Release();
}

TEST_F(GfxResourcesTest, ParametersAndAnnotationsReadByName) {
    ID3DXEffect* effect = Effect();
    D3DXHANDLE parameter = effect->GetParameterByName(nullptr, "txtr_quad");
    ASSERT_NE(parameter, nullptr);
    const char* file = nullptr;
    ASSERT_EQ(effect->GetString(effect->GetAnnotationByName(parameter, "file"), &file), S_OK);
    EXPECT_STREQ(file, "quad.tga");
    int autouse = 0;
    EXPECT_EQ(effect->GetInt(effect->GetAnnotationByName(parameter, "autouse"), &autouse), S_OK);
    EXPECT_EQ(autouse, 1);
    // `file` holds a string, so reading it as an int must fail.
    EXPECT_NE(effect->GetInt(effect->GetAnnotationByName(parameter, "file"), &autouse), S_OK);
    EXPECT_EQ(effect->GetAnnotationByName(parameter, "size"), nullptr);
    EXPECT_EQ(effect->GetParameterByName(nullptr, "Missing"), nullptr);
    // A parameter handle as parent searches inside that parameter, and txtr_quad has no member of
    // that name.
    EXPECT_EQ(effect->GetParameterByName(parameter, "txtr_quad"), nullptr);
    effect->Release();
}

TEST_F(GfxResourcesTest, BadEffectsAndImagesFailWithoutAnObject) {
    const char* effects[] = {
        "technique T { pass { ZEnable = sideways; } }",
        "technique T { pass { Fog = true; } }",
        "glsl V { void main() { nonsense; } } technique T { pass { VertexShader = V; } }",
        "texture t <",
    };
    for (const char* text : effects) {
        ID3DXEffect* effect = nullptr;
        std::string errors;
        EXPECT_EQ(D3DXCreateEffect(Device(), text, std::strlen(text), nullptr, 0, &effect, &errors), E_FAIL) << text;
        EXPECT_EQ(effect, nullptr);
        EXPECT_FALSE(errors.empty()) << text;
    }
    // Eight arbitrary bytes that no image loader accepts.
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), junk, sizeof junk, 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, 1, 1, 0, &texture),
              E_FAIL);
    EXPECT_EQ(texture, nullptr);
    std::vector<uint8_t> huge = Tga(65535, 65535, {kRed});
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), huge.data(), huge.size(), 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, 1, 1, 0, &texture),
              E_FAIL)
        << "an image claiming a huge size fails before allocating it";
    IDirect3DCubeTexture9* cube = nullptr;
    // A square 4 x 4 image cannot be split into six faces.
    std::vector<uint8_t> notACube = Tga(4, 4, std::vector<uint32_t>(16, kRed));
    EXPECT_EQ(D3DXCreateCubeTextureFromFileInMemoryEx(Device(), notACube.data(), notACube.size(), 0, 0, 0,
                                                      D3DFMT_UNKNOWN, D3DPOOL_MANAGED, 1, 1, 0, &cube),
              E_FAIL);
    // 4 x 24 is six 4 x 4 faces stacked vertically, so the cube takes a face width of 4 and a
    // 32-bit ARGB format.
    std::vector<uint8_t> strip = Tga(4, 24, std::vector<uint32_t>(96, kGreen));
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemoryEx(Device(), strip.data(), strip.size(), 0, 0, 0, D3DFMT_UNKNOWN,
                                                      D3DPOOL_MANAGED, 1, 1, 0, &cube),
              S_OK);
    D3DSURFACE_DESC desc;
    cube->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 4u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    cube->Release();
}

}  // namespace
