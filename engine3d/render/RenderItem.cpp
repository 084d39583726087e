#include "engine3d/render/RenderItem.h"

#include "engine3d/render/RenderContext.h"
#include "platform/gfx/DrawState.h"

void RenderItem::Render() {
    if (!m_enabled || !m_mesh || !m_mesh->GetObject())
        return;
    gfx::Device* device = RenderContext::GetDevice();
    BeginEffect();
    gfx::SetTransform(device, gfx::D3DTS_WORLD, &m_world);
    BindTextures();
    if (m_useTextureMatrix)
        gfx::SetTransform(device, gfx::D3DTS_TEXTURE1, &m_textureMatrix);
    m_mesh->GetObject()->DrawSubset(0);
    EndEffect();
}
