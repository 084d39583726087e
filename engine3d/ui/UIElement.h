// The base of every drawable piece of the 3D module's user interface: a rectangle of back-buffer
// pixels (y downward) that moves. Kinds with vertices move those too through their own MoveBy.
#pragma once

#include <cstdint>

struct UIRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const UIRect&) const = default;
};

class UIElement {
public:
    virtual ~UIElement() = default;

    virtual void MoveBy(int32_t dx, int32_t dy);
    // Through MoveBy, so that a kind's own moving applies; nothing when the place is the same.
    virtual void MoveTo(int32_t x, int32_t y);
    // The rectangle only; vertices are not rebuilt.
    virtual void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);

    UIRect GetRect() const { return {m_x, m_y, m_width, m_height}; }

protected:
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
