/*
 * When enabled, binds the cube (or no texture) to stage 1 and renders every child between
 * BeginEffect and EndEffect.
 */
#include "game3d/balls/BallLightGroup.h"

#include "engine3d/render/RenderContext.h"
#include "platform/gfx/DrawState.h"

void BallLightGroup::Render() {
    if (!m_enabled)
        return;
    BeginEffect();
    gfx::SetTexture(RenderContext::GetDevice(), 1, m_cube ? m_cube->GetObject() : nullptr);
    for (IRenderObject* child : m_children)
        child->Render();
    EndEffect();
}
