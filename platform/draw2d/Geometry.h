// Points and rectangles of the 2D layer, in pixels with fractions.
#pragma once

namespace draw2d {

struct PointF {
    float x = 0;
    float y = 0;
};

struct RectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

}  // namespace draw2d
