// Effects of our format (EffectSource): parameters and annotations read by name, textures set by
// name, techniques with passes that set render states and a GLSL program. Begin saves the state the
// technique changes and End restores it, as the Begin flags ask.
#pragma once

#include "platform/gfx/DrawState.h"
#include "platform/gfx/EffectSource.h"
#include "platform/gfx/RefCounted.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gfx {

class Device;
class IDirect3DBaseTexture9;
class EffectPassProgram;

using D3DXHANDLE = const EffectValue*;

constexpr DWORD D3DXFX_DONOTSAVESTATE = 0x1;
constexpr DWORD D3DXFX_DONOTSAVESHADERSTATE = 0x2;
constexpr DWORD D3DXFX_DONOTSAVESAMPLERSTATE = 0x4;
constexpr DWORD D3DXFX_NOT_CLONEABLE = 0x800;

struct D3DXMACRO {
    const char* Name;
    const char* Definition;
};

class ID3DXEffect : public RefCounted {
public:
    // Parameters have no members here, so a parent handle finds nothing.
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) const;
    D3DXHANDLE GetAnnotationByName(D3DXHANDLE object, const char* name) const;
    HRESULT GetString(D3DXHANDLE value, const char** text) const;
    HRESULT GetInt(D3DXHANDLE value, int* number) const;

    // Holds a reference to the texture until another one is set or the effect is released.
    HRESULT SetTexture(const char* parameter, IDirect3DBaseTexture9* texture);
    IDirect3DBaseTexture9* GetTexture(const char* parameter) const;
    HRESULT SetFloatArray(const char* parameter, const float* values, UINT count);

    HRESULT SetTechnique(const char* name);
    HRESULT Begin(UINT* passes, DWORD flags);
    HRESULT BeginPass(UINT pass);
    HRESULT EndPass();
    HRESULT End();

    HRESULT OnLostDevice() { return S_OK; }
    HRESULT OnResetDevice() { return S_OK; }

    // Builds every pass's program; false with the compiler's message.
    bool Compile(std::string& error);
    explicit ID3DXEffect(EffectSource source);

    const std::vector<float>* Values(const std::string& parameter) const;

private:
    struct SavedState {
        DWORD flags = 0;
        const EffectTechnique* technique = nullptr;
        std::map<uint32_t, DWORD> renderStates;
        std::map<DWORD, IDirect3DBaseTexture9*> stages;
        bool savesFvf = false;
        DWORD fvf = 0;
        DrawProgram* program = nullptr;
    };

    ~ID3DXEffect() override;
    EffectValue* FindMutable(const char* name);
    void SaveState(SavedState& saved) const;
    bool ApplyPass(const EffectPass& pass, std::string* error);

    EffectSource m_source;
    std::map<std::string, IDirect3DBaseTexture9*> m_textures;
    std::map<const EffectPass*, std::unique_ptr<EffectPassProgram>> m_programs;
    const EffectTechnique* m_technique = nullptr;
    std::vector<SavedState> m_begun;
    const EffectPass* m_pass = nullptr;
};

HRESULT D3DXCreateEffect(Device* device, const void* data, size_t size, const D3DXMACRO* defines, DWORD flags,
                         ID3DXEffect** effect, std::string* errors);
HRESULT D3DXCreateEffectFromFile(Device* device, const std::string& path, const D3DXMACRO* defines, DWORD flags,
                                 ID3DXEffect** effect, std::string* errors);

}  // namespace gfx
