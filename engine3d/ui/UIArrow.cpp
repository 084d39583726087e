/*
 * Draws a cell turned by its angle. TurnedQuad rotates a copy of the unturned quad about the
 * pivot, and Render swaps that copy in only around DrawCell, so moves and frame changes still act
 * on the unturned quad.
 */
#include "engine3d/ui/UIArrow.h"

#include <cmath>

std::array<ScreenVertex, 4> UIArrow::TurnedQuad() const {
    const float h = float(m_height) * 0.5f;
    float px, py;
    if (m_pixelSnap) {
        px = m_rightPivot ? std::floor(float(m_x + m_width) - h + 1.0f + 0.5f) : std::floor(float(m_x) + h + 0.5f);
        py = std::floor(float(m_y) + h - 1.0f + 0.5f);
    } else {
        px = m_rightPivot ? float(m_x + m_width) - h : float(m_x) + h;
        py = float(m_y) + h;
    }
    // With y downward, a positive angle turns clockwise: at a quarter turn, a corner 10 pixels
    // left of the pivot lands 10 pixels above it. A left pivot negates the angle.
    const float a = m_rightPivot ? m_angle : -m_angle;
    const float c = std::cos(a), s = std::sin(a);
    std::array<ScreenVertex, 4> turned = m_quad;
    for (ScreenVertex& vertex : turned) {
        const float dx = vertex.x - px, dy = vertex.y - py;
        vertex.x = px + dx * c - dy * s;
        vertex.y = py + dy * c + dx * s;
        if (m_pixelSnap) {
            vertex.x = std::floor(vertex.x + 0.5f);
            vertex.y = std::floor(vertex.y + 0.5f);
        }
    }
    return turned;
}

void UIArrow::Render() {
    if (!m_enabled || (m_width == 0 && m_height == 0))
        return;
    const std::array<ScreenVertex, 4> kept = m_quad;
    m_quad = TurnedQuad();
    DrawCell();
    m_quad = kept;
}
