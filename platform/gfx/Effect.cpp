/*
 * An effect owns its parsed source, one compiled program per pass, and references to the textures
 * set by parameter name. Compile checks every pass's states and builds that pass's program, keyed
 * by the pass's address inside m_source. Begin pushes a snapshot of whatever the technique's
 * passes will change. BeginPass writes a pass's textures, FVF, render states and program into the
 * shared DrawState. End pops the snapshot and writes it back, so Begin and End pairs nest like a
 * stack. D3DXCreateEffect needs a current GL context, then parses and compiles, handing out the
 * effect only if both steps succeed.
 */
#include "platform/gfx/Effect.h"

#include "platform/gfx/detail/EffectPassProgram.h"
#include "platform/gfx/detail/EffectStates.h"
#include "platform/gfx/detail/GlContext.h"
#include "platform/gfx/Texture.h"
#include "platform/sys/File.h"

#include <cstring>

namespace gfx {

ID3DXEffect::ID3DXEffect(EffectSource source) : m_source(std::move(source)) {}

// Releases the references SetTexture took. If the draw state still points at one of this effect's
// programs, that pointer is cleared, since the program is destroyed with the effect.
ID3DXEffect::~ID3DXEffect() {
    for (auto& [name, texture] : m_textures)
        if (texture)
            texture->Release();
    DrawState& state = DrawState::Instance();
    for (auto& [pass, program] : m_programs)
        if (state.GetProgram() == program.get())
            state.SetProgram(nullptr);
}

bool ID3DXEffect::Compile(std::string& error) {
    for (const EffectTechnique& technique : m_source.techniques) {
        for (const EffectPass& pass : technique.passes) {
            D3DRENDERSTATETYPE type;
            DWORD value = 0;
            DWORD stage = 0;
            for (const EffectState& state : pass.states) {
                if (IsTextureState(state, stage))
                    continue;
                // The error is cleared first, so a message found after IsFvfState means an FVF
                // state was recognised but could not be read. An empty error means the state was
                // accepted. A state that is neither a texture, an FVF nor a translatable render
                // state fails the compile.
                error.clear();
                if (IsFvfState(state, value, error)) {
                    if (!error.empty())
                        return false;
                    continue;
                }
                if (!TranslateEffectState(state, type, value, error))
                    return false;
            }
            // The program is keyed by the pass's address in m_source; ApplyPass finds it by the
            // same address.
            auto program = std::make_unique<EffectPassProgram>(*this, m_source);
            if (!program->Build(pass, error)) {
                error = "technique " + technique.name + ": " + error;
                return false;
            }
            m_programs[&pass] = std::move(program);
        }
    }
    return true;
}

D3DXHANDLE ID3DXEffect::GetParameterByName(D3DXHANDLE parent, const char* name) const {
    if (parent || !name)
        return nullptr;
    return m_source.FindParameter(name);
}

// Annotations are searched in order, so if two share a name, the first is returned.
D3DXHANDLE ID3DXEffect::GetAnnotationByName(D3DXHANDLE object, const char* name) const {
    if (!object || !name)
        return nullptr;
    for (const EffectValue& annotation : object->annotations)
        if (annotation.name == name)
            return &annotation;
    return nullptr;
}

// Fails unless the handle is a string that has a value. The returned pointer points into the
// effect's own storage.
HRESULT ID3DXEffect::GetString(D3DXHANDLE value, const char** text) const {
    if (!value || !text || value->type != EffectValueType::String || !value->hasValue)
        return D3DERR_INVALIDCALL;
    *text = value->text.c_str();
    return S_OK;
}

HRESULT ID3DXEffect::GetInt(D3DXHANDLE value, int* number) const {
    bool numeric = value && (value->type == EffectValueType::Int || value->type == EffectValueType::Bool ||
                             value->type == EffectValueType::Float);
    if (!numeric || !number || value->numbers.size() != 1)
        return D3DERR_INVALIDCALL;
    *number = int(value->numbers[0]);
    return S_OK;
}

EffectValue* ID3DXEffect::FindMutable(const char* name) {
    if (!name)
        return nullptr;
    for (EffectValue& parameter : m_source.parameters)
        if (parameter.name == name)
            return &parameter;
    return nullptr;
}

HRESULT ID3DXEffect::SetTexture(const char* parameter, IDirect3DBaseTexture9* texture) {
    EffectValue* value = FindMutable(parameter);
    if (!value || (value->type != EffectValueType::Texture && value->type != EffectValueType::CubeTexture))
        return D3DERR_INVALIDCALL;
    // The new texture is referenced before the old one is released, so setting the same texture
    // again never drops its last reference in between. A null texture simply empties the slot.
    if (texture)
        texture->AddRef();
    IDirect3DBaseTexture9*& slot = m_textures[parameter];
    if (slot)
        slot->Release();
    slot = texture;
    return S_OK;
}

IDirect3DBaseTexture9* ID3DXEffect::GetTexture(const char* parameter) const {
    auto found = m_textures.find(parameter);
    return found == m_textures.end() ? nullptr : found->second;
}

HRESULT ID3DXEffect::SetFloatArray(const char* parameter, const float* values, UINT count) {
    EffectValue* value = FindMutable(parameter);
    // The count must match the parameter's shape: a 4x4 float matrix needs exactly 16 values. The
    // stored numbers are replaced, and Values later hands them out.
    if (!value || !values || value->type != EffectValueType::Float || count != UINT(value->rows * value->columns))
        return D3DERR_INVALIDCALL;
    value->numbers.assign(values, values + count);
    return S_OK;
}

const std::vector<float>* ID3DXEffect::Values(const std::string& parameter) const {
    const EffectValue* value = m_source.FindParameter(parameter);
    return value ? &value->numbers : nullptr;
}

HRESULT ID3DXEffect::SetTechnique(const char* name) {
    const EffectTechnique* technique = name ? m_source.FindTechnique(name) : nullptr;
    // A null or unknown name fails and leaves the current technique unchanged.
    if (!technique)
        return D3DERR_INVALIDCALL;
    m_technique = technique;
    return S_OK;
}

void ID3DXEffect::SaveState(SavedState& saved) const {
    const DrawState& state = DrawState::Instance();
    std::string ignored;
    // Every value is read before any pass is applied. If several passes change the same state, the
    // one map entry keeps its value from before Begin. The messages are ignored because Compile
    // already checked these states.
    for (const EffectPass& pass : saved.technique->passes) {
        for (const EffectState& effectState : pass.states) {
            DWORD stage = 0;
            D3DRENDERSTATETYPE type;
            DWORD value = 0;
            if (IsTextureState(effectState, stage)) {
                if (!(saved.flags & D3DXFX_DONOTSAVESAMPLERSTATE))
                    saved.stages[stage] = state.GetTexture(stage);
            } else if (IsFvfState(effectState, value, ignored)) {
                saved.savesFvf = true;
                saved.fvf = state.GetFVF();
            } else if (TranslateEffectState(effectState, type, value, ignored)) {
                saved.renderStates[type] = state.GetRenderState(type);
            }
        }
    }
    // The program is always saved; End decides whether to restore it.
    saved.program = state.GetProgram();
}

HRESULT ID3DXEffect::Begin(UINT* passes, DWORD flags) {
    if (!m_technique)
        return D3DERR_INVALIDCALL;
    SavedState saved;
    saved.flags = flags;
    saved.technique = m_technique;
    // With D3DXFX_DONOTSAVESTATE the snapshot stays empty. It is still pushed so that End pops the
    // entry matching this Begin.
    if (!(flags & D3DXFX_DONOTSAVESTATE))
        SaveState(saved);
    m_begun.push_back(std::move(saved));
    if (passes)
        *passes = UINT(m_technique->passes.size());
    return S_OK;
}

HRESULT ID3DXEffect::BeginPass(UINT pass) {
    // Uses the technique of the most recent Begin, not m_technique, so calling SetTechnique
    // between Begin and BeginPass does not change which passes run.
    if (m_begun.empty() || pass >= m_begun.back().technique->passes.size())
        return D3DERR_INVALIDCALL;
    m_pass = &m_begun.back().technique->passes[pass];
    return ApplyPass(*m_pass, nullptr) ? S_OK : E_FAIL;
}

bool ID3DXEffect::ApplyPass(const EffectPass& pass, std::string* error) {
    DrawState& state = DrawState::Instance();
    std::string message;
    for (const EffectState& effectState : pass.states) {
        DWORD stage = 0;
        D3DRENDERSTATETYPE type;
        DWORD value = 0;
        if (IsTextureState(effectState, stage)) {
            std::string parameter =
                effectState.value.size() > 2 ? effectState.value.substr(1, effectState.value.size() - 2) : "";
            state.SetTexture(stage, GetTexture(parameter.c_str()));
        } else if (IsFvfState(effectState, value, message)) {
            state.SetFVF(value);
        } else if (TranslateEffectState(effectState, type, value, message)) {
            state.SetRenderState(type, value);
        }
    }
    // States are written before the program is looked up, so a pass without a program still leaves
    // its states in the draw state.
    auto program = m_programs.find(&pass);
    if (program == m_programs.end()) {
        if (error)
            *error = "pass was not compiled";
        return false;
    }
    state.SetProgram(program->second.get());
    return true;
}

HRESULT ID3DXEffect::EndPass() {
    if (!m_pass)
        return D3DERR_INVALIDCALL;
    // Only the pass marker is cleared; the pass's states stay in place until End.
    m_pass = nullptr;
    return S_OK;
}

HRESULT ID3DXEffect::End() {
    if (m_begun.empty())
        return D3DERR_INVALIDCALL;
    SavedState saved = std::move(m_begun.back());
    m_begun.pop_back();
    // Nothing was saved, so nothing is restored.
    if (saved.flags & D3DXFX_DONOTSAVESTATE)
        return S_OK;
    DrawState& state = DrawState::Instance();
    // Restores render states, then stage textures, then the FVF, then the program unless
    // D3DXFX_DONOTSAVESHADERSTATE is set. A saved null program is restored as null.
    for (const auto& [type, value] : saved.renderStates)
        state.SetRenderState(D3DRENDERSTATETYPE(type), value);
    for (const auto& [stage, texture] : saved.stages)
        state.SetTexture(stage, texture);
    if (saved.savesFvf)
        state.SetFVF(saved.fvf);
    if (!(saved.flags & D3DXFX_DONOTSAVESHADERSTATE))
        state.SetProgram(saved.program);
    return S_OK;
}

HRESULT D3DXCreateEffect(Device* device, const void* data, size_t size, const D3DXMACRO* defines, DWORD,
                         ID3DXEffect** effect, std::string* errors) {
    if (!device || !data || !effect)
        return D3DERR_INVALIDCALL;
    *effect = nullptr;
    std::vector<EffectMacro> macros;
    // The defines array ends at the first entry whose Name is null; a null Definition becomes an
    // empty string.
    for (const D3DXMACRO* macro = defines; macro && macro->Name; ++macro)
        macros.push_back({macro->Name, macro->Definition ? macro->Definition : ""});
    EffectSource source;
    std::string error;
    // The GL context is checked first because Compile builds OpenGL programs.
    if (!GlContextCurrent())
        error = "no device context";
    else if (source.Parse(std::string(static_cast<const char*>(data), size), macros, error)) {
        auto* made = new ID3DXEffect(std::move(source));
        if (made->Compile(error)) {
            *effect = made;
            return S_OK;
        }
        // The destructor is private, so a failed effect is disposed of through Release.
        made->Release();
    }
    // The message reaches the caller only on failure.
    if (errors)
        *errors = error;
    return E_FAIL;
}

HRESULT D3DXCreateEffectFromFile(Device* device, const std::string& path, const D3DXMACRO* defines, DWORD flags,
                                 ID3DXEffect** effect, std::string* errors) {
    std::vector<uint8_t> bytes;
    // A file that cannot be read fails before the device or other arguments are checked.
    if (!sys::ReadFile(path, bytes)) {
        if (errors)
            *errors = "cannot read " + path;
        return E_FAIL;
    }
    return D3DXCreateEffect(device, bytes.data(), bytes.size(), defines, flags, effect, errors);
}

}  // namespace gfx
