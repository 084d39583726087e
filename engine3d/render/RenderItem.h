// A leaf of the render tree: one mesh drawn with its world matrix (subset 0).
#pragma once

#include "engine3d/render/IRenderObject.h"

class RenderItem : public IRenderObject {
public:
    void Render() override;

    void SetMesh(MeshResource* mesh) { m_mesh = mesh; }
    MeshResource* GetMesh() const { return m_mesh; }

private:
    MeshResource* m_mesh = nullptr;
};
