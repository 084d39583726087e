// Drawing from memory on a real device: fans, strips and indexed lists of screen vertices and of
// transformed vertices land on the expected pixels of the back buffer; the vertex format comes
// from the effect pass and goes back at End; sampler states decide filtering and addressing.
#include "GfxDeviceFixture.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/DrawPrimitive.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/MeshData.h"

#include <epoxy/gl.h>

#include <cstring>

using namespace gfx;

namespace {

// Both passes turn off depth testing and culling, so triangles draw whatever their depth or
// winding. The World pass gives its format as a number and is drawn with FlatVertex.
const char kEffect[] = R"(
technique Screen { pass P0 { FVF = XYZRHW | DIFFUSE | TEX1; ZEnable = false; CullMode = None; } }
technique World { pass P0 { FVF = 0x142; ZEnable = false; CullMode = None; } }
)";

// Opaque colours; At forces alpha to FF, so these compare directly with read-back pixels.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

// Matches the Screen pass's format: a position with reciprocal w, a packed colour and one texture
// coordinate pair, 28 bytes in all.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

// Position without w, colour and one coordinate pair, 24 bytes, for the World pass.
struct FlatVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

class DrawPrimitiveTest : public GfxDeviceFixture {
protected:
    void SetUp() override {
        GfxDeviceFixture::SetUp();
        // Effect compile messages land in errors and are printed when creation fails.
        std::string errors;
        ASSERT_EQ(D3DXCreateEffect(Device(), kEffect, sizeof kEffect - 1, nullptr, 0, &m_effect, &errors), S_OK)
            << errors;
    }

    void TearDown() override {
        // Guarded because SetUp may fail before the effect exists.
        if (m_effect)
            m_effect->Release();
        GfxDeviceFixture::TearDown();
    }

    // Sets the named technique and starts pass 0, which applies the pass's states; End must
    // follow, since it restores the states the pass replaced.
    void Begin(const char* technique) {
        ASSERT_EQ(m_effect->SetTechnique(technique), S_OK);
        UINT passes = 0;
        ASSERT_EQ(m_effect->Begin(&passes, 0), S_OK);
        ASSERT_EQ(m_effect->BeginPass(0), S_OK);
    }

    void End() {
        m_effect->EndPass();
        m_effect->End();
    }

    std::vector<uint32_t> Pixels() {
        std::vector<D3DCOLOR> pixels;
        EXPECT_EQ(Device()->ReadBackBuffer(&pixels), S_OK);
        return pixels;
    }

    // Indexes rows of 64 pixels and forces alpha to FF, since the back buffer's alpha byte is not
    // compared.
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[size_t(y) * 64 + size_t(x)] | 0xFF000000;
    }

    ID3DXEffect* m_effect = nullptr;
};

TEST_F(DrawPrimitiveTest, FanStripAndIndexedListOfScreenVerticesLandOnTheirPixels) {
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0), S_OK);
    // No texture is bound, so the vertex colour alone decides the pixels.
    SetTexture(Device(), 0, nullptr);
    Begin("Screen");
    // Fan: the top-left 32 x 32 square in red.
    const ScreenVertex fan[] = {{0, 0, 0.5f, 1, kRed, 0, 0},
                                {32, 0, 0.5f, 1, kRed, 1, 0},
                                {32, 32, 0.5f, 1, kRed, 1, 1},
                                {0, 32, 0.5f, 1, kRed, 0, 1}};
    // Two triangles from four vertices: the fan shares vertex 0 between its triangles.
    EXPECT_EQ(DrawPrimitiveUP(Device(), D3DPT_TRIANGLEFAN, 2, fan, sizeof(ScreenVertex)), S_OK);
    // Strip: the top-right square in green.
    const ScreenVertex strip[] = {{32, 0, 0.5f, 1, kGreen, 0, 0},
                                  {64, 0, 0.5f, 1, kGreen, 1, 0},
                                  {32, 32, 0.5f, 1, kGreen, 0, 1},
                                  {64, 32, 0.5f, 1, kGreen, 1, 1}};
    // A strip's second triangle takes vertices 1, 2 and 3, so the order here is top-left,
    // top-right, bottom-left, bottom-right, unlike the fan's ring.
    EXPECT_EQ(DrawPrimitiveUP(Device(), D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ScreenVertex)), S_OK);
    // Indexed list over vertices 2..5 of a larger array: the bottom-left square in blue.
    const ScreenVertex list[] = {{},
                                 {},
                                 {0, 32, 0.5f, 1, kBlue, 0, 0},
                                 {32, 32, 0.5f, 1, kBlue, 1, 0},
                                 {32, 64, 0.5f, 1, kBlue, 1, 1},
                                 {0, 64, 0.5f, 1, kBlue, 0, 1}};
    const uint16_t indices[] = {2, 3, 4, 2, 4, 5};
    // Minimum vertex index 2 and vertex count 4 declare that every index lies in 2..5, which all
    // six indices keep.
    EXPECT_EQ(DrawIndexedPrimitiveUP(Device(), D3DPT_TRIANGLELIST, 2, 4, 2, indices, D3DFMT_INDEX16, list,
                                     sizeof(ScreenVertex)),
              S_OK);
    End();

    std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(At(pixels, 0, 0), kRed);
    EXPECT_EQ(At(pixels, 31, 31), kRed);
    EXPECT_EQ(At(pixels, 32, 0), kGreen);
    EXPECT_EQ(At(pixels, 63, 31), kGreen);
    EXPECT_EQ(At(pixels, 0, 32), kBlue);
    EXPECT_EQ(At(pixels, 31, 63), kBlue);
    // The bottom-right quarter was never drawn and stays black.
    EXPECT_EQ(At(pixels, 32, 32), kBlack);
    EXPECT_EQ(At(pixels, 63, 63), kBlack);
}

