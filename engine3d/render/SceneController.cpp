#include "engine3d/render/SceneController.h"

#include "engine3d/resources/CacheStorage.h"

SceneController::~SceneController() { ReleaseChildren(); }

// The named stores only index the nodes; once the nodes are gone their names must not find them.
void SceneController::Release() {
    ReleaseChildren();
    CacheStorage<RenderGroup>::Instance().Forget();
    CacheStorage<RenderItem>::Instance().Forget();
}

// A name that its store refuses leaves the object in the tree, unnamed.
template <class T>
T* SceneController::Hang(T* object, IRenderObject* part, RenderGroup* parent, const std::string& name) {
    (parent ? parent : static_cast<RenderGroup*>(this))->AddChild(part);
    if (!name.empty()) CacheStorage<T>::Instance().Add(object, name, false);
    return object;
}

RenderGroup* SceneController::CreateGroup(RenderGroup* parent, const std::string& name) {
    auto* group = new RenderGroup();
    return Hang(group, group, parent, name);
}

RenderItem* SceneController::CreateRenderItem(RenderGroup* parent, const std::string& name) {
    auto* item = new RenderItem();
    return Hang(item, item, parent, name);
}
