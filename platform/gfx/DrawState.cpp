/*
 * Keeps one process-wide draw state, a function-local static, that Direct3D-style setters fill and
 * PrepareDraw turns into OpenGL calls just before a draw. Render states, sampler states and
 * texture transforms are kept in maps keyed by the Direct3D enum value, so a key never set reads
 * as 0 or as the identity matrix. PrepareDraw needs a program: it applies the render states, binds
 * each stage's texture to its 2D or cube unit with that stage's sampler states, then calls the
 * program's Use, which reads this state and the device. The free Set* functions check the device
 * pointer and the stage range, then forward to the single instance.
 */
#include "platform/gfx/DrawState.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"

#include <epoxy/gl.h>

#include <cstring>

namespace gfx {
namespace {

// Maps Direct3D blend factors to OpenGL ones; D3DBLEND_ONE and any value not listed here,
// including 0 from an unset state, become GL_ONE.
GLenum GlBlend(DWORD blend) {
    switch (blend) {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
        default:
            return GL_ONE;
    }
}

GLenum GlCompare(DWORD compare) {
    static const GLenum functions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                       GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    // The table is indexed by compare - 1 because D3DCMP_NEVER is 1: D3DCMP_LESSEQUAL (4) picks
    // functions[3], GL_LEQUAL. Values outside 1..8, such as 0 from an unset state, give GL_ALWAYS.
    return compare >= D3DCMP_NEVER && compare <= D3DCMP_ALWAYS ? functions[compare - 1] : GL_ALWAYS;
}

void Enable(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

// The depth-bias render states carry a float's bit pattern in a DWORD; memcpy reads those bits as
// a float without breaking aliasing rules.
float AsFloat(DWORD bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// D3DTADDRESS_WRAP and any value not listed here give GL_REPEAT.
GLint GlAddress(DWORD address) {
    switch (address) {
        case D3DTADDRESS_MIRROR:
            return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP:
            return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER:
            return GL_CLAMP_TO_BORDER;
        // Mirroring once needs an extension; clamping is its nearest core form.
        case D3DTADDRESS_MIRRORONCE:
            return GL_CLAMP_TO_EDGE;
        default:
            return GL_REPEAT;
    }
}

// Folds Direct3D's separate minification and mip filters into one OpenGL minification filter, with
// anisotropic counted as linear. For example, min LINEAR with mip POINT gives
// GL_LINEAR_MIPMAP_NEAREST, and mip NONE drops mip maps altogether.
GLint GlMinFilter(DWORD min, DWORD mip) {
    bool linear = min == D3DTEXF_LINEAR || min == D3DTEXF_ANISOTROPIC;
    if (mip == D3DTEXF_NONE)
        return linear ? GL_LINEAR : GL_NEAREST;
    bool linearMip = mip == D3DTEXF_LINEAR || mip == D3DTEXF_ANISOTROPIC;
    if (linear)
        return linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    return linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
}

// A texel of depth in a 24-bit depth buffer, the unit OpenGL's offset counts in.
constexpr float kDepthUnits = 16777216.0f;

}  // namespace

// Built on first use; the private constructor runs Reset, so the defaults are in place before any
// setter is called.
DrawState& DrawState::Instance() {
    static DrawState state;
    return state;
}

void DrawState::Reset() {
    // Clearing the transforms makes every texture transform read as identity again. Dropping the
    // program makes PrepareDraw refuse to draw until a pass sets a new one.
    m_transforms.clear();
    m_stages.fill(nullptr);
    m_program = nullptr;
    m_renderStates = {
        {D3DRS_ZENABLE, 1},
        {D3DRS_ZWRITEENABLE, 1},
        {D3DRS_ALPHATESTENABLE, 0},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_ALPHAREF, 0},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_ALPHABLENDENABLE, 0},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_SPECULARENABLE, 0},
        {D3DRS_LIGHTING, 1},
        {D3DRS_NORMALIZENORMALS, 0},
        {D3DRS_MULTISAMPLEANTIALIAS, 1},
        {D3DRS_SLOPESCALEDEPTHBIAS, 0},
        {D3DRS_DEPTHBIAS, 0},
    };
    m_fvf = 0;
    // Linear filtering with mip maps where Direct3D would sample points: textures here have always been
    // drawn that way, and the program sets its filters after every device creation and reset anyway.
    for (auto& sampler : m_samplerStates)
        sampler = {
            {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP}, {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
            {D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP}, {D3DSAMP_BORDERCOLOR, 0},
            {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},  {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
            {D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},  {D3DSAMP_MAXANISOTROPY, 1},
        };
}

// A texture transform that was never set, or was cleared by Reset, reads as the identity matrix.
D3DXMATRIX DrawState::GetTextureTransform(D3DTRANSFORMSTATETYPE type) const {
    auto found = m_transforms.find(type);
    if (found != m_transforms.end())
        return found->second;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return identity;
}

// A stage out of range is ignored here; the free SetTexture reports it as D3DERR_INVALIDCALL
// instead.
void DrawState::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage < kTextureStages)
        m_stages[stage] = texture;
}

