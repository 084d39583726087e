/*
 * Wraps a named texture and render-to-surface. Begin takes level 0's surface and opens a scene on
 * it, and End closes that scene and gives the surface back, so the two calls must be paired.
 */
#include "engine3d/render/RenderTarget.h"

#include "engine3d/resources/ResourceController.h"
#include "platform/gfx/TextureSurface.h"

bool RenderTarget::Init(const std::string& name) {
    m_texture = ResourceController::RegisterTexture(name);
    m_renderToSurface = ResourceController::RegisterRenderToSurface(name);
    return m_texture && m_renderToSurface;
}

bool RenderTarget::Begin() {
    // A surface still held means a scene is already open, so a second Begin is refused.
    if (!m_texture || !m_texture->GetObject() || !m_renderToSurface || !m_renderToSurface->GetObject() || m_surface)
        return false;
    if (m_texture->GetObject()->GetSurfaceLevel(0, &m_surface) != gfx::S_OK)
        return false;
    gfx::D3DSURFACE_DESC desc;
    m_surface->GetDesc(&desc);
    gfx::D3DVIEWPORT9 viewport;
    viewport.Width = desc.Width;
    viewport.Height = desc.Height;
    if (m_renderToSurface->GetObject()->BeginScene(m_surface, &viewport) == gfx::S_OK)
        return true;
    // The surface taken by GetSurfaceLevel is given back when the scene cannot start, so Begin can
    // be called again.
    m_surface->Release();
    m_surface = nullptr;
    return false;
}

void RenderTarget::End() {
    if (!m_surface)
        return;
    // Without the render-to-surface object the surface is still released.
    if (m_renderToSurface->GetObject())
        m_renderToSurface->GetObject()->EndScene(gfx::D3DX_FILTER_NONE);
    m_surface->Release();
    m_surface = nullptr;
}

void RenderTarget::GetSize(gfx::UINT& width, gfx::UINT& height) const {
    width = height = 0;
    gfx::D3DSURFACE_DESC desc;
    if (!m_texture || !m_texture->GetObject() || m_texture->GetObject()->GetLevelDesc(0, &desc) != gfx::S_OK)
        return;
    width = desc.Width;
    height = desc.Height;
}
