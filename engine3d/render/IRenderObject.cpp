/*
 * Holds the state a render node shares and the steps its Render uses around drawing: binding its
 * textures, and wrapping its subtree in the first pass of its technique from the resource
 * controller's main effect. BeginEffect and EndEffect both do nothing when the node has no
 * technique or no main effect is loaded.
 */
#include "engine3d/render/IRenderObject.h"

#include "engine3d/render/RenderContext.h"
#include "engine3d/resources/ResourceController.h"
#include "platform/gfx/DrawState.h"

namespace {

gfx::ID3DXEffect* MainEffect() {
    EffectResource* effect = ResourceController::Instance().GetMainEffect();
    return effect ? effect->GetObject() : nullptr;
}

}  // namespace

IRenderObject::IRenderObject() {
    gfx::D3DXMatrixIdentity(&m_world);
    gfx::D3DXMatrixIdentity(&m_textureMatrix);
}

// The object must have been made with new.
void IRenderObject::Release() { delete this; }

// Without textures a node draws with the stages its parent bound.
void IRenderObject::BindTextures() {
    gfx::Device* device = RenderContext::GetDevice();
    if (m_untextured) {
        gfx::SetTexture(device, 0, nullptr);
        return;
    }
    if (m_textures.empty())
        return;
    // A null slot leaves that stage as it was.
    if (m_textures[0])
        gfx::SetTexture(device, 0, m_textures[0]->GetObject());
    if (m_textures.size() > 1 && m_textures[1])
        gfx::SetTexture(device, 1, m_textures[1]->GetObject());
}

void IRenderObject::BeginEffect() {
    gfx::ID3DXEffect* effect = MainEffect();
    if (m_technique.empty() || !effect)
        return;
    effect->SetTechnique(m_technique.c_str());
    gfx::UINT passes = 0;
    effect->Begin(&passes, m_beginFlags);
    if (passes > 0)
        effect->BeginPass(0);
}

void IRenderObject::EndEffect() {
    gfx::ID3DXEffect* effect = MainEffect();
    if (m_technique.empty() || !effect)
        return;
    effect->EndPass();
    effect->End();
}
