/*
 * Makes each kind of element through one template that builds it and hands it to the scene
 * controller under the given name.
 */
#include "engine3d/ui/UIFactories.h"

#include "engine3d/render/SceneController.h"

namespace {

template <class T>
T* Make(RenderGroup* parent, const std::string& name) {
    auto* element = new T();
    // The cast gives the address of the IRenderObject base, which with two bases may differ from
    // the element's own, so Hang receives both.
    return SceneController::Instance().Hang(element, static_cast<IRenderObject*>(element), parent, name);
}

}  // namespace

UICellObject* CreateCellObject(RenderGroup* parent, const std::string& name) {
    return Make<UICellObject>(parent, name);
}
UIMultiCellObject* CreateMultiCellObject(RenderGroup* parent, const std::string& name) {
    return Make<UIMultiCellObject>(parent, name);
}
UIShapeObject* CreateShapeObject(RenderGroup* parent, const std::string& name) {
    return Make<UIShapeObject>(parent, name);
}
UIArrow* CreateArrow(RenderGroup* parent, const std::string& name) { return Make<UIArrow>(parent, name); }
UIEffectObject* CreateEffectObject(RenderGroup* parent, const std::string& name) {
    return Make<UIEffectObject>(parent, name);
}