// Stages hold raw pointers and no references, so every stage holding this texture is emptied. The
// texture is matched by address only.
void DrawState::Forget(const IDirect3DBaseTexture9* texture) {
    for (IDirect3DBaseTexture9*& stage : m_stages)
        if (stage == texture)
            stage = nullptr;
}

// A state never set reads as 0; Reset sets defaults for all the states that ApplyRenderStates
// reads.
DWORD DrawState::GetRenderState(D3DRENDERSTATETYPE state) const {
    auto found = m_renderStates.find(state);
    return found == m_renderStates.end() ? 0 : found->second;
}

void DrawState::SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (stage < kTextureStages)
        m_samplerStates[stage][type] = value;
}

// An out-of-range stage or an unset type reads as 0.
DWORD DrawState::GetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type) const {
    if (stage >= kTextureStages)
        return 0;
    auto found = m_samplerStates[stage].find(type);
    return found == m_samplerStates[stage].end() ? 0 : found->second;
}

// The screen-vertex flag is stored before Use so the program can ask DrawsScreenVertices. Render
// states and texture bindings are already in place when the program takes over.
bool DrawState::PrepareDraw(const Device& device, bool screenVertices) {
    if (!m_program)
        return false;
    m_screenVertices = screenVertices;
    ApplyRenderStates();
    BindStages();
    m_program->Use(*this, device);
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
    // Direct3D names the winding to cull, while OpenGL culls back faces. The front face is
    // therefore set to the opposite winding: D3DCULL_CW makes counter-clockwise faces front, so
    // clockwise faces are culled. The default D3DCULL_CCW makes clockwise faces front.
    glFrontFace(cull == D3DCULL_CW ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
    Enable(GL_MULTISAMPLE, GetRenderState(D3DRS_MULTISAMPLEANTIALIAS) != 0);
    float slope = AsFloat(GetRenderState(D3DRS_SLOPESCALEDEPTHBIAS));
    float bias = AsFloat(GetRenderState(D3DRS_DEPTHBIAS));
    // Polygon offset is enabled only when either bias is nonzero. The constant bias is scaled from
    // a depth fraction to OpenGL units: a DEPTHBIAS of 0.0001 becomes about 1677.7 units.
    Enable(GL_POLYGON_OFFSET_FILL, slope != 0.0f || bias != 0.0f);
    glPolygonOffset(slope, bias * kDepthUnits);
}

void DrawState::BindStages() const {
    // Both units of a stage are bound every draw. The kind the texture is not gets 0, so a program
    // sampling that kind reads no texture left over from an earlier draw. Sampler states are set
    // only when a texture is bound, because glTexParameter acts on the bound texture object.
    for (DWORD stage = 0; stage < kTextureStages; ++stage) {
        IDirect3DBaseTexture9* texture = m_stages[stage];
        glActiveTexture(GL_TEXTURE0 + StageUnit(stage, false));
        glBindTexture(GL_TEXTURE_2D, texture && !texture->IsCube() ? texture->GlName() : 0);
        if (texture && !texture->IsCube())
            ApplySamplerStates(stage, false);
        glActiveTexture(GL_TEXTURE0 + StageUnit(stage, true));
        glBindTexture(GL_TEXTURE_CUBE_MAP, texture && texture->IsCube() ? texture->GlName() : 0);
        if (texture && texture->IsCube())
            ApplySamplerStates(stage, true);
    }
    // The loop leaves the last cube unit active; unit 0 is made active again.
    glActiveTexture(GL_TEXTURE0);
}

// Sets the stage's sampling on the texture bound to the active unit.
void DrawState::ApplySamplerStates(DWORD stage, bool cube) const {
    // Cube textures get only their filters; wrap modes and border colour are not set for them
    // here.
    const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    DWORD mag = GetSamplerState(stage, D3DSAMP_MAGFILTER);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER,
                    mag == D3DTEXF_POINT || mag == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                    GlMinFilter(GetSamplerState(stage, D3DSAMP_MINFILTER), GetSamplerState(stage, D3DSAMP_MIPFILTER)));
    if (cube)
        return;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GlAddress(GetSamplerState(stage, D3DSAMP_ADDRESSU)));
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GlAddress(GetSamplerState(stage, D3DSAMP_ADDRESSV)));
    DWORD border = GetSamplerState(stage, D3DSAMP_BORDERCOLOR);
    // The border DWORD is packed as Direct3D's ARGB colour. For example, 0x80FF0000 gives red 1,
    // green 0, blue 0 and alpha 128/255, about 0.5.
    const float colour[4] = {float((border >> 16) & 0xFF) / 255.0f, float((border >> 8) & 0xFF) / 255.0f,
                             float(border & 0xFF) / 255.0f, float(border >> 24) / 255.0f};
    glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, colour);
}

