#include "engine3d/ui/UIMultiCellObject.h"

#include "engine3d/ui/UIFactories.h"

void UIMultiCellObject::Create(const UIRect& rect, uint32_t colour, uint32_t direction, int32_t frameWidth, int32_t frameHeight, size_t count,
                               uint32_t frameCount) {
    SetRect(rect.x, rect.y, rect.width, rect.height);
    int32_t stepX = 0, stepY = 0;
    if (direction == SideBySide) {
        width_ = rect.width * int32_t(count);
        stepX = rect.width;
    } else if (direction == Stacked) {
        height_ = rect.height * int32_t(count);
        stepY = rect.height;
    }
    cells_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        cells_[i] = CreateCellObject(this, "");
        UIRect cell = rect;
        cell.x += int32_t(i) * stepX;
        cell.y += int32_t(i) * stepY;
        cells_[i]->Create(cell, colour, frameWidth, frameHeight, frameCount, 0);
    }
}

void UIMultiCellObject::MoveBy(int32_t dx, int32_t dy) {
    UIElement::MoveBy(dx, dy);
    for (UICellObject* cell : cells_) cell->MoveBy(dx, dy);
}

void UIMultiCellObject::SelectCell(size_t index) {
    if (index >= cells_.size()) return;
    enabled_ = true;
    for (size_t i = 0; i < cells_.size(); ++i) cells_[i]->SetEnabled(i == index);
}

void UIMultiCellObject::ShowCell(size_t index, bool show) {
    if (show) enabled_ = true;
    if (index < cells_.size()) cells_[index]->SetEnabled(show);
}

void UIMultiCellObject::HideAll() {
    enabled_ = false;
    for (UICellObject* cell : cells_) cell->SetEnabled(false);
}

void UIMultiCellObject::SetCellFrame(size_t index, uint32_t frame) {
    enabled_ = true;
    if (index < cells_.size()) cells_[index]->SetFrame(frame);
}
