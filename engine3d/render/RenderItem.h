// A leaf of the render tree: one mesh drawn with its world matrix (subset 0).
#pragma once

#include "engine3d/render/IRenderObject.h"

class RenderItem : public IRenderObject {
public:
    void Render() override;

    void SetMesh(MeshResource* mesh) { mesh_ = mesh; }
    MeshResource* GetMesh() const { return mesh_; }

private:
    MeshResource* mesh_ = nullptr;
};
