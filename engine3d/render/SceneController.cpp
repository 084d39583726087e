#include "engine3d/render/SceneController.h"

SceneController::~SceneController() { ReleaseChildren(); }

// The named stores only index the nodes; once the nodes are gone their names must not find them.
void SceneController::Release() {
    ReleaseChildren();
    CacheStorage<RenderGroup>::Instance().Forget();
    CacheStorage<RenderItem>::Instance().Forget();
    for (void (*forget)() : m_namedStores)
        forget();
    m_namedStores.clear();
}

RenderGroup* SceneController::CreateGroup(RenderGroup* parent, const std::string& name) {
    auto* group = new RenderGroup();
    return Hang(group, group, parent, name);
}

RenderItem* SceneController::CreateRenderItem(RenderGroup* parent, const std::string& name) {
    auto* item = new RenderItem();
    return Hang(item, item, parent, name);
}
