#include "engine3d/ui/UIElement.h"

void UIElement::MoveBy(int32_t dx, int32_t dy) {
    x_ += dx;
    y_ += dy;
}

void UIElement::MoveTo(int32_t x, int32_t y) {
    if (x != x_ || y != y_) MoveBy(x - x_, y - y_);
}

void UIElement::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
}
