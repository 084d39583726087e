#include "game3d/balls/BallLightGroup.h"

#include "engine3d/render/RenderContext.h"
#include "platform/gfx/DrawState.h"

void BallLightGroup::Render() {
    if (!enabled_) return;
    BeginEffect();
    gfx::SetTexture(RenderContext::GetDevice(), 1, cube_ ? cube_->GetObject() : nullptr);
    for (IRenderObject* child : children_) child->Render();
    EndEffect();
}
