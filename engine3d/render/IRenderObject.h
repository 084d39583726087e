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

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    void SetTechnique(const std::string& technique) { m_technique = technique; }
    const std::string& GetTechnique() const { return m_technique; }
    void SetBeginFlags(uint32_t flags) { m_beginFlags = flags; }
    // The first two are bound to texture stages 0 and 1; not owned.
    std::vector<TextureResource*>& Textures() { return m_textures; }
    void SetWorldMatrix(const gfx::D3DXMATRIX& matrix) { m_world = matrix; }
    const gfx::D3DXMATRIX& GetWorldMatrix() const { return m_world; }
    void SetTextureMatrix(const gfx::D3DXMATRIX& matrix) { m_textureMatrix = matrix; }
    void SetUseTextureMatrix(bool use) { m_useTextureMatrix = use; }
    void SetUntextured(bool untextured) { m_untextured = untextured; }

    void BindTextures();
    void BeginEffect();
    void EndEffect();

protected:
    bool m_enabled = true;
    std::string m_technique;
    uint32_t m_beginFlags = 0;
    std::vector<TextureResource*> m_textures;
    gfx::D3DXMATRIX m_world;
    bool m_useTextureMatrix = false;
    gfx::D3DXMATRIX m_textureMatrix;
    bool m_untextured = false;
};
