#include "platform/gfx/DrawState.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"

#include <epoxy/gl.h>

namespace gfx {
namespace {

GLenum GlBlend(DWORD blend) {
    switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

GLenum GlCompare(DWORD compare) {
    static const GLenum functions[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return compare >= D3DCMP_NEVER && compare <= D3DCMP_ALWAYS ? functions[compare - 1] : GL_ALWAYS;
}

void Enable(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

} // namespace

DrawState& DrawState::Instance() {
    static DrawState state;
    return state;
}

void DrawState::Reset() {
    transforms_.clear();
    stages_.fill(nullptr);
    program_ = nullptr;
    renderStates_ = {
        {D3DRS_ZENABLE, 1},         {D3DRS_ZWRITEENABLE, 1},   {D3DRS_ALPHATESTENABLE, 0}, {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO}, {D3DRS_CULLMODE, D3DCULL_CCW}, {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}, {D3DRS_ALPHAREF, 0},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS}, {D3DRS_ALPHABLENDENABLE, 0},
    };
}

D3DXMATRIX DrawState::GetTextureTransform(D3DTRANSFORMSTATETYPE type) const {
    auto found = transforms_.find(type);
    if (found != transforms_.end()) return found->second;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return identity;
}

void DrawState::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage < kTextureStages) stages_[stage] = texture;
}

void DrawState::Forget(const IDirect3DBaseTexture9* texture) {
    for (IDirect3DBaseTexture9*& stage : stages_)
        if (stage == texture) stage = nullptr;
}

DWORD DrawState::GetRenderState(D3DRENDERSTATETYPE state) const {
    auto found = renderStates_.find(state);
    return found == renderStates_.end() ? 0 : found->second;
}

bool DrawState::PrepareDraw(const Device& device) {
    if (!program_) return false;
    ApplyRenderStates();
    BindStages();
    program_->Use(*this, device);
    return true;
}

void DrawState::ApplyRenderStates() const {
    Enable(GL_DEPTH_TEST, GetRenderState(D3DRS_ZENABLE) != 0);
    glDepthMask(GetRenderState(D3DRS_ZWRITEENABLE) ? GL_TRUE : GL_FALSE);
    glDepthFunc(GlCompare(GetRenderState(D3DRS_ZFUNC)));
    Enable(GL_BLEND, GetRenderState(D3DRS_ALPHABLENDENABLE) != 0);
    glBlendFunc(GlBlend(GetRenderState(D3DRS_SRCBLEND)), GlBlend(GetRenderState(D3DRS_DESTBLEND)));
    DWORD cull = GetRenderState(D3DRS_CULLMODE);
    Enable(GL_CULL_FACE, cull != D3DCULL_NONE);
    glFrontFace(cull == D3DCULL_CW ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
}

void DrawState::BindStages() const {
    for (DWORD stage = 0; stage < kTextureStages; ++stage) {
        IDirect3DBaseTexture9* texture = stages_[stage];
        glActiveTexture(GL_TEXTURE0 + StageUnit(stage, false));
        glBindTexture(GL_TEXTURE_2D, texture && !texture->IsCube() ? texture->GlName() : 0);
        glActiveTexture(GL_TEXTURE0 + StageUnit(stage, true));
        glBindTexture(GL_TEXTURE_CUBE_MAP, texture && texture->IsCube() ? texture->GlName() : 0);
    }
    glActiveTexture(GL_TEXTURE0);
}

uint32_t StageUnit(DWORD stage, bool cube) { return cube ? stage + kTextureStages : stage; }

HRESULT SetTransform(Device* device, D3DTRANSFORMSTATETYPE type, const D3DXMATRIX* matrix) {
    if (!device || !matrix) return D3DERR_INVALIDCALL;
    if (type == D3DTS_WORLD || type == D3DTS_VIEW || type == D3DTS_PROJECTION) return device->SetTransform(type, matrix);
    DrawState::Instance().SetTextureTransform(type, *matrix);
    return S_OK;
}

HRESULT SetTexture(Device* device, DWORD stage, IDirect3DBaseTexture9* texture) {
    if (!device || stage >= kTextureStages) return D3DERR_INVALIDCALL;
    DrawState::Instance().SetTexture(stage, texture);
    return S_OK;
}

HRESULT SetRenderState(Device* device, D3DRENDERSTATETYPE state, DWORD value) {
    if (!device) return D3DERR_INVALIDCALL;
    DrawState::Instance().SetRenderState(state, value);
    return S_OK;
}

} // namespace gfx
