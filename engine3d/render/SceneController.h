// The root of the render tree and the factory of its nodes: each factory hangs the new node under its
// parent (the root when null) and records a named node in the store of its type.
#pragma once

#include "common/Singleton.h"
#include "engine3d/render/RenderGroup.h"
#include "engine3d/render/RenderItem.h"

#include <string>

class SceneController : public RenderGroup, public Singleton<SceneController> {
public:
    ~SceneController() override;

    // Releases every node below the root; the root itself lives on.
    void Release() override;

    RenderGroup* CreateGroup(RenderGroup* parent, const std::string& name);
    RenderItem* CreateRenderItem(RenderGroup* parent, const std::string& name);

protected:
    SceneController() = default;

private:
    template <class T>
    T* Hang(T* object, IRenderObject* part, RenderGroup* parent, const std::string& name);
};
