/*
 * Builds a row or column of cells hung under this object and shows them one at a time or together.
 * Showing any cell also shows the group, and moving the group moves every cell.
 */
#include "engine3d/ui/UIMultiCellObject.h"

#include "engine3d/ui/UIFactories.h"

void UIMultiCellObject::Create(const UIRect& rect, uint32_t colour, uint32_t direction, int32_t frameWidth,
                               int32_t frameHeight, size_t count, uint32_t frameCount) {
    SetRect(rect.x, rect.y, rect.width, rect.height);
    int32_t stepX = 0, stepY = 0;
    // Along the direction, the group's size is count cells: two cells 40 wide side by side give
    // width 80, with cells at x and x plus 40. Any other direction puts every cell on the same
    // rectangle.
    if (direction == SideBySide) {
        m_width = rect.width * int32_t(count);
        stepX = rect.width;
    } else if (direction == Stacked) {
        m_height = rect.height * int32_t(count);
        stepY = rect.height;
    }
    m_cells.resize(count);
    for (size_t i = 0; i < count; ++i) {
        m_cells[i] = CreateCellObject(this, "");
        UIRect cell = rect;
        cell.x += int32_t(i) * stepX;
        cell.y += int32_t(i) * stepY;
        m_cells[i]->Create(cell, colour, frameWidth, frameHeight, frameCount, 0);
    }
}

void UIMultiCellObject::MoveBy(int32_t dx, int32_t dy) {
    UIElement::MoveBy(dx, dy);
    for (UICellObject* cell : m_cells)
        cell->MoveBy(dx, dy);
}

void UIMultiCellObject::SelectCell(size_t index) {
    // An out-of-range index changes nothing, not even the group's shown state.
    if (index >= m_cells.size())
        return;
    m_enabled = true;
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i]->SetEnabled(i == index);
}

void UIMultiCellObject::ShowCell(size_t index, bool show) {
    if (show)
        m_enabled = true;
    if (index < m_cells.size())
        m_cells[index]->SetEnabled(show);
}

void UIMultiCellObject::HideAll() {
    m_enabled = false;
    for (UICellObject* cell : m_cells)
        cell->SetEnabled(false);
}

void UIMultiCellObject::SetCellFrame(size_t index, uint32_t frame) {
    m_enabled = true;
    if (index < m_cells.size())
        m_cells[index]->SetFrame(frame);
}
