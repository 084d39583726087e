/*
 * Holds the element's rectangle; MoveTo goes through the virtual MoveBy so that kinds owning
 * vertices move them as well.
 */
#include "engine3d/ui/UIElement.h"

void UIElement::MoveBy(int32_t dx, int32_t dy) {
    m_x += dx;
    m_y += dy;
}

void UIElement::MoveTo(int32_t x, int32_t y) {
    if (x != m_x || y != m_y)
        MoveBy(x - m_x, y - m_y);
}

void UIElement::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
}
