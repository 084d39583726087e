#include "engine3d/render/SceneController.h"

SceneController::~SceneController() { ReleaseChildren(); }

void SceneController::Release() { ReleaseChildren(); }

RenderGroup* SceneController::CreateGroup(RenderGroup* parent, const std::string& name) {
    auto* group = new RenderGroup();
    return Hang(group, group, parent, name);
}

RenderItem* SceneController::CreateRenderItem(RenderGroup* parent, const std::string& name) {
    auto* item = new RenderItem();
    return Hang(item, item, parent, name);
}
