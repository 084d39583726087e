// A leaf of the render tree: one mesh drawn with its world matrix (subset 0).
#pragma once

#include "engine3d/render/IRenderObject.h"

class RenderItem : public IRenderObject {
public:
    void Render() override;

    void SetMesh(MeshResource* mesh) { m_mesh = mesh; }
    MeshResource* GetMesh() const { return m_mesh; }

    // False when a sphere (in the space that worldViewProjection takes to clip space) lies wholly beyond
    // one side of the view: left, right, top or bottom. The near and far planes are left to the
    // rasteriser.
    static bool SphereMayShow(const gfx::D3DXVECTOR3& centre, float radius, const gfx::D3DXMATRIX& worldViewProjection);

private:
    MeshResource* m_mesh = nullptr;
};