// For example, stage 1's cube texture goes to unit 5, and its 2D texture to unit 1.
uint32_t StageUnit(DWORD stage, bool cube) { return cube ? stage + kTextureStages : stage; }

HRESULT SetTransform(Device* device, D3DTRANSFORMSTATETYPE type, const D3DXMATRIX* matrix) {
    if (!device || !matrix)
        return D3DERR_INVALIDCALL;
    // Any type number other than these three, not only D3DTS_TEXTURE0 and D3DTS_TEXTURE1, is kept
    // as a texture transform.
    if (type == D3DTS_WORLD || type == D3DTS_VIEW || type == D3DTS_PROJECTION)
        return device->SetTransform(type, matrix);
    DrawState::Instance().SetTextureTransform(type, *matrix);
    return S_OK;
}

// A null texture is accepted and empties the stage.
HRESULT SetTexture(Device* device, DWORD stage, IDirect3DBaseTexture9* texture) {
    if (!device || stage >= kTextureStages)
        return D3DERR_INVALIDCALL;
    DrawState::Instance().SetTexture(stage, texture);
    return S_OK;
}

// Any state number is stored, even one ApplyRenderStates never reads; it stays readable through
// GetRenderState.
HRESULT SetRenderState(Device* device, D3DRENDERSTATETYPE state, DWORD value) {
    if (!device)
        return D3DERR_INVALIDCALL;
    DrawState::Instance().SetRenderState(state, value);
    return S_OK;
}

HRESULT SetSamplerState(Device* device, DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (!device || stage >= kTextureStages)
        return D3DERR_INVALIDCALL;
    DrawState::Instance().SetSamplerState(stage, type, value);
    return S_OK;
}

HRESULT SetFVF(Device* device, DWORD fvf) {
    if (!device)
        return D3DERR_INVALIDCALL;
    DrawState::Instance().SetFVF(fvf);
    return S_OK;
}

}  // namespace gfx
