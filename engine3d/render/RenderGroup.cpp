#include "engine3d/render/RenderGroup.h"

void RenderGroup::Render() {
    if (!enabled_) return;
    BeginEffect();
    BindTextures();
    for (IRenderObject* child : children_) child->Render();
    EndEffect();
}

void RenderGroup::Release() {
    ReleaseChildren();
    delete this;
}

void RenderGroup::ReleaseChildren() {
    std::vector<IRenderObject*> children;
    children.swap(children_);
    for (IRenderObject* child : children) child->Release();
}
