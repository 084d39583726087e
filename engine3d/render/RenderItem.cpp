#include "engine3d/render/RenderItem.h"

#include "engine3d/render/RenderContext.h"
#include "platform/gfx/DrawState.h"

void RenderItem::Render() {
    if (!enabled_ || !mesh_ || !mesh_->GetObject()) return;
    gfx::Device* device = RenderContext::GetDevice();
    BeginEffect();
    gfx::SetTransform(device, gfx::D3DTS_WORLD, &world_);
    BindTextures();
    if (useTextureMatrix_) gfx::SetTransform(device, gfx::D3DTS_TEXTURE1, &textureMatrix_);
    mesh_->GetObject()->DrawSubset(0);
    EndEffect();
}