TEST_F(DrawPrimitiveTest, TransformedVerticesGoThroughTheDeviceTransforms) {
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0), S_OK);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetTransform(Device(), D3DTS_WORLD, &identity);
    SetTransform(Device(), D3DTS_VIEW, &identity);
    // With identity world, view and projection, vertex positions are clip coordinates, so x from 0
    // to 1 covers columns 32 to 63.
    SetTransform(Device(), D3DTS_PROJECTION, &identity);
    SetTexture(Device(), 0, nullptr);
    Begin("World");
    // The right half of clip space; y up in clip space is the top of the back buffer.
    const FlatVertex quad[] = {{0, 1, 0.5f, kGreen, 0, 0},
                               {1, 1, 0.5f, kGreen, 1, 0},
                               {1, -1, 0.5f, kGreen, 1, 1},
                               {0, -1, 0.5f, kGreen, 0, 1}};
    EXPECT_EQ(DrawPrimitiveUP(Device(), D3DPT_TRIANGLEFAN, 2, quad, sizeof(FlatVertex)), S_OK);
    End();
    std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(At(pixels, 16, 32), kBlack);
    EXPECT_EQ(At(pixels, 48, 32), kGreen);
}

TEST_F(DrawPrimitiveTest, RefusedDrawsLeaveTheBackBufferAlone) {
    ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0), S_OK);
    SetTexture(Device(), 0, nullptr);
    Begin("Screen");
    const ScreenVertex quad[] = {{0, 0, 0.5f, 1, kRed, 0, 0},
                                 {64, 0, 0.5f, 1, kRed, 1, 0},
                                 {64, 64, 0.5f, 1, kRed, 1, 1},
                                 {0, 64, 0.5f, 1, kRed, 0, 1}};
    const uint16_t outOfRange[] = {0, 1, 4};
    const uint16_t belowMinimum[] = {0, 1, 2};
    // Index 4 lies past minimum 0 plus 4 vertices, that is, outside 0..3.
    EXPECT_EQ(DrawIndexedPrimitiveUP(Device(), D3DPT_TRIANGLELIST, 0, 4, 1, outOfRange, D3DFMT_INDEX16, quad,
                                     sizeof(ScreenVertex)),
              D3DERR_INVALIDCALL);
    // Index 0 lies below the declared minimum of 1.
    EXPECT_EQ(DrawIndexedPrimitiveUP(Device(), D3DPT_TRIANGLELIST, 1, 3, 1, belowMinimum, D3DFMT_INDEX16, quad,
                                     sizeof(ScreenVertex)),
              D3DERR_INVALIDCALL);
    // A colour format is not an index format.
    EXPECT_EQ(DrawIndexedPrimitiveUP(Device(), D3DPT_TRIANGLELIST, 0, 4, 1, belowMinimum, D3DFMT_A8R8G8B8, quad,
                                     sizeof(ScreenVertex)),
              D3DERR_INVALIDCALL);
    // 20 bytes is less than the 28-byte ScreenVertex that the Screen format needs.
    EXPECT_EQ(DrawPrimitiveUP(Device(), D3DPT_TRIANGLEFAN, 2, quad, 20), D3DERR_INVALIDCALL)
        << "stride below the format's vertex";
    // Zero primitives are refused rather than drawn as nothing.
    EXPECT_EQ(DrawPrimitiveUP(Device(), D3DPT_TRIANGLEFAN, 0, quad, sizeof(ScreenVertex)), D3DERR_INVALIDCALL);
    // An out-of-range primitive type value is refused.
    EXPECT_EQ(DrawPrimitiveUP(Device(), D3DPRIMITIVETYPE(9), 2, quad, sizeof(ScreenVertex)), D3DERR_INVALIDCALL);
    End();
    // Outside the pass, the format set here holds two position types at once.
    SetFVF(Device(), D3DFVF_XYZ | D3DFVF_XYZRHW);
    EXPECT_EQ(DrawPrimitiveUP(Device(), D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex)), D3DERR_INVALIDCALL)
        << "two positions";
    // None of the refused draws reached the back buffer.
    EXPECT_EQ(At(Pixels(), 32, 32), kBlack);
}

