#include "engine3d/render/IRenderObject.h"

#include "engine3d/render/RenderContext.h"
#include "engine3d/resources/ResourceController.h"
#include "platform/gfx/DrawState.h"

namespace {

gfx::ID3DXEffect* MainEffect() {
    EffectResource* effect = ResourceController::Instance().GetMainEffect();
    return effect ? effect->GetObject() : nullptr;
}

} // namespace

IRenderObject::IRenderObject() {
    gfx::D3DXMatrixIdentity(&world_);
    gfx::D3DXMatrixIdentity(&textureMatrix_);
}

void IRenderObject::Release() { delete this; }

// Without textures a node draws with the stages its parent bound.
void IRenderObject::BindTextures() {
    gfx::Device* device = RenderContext::GetDevice();
    if (untextured_) {
        gfx::SetTexture(device, 0, nullptr);
        return;
    }
    if (textures_.empty()) return;
    if (textures_[0]) gfx::SetTexture(device, 0, textures_[0]->GetObject());
    if (textures_.size() > 1 && textures_[1]) gfx::SetTexture(device, 1, textures_[1]->GetObject());
}

void IRenderObject::BeginEffect() {
    gfx::ID3DXEffect* effect = MainEffect();
    if (technique_.empty() || !effect) return;
    effect->SetTechnique(technique_.c_str());
    gfx::UINT passes = 0;
    effect->Begin(&passes, beginFlags_);
    if (passes > 0) effect->BeginPass(0);
}

void IRenderObject::EndEffect() {
    gfx::ID3DXEffect* effect = MainEffect();
    if (technique_.empty() || !effect) return;
    effect->EndPass();
    effect->End();
}
