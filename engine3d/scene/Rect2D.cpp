/*
 * Takes two opposite corners in any order.
 */
#include "engine3d/scene/Rect2D.h"

#include <algorithm>
#include <cmath>

Rect2D::Rect2D(const Point2D& a, const Point2D& b)
    : X(std::min(a.X, b.X)), Y(std::min(a.Y, b.Y)), Width(std::fabs(a.X - b.X)), Height(std::fabs(a.Y - b.Y)) {}
