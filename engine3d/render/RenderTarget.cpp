#include "engine3d/render/RenderTarget.h"

#include "engine3d/resources/ResourceController.h"
#include "platform/gfx/TextureSurface.h"

bool RenderTarget::Init(const std::string& name) {
    texture_ = ResourceController::RegisterTexture(name);
    renderToSurface_ = ResourceController::RegisterRenderToSurface(name);
    return texture_ && renderToSurface_;
}

bool RenderTarget::Begin() {
    if (!texture_ || !texture_->GetObject() || !renderToSurface_ || !renderToSurface_->GetObject() || surface_) return false;
    if (texture_->GetObject()->GetSurfaceLevel(0, &surface_) != gfx::S_OK) return false;
    gfx::D3DSURFACE_DESC desc;
    surface_->GetDesc(&desc);
    gfx::D3DVIEWPORT9 viewport;
    viewport.Width = desc.Width;
    viewport.Height = desc.Height;
    if (renderToSurface_->GetObject()->BeginScene(surface_, &viewport) == gfx::S_OK) return true;
    surface_->Release();
    surface_ = nullptr;
    return false;
}

void RenderTarget::End() {
    if (!surface_) return;
    if (renderToSurface_->GetObject()) renderToSurface_->GetObject()->EndScene(gfx::D3DX_FILTER_NONE);
    surface_->Release();
    surface_ = nullptr;
}

void RenderTarget::GetSize(gfx::UINT& width, gfx::UINT& height) const {
    width = height = 0;
    gfx::D3DSURFACE_DESC desc;
    if (!texture_ || !texture_->GetObject() || texture_->GetObject()->GetLevelDesc(0, &desc) != gfx::S_OK) return;
    width = desc.Width;
    height = desc.Height;
}
