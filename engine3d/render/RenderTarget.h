// Drawing into a texture: a render-target texture and the render-to-surface that draws into it, both
// registered by one name and made with every other resource when the device is created.
#pragma once

#include "engine3d/resources/RenderResource.h"

#include <string>

class RenderTarget {
public:
    RenderTarget() = default;

    // The texture's description must make it a render target ("file" = "render_target", "size_cx", "size_cy").
    bool Init(const std::string& name);
    TextureResource* GetTexture() const { return m_texture; }
    // Begins a scene on level 0 of the texture over its whole surface; false without both objects.
    bool Begin();
    void End();
    // Level 0's width and height; 0, 0 without the texture object.
    void GetSize(gfx::UINT& width, gfx::UINT& height) const;

private:
    TextureResource* m_texture = nullptr;
    RenderToSurfaceResource* m_renderToSurface = nullptr;
    gfx::TextureSurface* m_surface = nullptr;
};
