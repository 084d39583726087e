// The draw-side state that meshes, effects and fonts draw with, beside the device's own transforms:
// texture stages, texture transforms, render states and the GLSL program of the effect pass being
// drawn. It is applied to OpenGL right before each draw.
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
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_ALPHABLENDENABLE = 27,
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
    void SetTextureTransform(D3DTRANSFORMSTATETYPE type, const D3DXMATRIX& matrix) { transforms_[type] = matrix; }
    D3DXMATRIX GetTextureTransform(D3DTRANSFORMSTATETYPE type) const;

    // Stages do not hold references: a texture leaves every stage when it is destroyed.
    void SetTexture(DWORD stage, IDirect3DBaseTexture9* texture);
    IDirect3DBaseTexture9* GetTexture(DWORD stage) const { return stage < kTextureStages ? stages_[stage] : nullptr; }
    void Forget(const IDirect3DBaseTexture9* texture);

    void SetRenderState(D3DRENDERSTATETYPE state, DWORD value) { renderStates_[state] = value; }
    DWORD GetRenderState(D3DRENDERSTATETYPE state) const;

    void SetProgram(DrawProgram* program) { program_ = program; }
    DrawProgram* GetProgram() const { return program_; }

    // Applies the state to OpenGL; false when no program is set (nothing can be drawn).
    bool PrepareDraw(const Device& device);

private:
    DrawState() { Reset(); }
    void ApplyRenderStates() const;
    void BindStages() const;

    std::map<uint32_t, D3DXMATRIX> transforms_;
    std::array<IDirect3DBaseTexture9*, kTextureStages> stages_{};
    std::map<uint32_t, DWORD> renderStates_;
    DrawProgram* program_ = nullptr;
};

// Texture unit that a stage's texture is bound to: 2D textures to the stage's number, cube textures
// four units higher, so that a program may declare both kinds of sampler for one stage.
uint32_t StageUnit(DWORD stage, bool cube);

// World, view and projection go to the device, texture transforms to the draw state.
HRESULT SetTransform(Device* device, D3DTRANSFORMSTATETYPE type, const D3DXMATRIX* matrix);
HRESULT SetTexture(Device* device, DWORD stage, IDirect3DBaseTexture9* texture);
HRESULT SetRenderState(Device* device, D3DRENDERSTATETYPE state, DWORD value);

} // namespace gfx
