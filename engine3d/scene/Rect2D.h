// An axis-aligned rectangle of the table plane: origin at the smaller coordinates, then its size.
#pragma once

#include "engine3d/scene/Point2D.h"

struct Rect2D {
    double X = 0.0;
    double Y = 0.0;
    double Width = 0.0;
    double Height = 0.0;

    Rect2D() = default;
    Rect2D(const Point2D& a, const Point2D& b);
};
