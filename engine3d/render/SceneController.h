// The root of the render tree and the factory of its nodes: each factory hangs the new node under its
// parent (the root when null) and records a named node in the store of its type.
#pragma once

#include "common/Singleton.h"
#include "engine3d/render/RenderGroup.h"
#include "engine3d/render/RenderItem.h"
#include "engine3d/resources/CacheStorage.h"

#include <string>
#include <vector>

class SceneController : public RenderGroup, public Singleton<SceneController> {
public:
    ~SceneController() override;

    // Releases every node below the root; the root itself lives on.
    void Release() override;

    RenderGroup* CreateGroup(RenderGroup* parent, const std::string& name);
    RenderItem* CreateRenderItem(RenderGroup* parent, const std::string& name);
    // A node of triangle strips drawn from memory; Strip is its class (the cue's shadow strip, which the
    // engine does not know). A named strip is recorded in the store of Strip until the tree is released.
    template <class Strip>
    Strip* CreateRenderStrip(RenderGroup* parent, const std::string& name) {
        if (!name.empty())
            m_namedStores.push_back([] { CacheStorage<Strip>::Instance().Forget(); });
        auto* strip = new Strip();
        return Hang(strip, strip, parent, name);
    }

    // Hangs a node made elsewhere (the user-interface elements) under its parent and records a named
    // object in the store of its type; part is the object's render part. A name that its store
    // refuses leaves the object in the tree, unnamed.
    template <class T>
    T* Hang(T* object, IRenderObject* part, RenderGroup* parent, const std::string& name) {
        (parent ? parent : static_cast<RenderGroup*>(this))->AddChild(part);
        if (!name.empty())
            CacheStorage<T>::Instance().Add(object, name, false);
        return object;
    }

protected:
    SceneController() = default;

private:
    std::vector<void (*)()> m_namedStores;
};