TEST_F(DrawPrimitiveTest, PassSetsTheVertexFormatAndEndRestoresEveryState) {
    // DrawState is one shared instance holding the current state, so the values set before Begin
    // are the ones End must put back.
    DrawState& state = DrawState::Instance();
    SetFVF(Device(), 0x152);
    SetRenderState(Device(), D3DRS_CULLMODE, D3DCULL_CW);
    SetRenderState(Device(), D3DRS_ZENABLE, 1);
    Begin("Screen");
    // BeginPass replaced the format and the cull mode with the pass's values.
    EXPECT_EQ(state.GetFVF(), D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    EXPECT_EQ(state.GetRenderState(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    const ScreenVertex quad[] = {{0, 0, 0.5f, 1, kRed, 0, 0},
                                 {8, 0, 0.5f, 1, kRed, 1, 0},
                                 {8, 8, 0.5f, 1, kRed, 1, 1},
                                 {0, 8, 0.5f, 1, kRed, 0, 1}};
    // The draw uses the pass's format, so the 28-byte stride matches.
    EXPECT_EQ(DrawPrimitiveUP(Device(), D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex)), S_OK);
    EXPECT_EQ(state.GetFVF(), D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1) << "a draw changes no state";
    GLint vertexArray = -1, arrayBuffer = -1;
    // A draw from memory leaves no OpenGL vertex array or array buffer bound.
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    EXPECT_EQ(vertexArray, 0);
    EXPECT_EQ(arrayBuffer, 0);
    End();
    // End restores the values from before Begin, including ZEnable, which the pass had set to
    // false.
    EXPECT_EQ(state.GetFVF(), 0x152u);
    EXPECT_EQ(state.GetRenderState(D3DRS_CULLMODE), DWORD(D3DCULL_CW));
    EXPECT_EQ(state.GetRenderState(D3DRS_ZENABLE), 1u);
}

TEST_F(DrawPrimitiveTest, RenderStatesOfTheDeviceDefaultsAndTheirEffectNames) {
    const char effect[] = R"(
technique States { pass P0 { Lighting = false; NormalizeNormals = true; ShadeMode = Flat; SpecularEnable = true;
                              MultiSampleAntialias = false; DepthBias = -0.0005; SlopeScaleDepthBias = 1.5; } }
)";
    ID3DXEffect* states = nullptr;
    std::string errors;
    ASSERT_EQ(D3DXCreateEffect(Device(), effect, sizeof effect - 1, nullptr, 0, &states, &errors), S_OK) << errors;
    DrawState& state = DrawState::Instance();
    // Defaults before any pass: lighting on, Gouraud shading and multisampling on.
    EXPECT_EQ(state.GetRenderState(D3DRS_LIGHTING), 1u);
    EXPECT_EQ(state.GetRenderState(D3DRS_SHADEMODE), DWORD(D3DSHADE_GOURAUD));
    EXPECT_EQ(state.GetRenderState(D3DRS_MULTISAMPLEANTIALIAS), 1u);
    states->SetTechnique("States");
    UINT passes = 0;
    states->Begin(&passes, 0);
    states->BeginPass(0);
    EXPECT_EQ(state.GetRenderState(D3DRS_LIGHTING), 0u);
    EXPECT_EQ(state.GetRenderState(D3DRS_NORMALIZENORMALS), 1u);
    EXPECT_EQ(state.GetRenderState(D3DRS_SHADEMODE), DWORD(D3DSHADE_FLAT));
    EXPECT_EQ(state.GetRenderState(D3DRS_SPECULARENABLE), 1u);
    EXPECT_EQ(state.GetRenderState(D3DRS_MULTISAMPLEANTIALIAS), 0u);
    const float bias = -0.0005f, slope = 1.5f;
    // Depth bias states hold a float's bit pattern in a DWORD, so the expected values are the raw
    // bits of the floats.
    DWORD biasBits, slopeBits;
    std::memcpy(&biasBits, &bias, 4);
    std::memcpy(&slopeBits, &slope, 4);
    EXPECT_EQ(state.GetRenderState(D3DRS_DEPTHBIAS), biasBits);
    EXPECT_EQ(state.GetRenderState(D3DRS_SLOPESCALEDEPTHBIAS), slopeBits);
    states->EndPass();
    states->End();
    EXPECT_EQ(state.GetRenderState(D3DRS_LIGHTING), 1u);
    // After End the bias reads 0, which is the bit pattern of 0.0f.
    EXPECT_EQ(state.GetRenderState(D3DRS_DEPTHBIAS), 0u);
    states->Release();

    const char badFormat[] = "technique T { pass P0 { FVF = XYZRHW | Sparkle; } }";
    ID3DXEffect* refused = nullptr;
    // An unknown vertex format name makes creation fail with E_FAIL, leaves no effect, and gives a
    // message naming the vertex format.
    EXPECT_EQ(D3DXCreateEffect(Device(), badFormat, sizeof badFormat - 1, nullptr, 0, &refused, &errors), E_FAIL);
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(errors.find("vertex format"), std::string::npos) << errors;
}

// The alpha test drops the fragments it rejects, until it is switched off again or its function lets
// every fragment pass; a rejected fragment leaves the pixel as it was.
TEST_F(DrawPrimitiveTest, TheAlphaTestDropsRejectedFragmentsOnlyWhileItIsOn) {
    const uint32_t faintRed = 0x40FF0000, strongGreen = 0xC000FF00;
    // Clears to black, then draws a left half with alpha 0x40 and a right half with alpha 0xC0.
    const auto drawHalves = [&] {
        ASSERT_EQ(Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0), S_OK);
        const ScreenVertex left[] = {{0, 0, 0.5f, 1, faintRed, 0, 0},
                                     {32, 0, 0.5f, 1, faintRed, 1, 0},
                                     {32, 64, 0.5f, 1, faintRed, 1, 1},
                                     {0, 64, 0.5f, 1, faintRed, 0, 1}};
        const ScreenVertex right[] = {{32, 0, 0.5f, 1, strongGreen, 0, 0},
                                      {64, 0, 0.5f, 1, strongGreen, 1, 0},
                                      {64, 64, 0.5f, 1, strongGreen, 1, 1},
                                      {32, 64, 0.5f, 1, strongGreen, 0, 1}};
        EXPECT_EQ(DrawPrimitiveUP(Device(), D3DPT_TRIANGLEFAN, 2, left, sizeof(ScreenVertex)), S_OK);
        EXPECT_EQ(DrawPrimitiveUP(Device(), D3DPT_TRIANGLEFAN, 2, right, sizeof(ScreenVertex)), S_OK);
    };
    // No texture is bound, so alpha comes from the vertex colours.
    SetTexture(Device(), 0, nullptr);
    Begin("Screen");
    // Reference 0x80 with GREATER keeps only the right half: 0xC0 > 0x80 passes and 0x40 does not,
    // so the left half stays black.
    SetRenderState(Device(), D3DRS_ALPHAREF, 0x80);
    SetRenderState(Device(), D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    SetRenderState(Device(), D3DRS_ALPHATESTENABLE, 1);
    drawHalves();
    std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(At(pixels, 16, 32), kBlack);
    EXPECT_EQ(At(pixels, 48, 32), kGreen);

    // ALWAYS lets both halves through although the test is still on.
    SetRenderState(Device(), D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    drawHalves();
    pixels = Pixels();
    EXPECT_EQ(At(pixels, 16, 32), kRed);
    EXPECT_EQ(At(pixels, 48, 32), kGreen);

    // LESS flips the outcome: 0x40 < 0x80 passes, while 0xC0 is dropped.
    SetRenderState(Device(), D3DRS_ALPHAFUNC, D3DCMP_LESS);
    drawHalves();
    pixels = Pixels();
    EXPECT_EQ(At(pixels, 16, 32), kRed);
    EXPECT_EQ(At(pixels, 48, 32), kBlack);

    // With the test switched off, nothing is dropped whatever the function.
    SetRenderState(Device(), D3DRS_ALPHATESTENABLE, 0);
    drawHalves();
    pixels = Pixels();
    EXPECT_EQ(At(pixels, 16, 32), kRed);
    EXPECT_EQ(At(pixels, 48, 32), kGreen);
    End();
}

// A 2 x 1 texture (red, blue) stretched over the back buffer's width twice (u from 0 to 2).
TEST_F(DrawPrimitiveTest, SamplerStatesChooseFilteringAndAddressing) {
    // Loading with one level and no filters keeps the two texels as given.
    std::vector<uint8_t> file = Tga(2, 1, {kRed, kBlue});
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), file.data(), file.size(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                                  D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                                                  0, &texture),
              S_OK);
    // u runs from 0 to 2 across 64 pixels, so a pixel centre x + 0.5 samples u = (x + 0.5) / 32,
    // and u * 2 gives the texel position.
    const ScreenVertex quad[] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                 {64, 0, 0.5f, 1, 0xFFFFFFFF, 2, 0},
                                 {64, 64, 0.5f, 1, 0xFFFFFFFF, 2, 1},
                                 {0, 64, 0.5f, 1, 0xFFFFFFFF, 0, 1}};
    // Draws the textured quad once with the given filter and with the given addressing on both
    // axes, then returns the whole back buffer.
    auto draw = [&](DWORD filter, DWORD address) {
        SetSamplerState(Device(), 0, D3DSAMP_MAGFILTER, filter);
        SetSamplerState(Device(), 0, D3DSAMP_MINFILTER, filter);
        SetSamplerState(Device(), 0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        SetSamplerState(Device(), 0, D3DSAMP_ADDRESSU, address);
        SetSamplerState(Device(), 0, D3DSAMP_ADDRESSV, address);
        SetTexture(Device(), 0, texture);
        Begin("Screen");
        EXPECT_EQ(DrawPrimitiveUP(Device(), D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex)), S_OK);
        End();
        return Pixels();
    };
    struct Case {
        DWORD filter, address;
        int x;
        uint32_t expected;
    };
    // Traced: x 2 gives u 0.08, texel 0, red; x 20 gives u 0.64, texel 1, blue; x 40 gives u 1.27,
    // which wraps to 0.27 for red, clamps to 1 for blue, and mirrors to 0.73 for blue; x 60 gives
    // u 1.89, which clamps to blue.
    const Case cases[] = {
        {D3DTEXF_POINT, D3DTADDRESS_WRAP, 2, kRed},    {D3DTEXF_POINT, D3DTADDRESS_WRAP, 20, kBlue},
        {D3DTEXF_POINT, D3DTADDRESS_WRAP, 40, kRed},   {D3DTEXF_POINT, D3DTADDRESS_CLAMP, 40, kBlue},
        {D3DTEXF_POINT, D3DTADDRESS_CLAMP, 60, kBlue}, {D3DTEXF_POINT, D3DTADDRESS_MIRROR, 40, kBlue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(draw(c.filter, c.address), c.x, 10), c.expected)
            << "filter " << c.filter << " address " << c.address << " x " << c.x;
    // Linear filtering blends the two texels between their centres.
    uint32_t blended = At(draw(D3DTEXF_LINEAR, D3DTADDRESS_CLAMP), 16, 10);
    EXPECT_GT((blended >> 16) & 0xFF, 0x40u);
    EXPECT_GT(blended & 0xFF, 0x40u);
    SetTexture(Device(), 0, nullptr);
    texture->Release();
}

}  // namespace
