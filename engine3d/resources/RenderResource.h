// A named render resource: one device object (texture, cube texture, mesh, effect, font or
// render-to-surface) that follows the device's life cycle. Create reads the pack, the source folder
// and the resource descriptions of the main effect.
#pragma once

#include "engine3d/resources/IResourceBase.h"
#include "platform/gfx/CubeTexture.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/RenderToSurface.h"
#include "platform/gfx/Texture.h"

#include <cstdint>
#include <string>

template <class T>
class RenderResource : public IResourceBase {
public:
    explicit RenderResource(std::string name) : m_name(std::move(name)) {}
    ~RenderResource() override { ReleaseObject(); }

    bool Restore() override;
    bool Create() override;
    bool Invalidate() override;
    bool Release() override;

    T* GetObject() const { return m_object; }
    // The object slot that builders fill; the resource holds the one reference stored there.
    T*& ObjectSlot() { return m_object; }
    const std::string& GetName() const { return m_name; }
    // D3DPOOL for textures, D3DXMESH options for meshes, 0 for the others.
    uint32_t GetPoolOrOptions() const { return m_poolOrOptions; }
    void SetPoolOrOptions(uint32_t value) { m_poolOrOptions = value; }

    // The pointer is cleared before the reference is dropped.
    void ReleaseObject() {
        T* object = m_object;
        m_object = nullptr;
        if (object)
            object->Release();
    }

private:
    T* m_object = nullptr;
    std::string m_name;
    uint32_t m_poolOrOptions = 0;
};

template <>
bool RenderResource<gfx::IDirect3DTexture9>::Create();
template <>
bool RenderResource<gfx::IDirect3DTexture9>::Restore();
template <>
bool RenderResource<gfx::IDirect3DTexture9>::Invalidate();
template <>
bool RenderResource<gfx::IDirect3DCubeTexture9>::Create();
template <>
bool RenderResource<gfx::IDirect3DCubeTexture9>::Restore();
template <>
bool RenderResource<gfx::IDirect3DCubeTexture9>::Invalidate();
template <>
bool RenderResource<gfx::ID3DXMesh>::Create();
template <>
bool RenderResource<gfx::ID3DXMesh>::Restore();
template <>
bool RenderResource<gfx::ID3DXMesh>::Invalidate();
template <>
bool RenderResource<gfx::ID3DXEffect>::Create();
template <>
bool RenderResource<gfx::ID3DXEffect>::Restore();
template <>
bool RenderResource<gfx::ID3DXEffect>::Invalidate();
template <>
bool RenderResource<gfx::ID3DXFont>::Create();
template <>
bool RenderResource<gfx::ID3DXFont>::Restore();
template <>
bool RenderResource<gfx::ID3DXFont>::Invalidate();
template <>
bool RenderResource<gfx::ID3DXRenderToSurface>::Create();
template <>
bool RenderResource<gfx::ID3DXRenderToSurface>::Restore();
template <>
bool RenderResource<gfx::ID3DXRenderToSurface>::Invalidate();

template <class T>
bool RenderResource<T>::Release() {
    ReleaseObject();
    return true;
}

using TextureResource = RenderResource<gfx::IDirect3DTexture9>;
using CubeTextureResource = RenderResource<gfx::IDirect3DCubeTexture9>;
using MeshResource = RenderResource<gfx::ID3DXMesh>;
using EffectResource = RenderResource<gfx::ID3DXEffect>;
using FontResource = RenderResource<gfx::ID3DXFont>;
using RenderToSurfaceResource = RenderResource<gfx::ID3DXRenderToSurface>;
