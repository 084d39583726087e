/*
 * Wraps the steps every indicator takes: a closed top-level window from the UI framework, and
 * cells, rows and arrows created in that window's render group. Each element either gets the
 * texture registered under the given name or is marked untextured when the name is null. Callers
 * add the elements to the window themselves and open it later.
 */
#include "game3d/hud/HudElements.h"

#include "engine3d/resources/ResourceController.h"
#include "engine3d/ui/UIFactories.h"
#include "engine3d/ui/UIFrameWork.h"

UIWindow* CreateHudWindow(uint32_t flags, int32_t offsetX, int32_t offsetY, const UIRect& rect, bool ownGroup) {
    UIWindow* window = UIFrameWork::Instance().CreateUIWindow<UIWindow>(nullptr, ownGroup);
    window->Create(flags, offsetX, offsetY, rect);
    // The window starts closed; the indicator shows it when it has something to display.
    window->ClearState(UIWindow::StateOpen);
    return window;
}

namespace {
// A null name marks the object untextured instead of looking up a texture.
void Texture(IRenderObject* object, const char* texture) {
    if (texture)
        object->Textures().push_back(ResourceController::FindOrRegisterTexture(texture));
    else
        object->SetUntextured(true);
}
}  // namespace

UICellObject* CreateHudCell(UIWindow* window, const char* texture, const UIRect& rect, uint32_t colour,
                            int32_t frameWidth, int32_t frameHeight) {
    UICellObject* cell = CreateCellObject(window->GetRenderGroup(), "");
    cell->Create(rect, colour, frameWidth, frameHeight, 1, 0);
    Texture(cell, texture);
    return cell;
}

UIMultiCellObject* CreateHudRow(UIWindow* window, const char* texture, const UIRect& cell, uint32_t colour,
                                int32_t frameWidth, int32_t frameHeight, size_t count, uint32_t frameCount) {
    UIMultiCellObject* row = CreateMultiCellObject(window->GetRenderGroup(), "");
    // The row's count cells are laid out side by side, each the size of cell.
    row->Create(cell, colour, UIMultiCellObject::SideBySide, frameWidth, frameHeight, count, frameCount);
    Texture(row, texture);
    return row;
}

UIArrow* CreateHudArrow(UIWindow* window, const char* texture, const UIRect& rect, uint32_t colour, bool rightPivot,
                        bool pixelSnap) {
    UIArrow* arrow = CreateArrow(window->GetRenderGroup(), "");
    arrow->Create(rect, colour, 0, 0, 1, 0);
    arrow->SetRightPivot(rightPivot);
    arrow->SetPixelSnap(pixelSnap);
    Texture(arrow, texture);
    return arrow;
}

// Looks the font up by name, registering it on first use.
FontResource* HudFont(const char* name) { return ResourceController::FindOrRegisterFont(name); }
