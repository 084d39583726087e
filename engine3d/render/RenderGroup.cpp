/*
 * Draws the children between the group's effect begin and end; Release frees each child, then the
 * group itself.
 */
#include "engine3d/render/RenderGroup.h"

void RenderGroup::Render() {
    if (!m_enabled)
        return;
    BeginEffect();
    BindTextures();
    for (IRenderObject* child : m_children)
        child->Render();
    EndEffect();
}

void RenderGroup::Release() {
    ReleaseChildren();
    delete this;
}

void RenderGroup::ReleaseChildren() {
    // Emptied before any child is released.
    std::vector<IRenderObject*> children;
    children.swap(m_children);
    for (IRenderObject* child : children)
        child->Release();
}
