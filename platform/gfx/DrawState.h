// The draw-side state that meshes, effects and fonts draw with, beside the device's own transforms:
// texture stages with their sampler states, texture transforms, render states, the vertex format of
// draws from memory and the GLSL program of the effect pass being drawn. It is applied to OpenGL
// right before each draw.
#pragma once

#include "platform/gfx/Direct3DTypes.h"
#include "platform/gfx/Math.h"

#include <array>
#include <map>

namespace gfx {

class Device;
class IDirect3DBaseTexture9;
class DrawState;

constexpr D3DTRANSFORMSTATETYPE D3DTS_TEXTURE0 = static_cast<D3DTRANSFORMSTATETYPE>(16);
constexpr D3DTRANSFORMSTATETYPE D3DTS_TEXTURE1 = static_cast<D3DTRANSFORMSTATETYPE>(17);

enum D3DRENDERSTATETYPE : uint32_t {
    D3DRS_ZENABLE = 7,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_LIGHTING = 137,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_MULTISAMPLEANTIALIAS = 161,
    D3DRS_SLOPESCALEDEPTHBIAS = 175,
    D3DRS_DEPTHBIAS = 195,
};

enum D3DSHADEMODE : uint32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };

enum D3DZBUFFERTYPE : uint32_t { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };

enum D3DSAMPLERSTATETYPE : uint32_t {
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_ADDRESSW = 3,
    D3DSAMP_BORDERCOLOR = 4,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
    D3DSAMP_MAXANISOTROPY = 10,
};

enum D3DTEXTUREFILTERTYPE : uint32_t {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3
};

enum D3DTEXTUREADDRESS : uint32_t {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
    D3DTADDRESS_MIRRORONCE = 5,
};

enum D3DBLEND : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
};

enum D3DCULL : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };

enum D3DCMPFUNC : uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

constexpr DWORD kTextureStages = 4;

// A GLSL program that draws: it reads the state it needs (transforms, stages) when a draw begins.
class DrawProgram {
public:
    virtual void Use(const DrawState& state, const Device& device) = 0;

protected:
    ~DrawProgram() = default;
};

class DrawState {
public:
    static DrawState& Instance();

    // Direct3D's defaults, as a device has them when it is created or reset.
    void Reset();

    // Texture transforms; the device keeps world, view and projection.
    void SetTextureTransform(D3DTRANSFORMSTATETYPE type, const D3DXMATRIX& matrix) { m_transforms[type] = matrix; }
    D3DXMATRIX GetTextureTransform(D3DTRANSFORMSTATETYPE type) const;

    // Stages do not hold references: a texture leaves every stage when it is destroyed.
    void SetTexture(DWORD stage, IDirect3DBaseTexture9* texture);
    IDirect3DBaseTexture9* GetTexture(DWORD stage) const { return stage < kTextureStages ? m_stages[stage] : nullptr; }
    void Forget(const IDirect3DBaseTexture9* texture);

    void SetRenderState(D3DRENDERSTATETYPE state, DWORD value) { m_renderStates[state] = value; }
    DWORD GetRenderState(D3DRENDERSTATETYPE state) const;

    // Applied to the texture of the stage at each draw; a cube texture keeps its edges clamped.
    void SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value);
    DWORD GetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type) const;

    // The vertex format of draws from memory (D3DFVF_* bits); 0 until set.
    void SetFVF(DWORD fvf) { m_fvf = fvf; }
    DWORD GetFVF() const { return m_fvf; }

    void SetProgram(DrawProgram* program) { m_program = program; }
    DrawProgram* GetProgram() const { return m_program; }

    // Applies the state to OpenGL; false when no program is set (nothing can be drawn). Screen
    // vertices are pre-transformed: pixels of the viewport with a reciprocal w.
    bool PrepareDraw(const Device& device, bool screenVertices = false);
    bool DrawsScreenVertices() const { return m_screenVertices; }

private:
    DrawState() { Reset(); }
    void ApplyRenderStates() const;
    void BindStages() const;
    void ApplySamplerStates(DWORD stage, bool cube) const;

    std::map<uint32_t, D3DXMATRIX> m_transforms;
    std::array<IDirect3DBaseTexture9*, kTextureStages> m_stages{};
    std::map<uint32_t, DWORD> m_renderStates;
    std::array<std::map<uint32_t, DWORD>, kTextureStages> m_samplerStates;
    DWORD m_fvf = 0;
    bool m_screenVertices = false;
    DrawProgram* m_program = nullptr;
};

// Texture unit that a stage's texture is bound to: 2D textures to the stage's number, cube textures
// four units higher, so that a program may declare both kinds of sampler for one stage.
uint32_t StageUnit(DWORD stage, bool cube);

// World, view and projection go to the device, texture transforms to the draw state.
HRESULT SetTransform(Device* device, D3DTRANSFORMSTATETYPE type, const D3DXMATRIX* matrix);
HRESULT SetTexture(Device* device, DWORD stage, IDirect3DBaseTexture9* texture);
HRESULT SetRenderState(Device* device, D3DRENDERSTATETYPE state, DWORD value);
HRESULT SetSamplerState(Device* device, DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value);
HRESULT SetFVF(Device* device, DWORD fvf);

}  // namespace gfx
