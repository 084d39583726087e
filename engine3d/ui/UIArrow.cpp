#include "engine3d/ui/UIArrow.h"

#include <cmath>

std::array<ScreenVertex, 4> UIArrow::TurnedQuad() const {
    const float h = float(height_) * 0.5f;
    float px, py;
    if (pixelSnap_) {
        px = rightPivot_ ? std::floor(float(x_ + width_) - h + 1.0f + 0.5f) : std::floor(float(x_) + h + 0.5f);
        py = std::floor(float(y_) + h - 1.0f + 0.5f);
    } else {
        px = rightPivot_ ? float(x_ + width_) - h : float(x_) + h;
        py = float(y_) + h;
    }
    const float a = rightPivot_ ? angle_ : -angle_;
    const float c = std::cos(a), s = std::sin(a);
    std::array<ScreenVertex, 4> turned = quad_;
    for (ScreenVertex& vertex : turned) {
        const float dx = vertex.x - px, dy = vertex.y - py;
        vertex.x = px + dx * c - dy * s;
        vertex.y = py + dy * c + dx * s;
        if (pixelSnap_) {
            vertex.x = std::floor(vertex.x + 0.5f);
            vertex.y = std::floor(vertex.y + 0.5f);
        }
    }
    return turned;
}

void UIArrow::Render() {
    if (!enabled_ || (width_ == 0 && height_ == 0)) return;
    const std::array<ScreenVertex, 4> kept = quad_;
    quad_ = TurnedQuad();
    DrawCell();
    quad_ = kept;
}
