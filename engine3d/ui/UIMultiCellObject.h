// A row, stack or pile of cells that share the object's render group (and its technique and
// textures); the cells are shown one at a time or together.
#pragma once

#include "engine3d/render/RenderGroup.h"
#include "engine3d/ui/UICellObject.h"
#include "engine3d/ui/UIElement.h"

#include <vector>

class UIMultiCellObject : public UIElement, public RenderGroup {
public:
    enum Direction : uint32_t { OnTop = 0, SideBySide = 1, Stacked = 2 };

    void Create(const UIRect& rect, uint32_t colour, uint32_t direction, int32_t frameWidth, int32_t frameHeight,
                size_t count, uint32_t frameCount);
    void MoveBy(int32_t dx, int32_t dy) override;

    size_t GetCellCount() const { return m_cells.size(); }
    UICellObject* GetCell(size_t index) const { return index < m_cells.size() ? m_cells[index] : nullptr; }
    // Shows the object and that cell only.
    void SelectCell(size_t index);
    void ShowCell(size_t index, bool show);
    void HideAll();
    void SetCellFrame(size_t index, uint32_t frame);

private:
    std::vector<UICellObject*> m_cells;
};
