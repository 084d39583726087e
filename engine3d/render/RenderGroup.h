// An inner node of the render tree: sets its technique and textures for its children and draws them
// in order. It owns its children through Release; its destructor alone frees only the list.
#pragma once

#include "engine3d/render/IRenderObject.h"

#include <vector>

class RenderGroup : public IRenderObject {
public:
    void Render() override;
    void Release() override;

    void AddChild(IRenderObject* child) { m_children.push_back(child); }
    const std::vector<IRenderObject*>& Children() const { return m_children; }

protected:
    void ReleaseChildren();

    std::vector<IRenderObject*> m_children;
};
