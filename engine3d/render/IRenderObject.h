// A node of the render tree. Implemented by RenderGroup, RenderItem and the render parts of the
// user-interface elements; drawn by its parent's Render, from the root SceneController down.
// A node that names a technique draws its subtree inside that technique's first pass of the main effect.
#pragma once

#include "engine3d/resources/RenderResource.h"
#include "platform/gfx/Math.h"

#include <string>
#include <vector>

class IRenderObject {
public:
    IRenderObject();
    virtual void Render() = 0;
    virtual ~IRenderObject() = default;
    // Deletes the object; a group releases its children first.
    virtual void Release();

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    void SetTechnique(const std::string& technique) { technique_ = technique; }
    const std::string& GetTechnique() const { return technique_; }
    void SetBeginFlags(uint32_t flags) { beginFlags_ = flags; }
    // The first two are bound to texture stages 0 and 1; not owned.
    std::vector<TextureResource*>& Textures() { return textures_; }
    void SetWorldMatrix(const gfx::D3DXMATRIX& matrix) { world_ = matrix; }
    const gfx::D3DXMATRIX& GetWorldMatrix() const { return world_; }
    void SetTextureMatrix(const gfx::D3DXMATRIX& matrix) { textureMatrix_ = matrix; }
    void SetUseTextureMatrix(bool use) { useTextureMatrix_ = use; }
    void SetUntextured(bool untextured) { untextured_ = untextured; }

    void BindTextures();
    void BeginEffect();
    void EndEffect();

protected:
    bool enabled_ = true;
    std::string technique_;
    uint32_t beginFlags_ = 0;
    std::vector<TextureResource*> textures_;
    gfx::D3DXMATRIX world_;
    bool useTextureMatrix_ = false;
    gfx::D3DXMATRIX textureMatrix_;
    bool untextured_ = false;
};
