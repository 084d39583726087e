// Vector arithmetic on table-plane points for the shot physics.
#pragma once

#include "engine3d/scene/Point2D.h"

#include <cmath>

namespace plane {

inline Point2D operator+(const Point2D& a, const Point2D& b) { return {a.X + b.X, a.Y + b.Y}; }
inline Point2D operator-(const Point2D& a, const Point2D& b) { return {a.X - b.X, a.Y - b.Y}; }
inline Point2D operator*(double k, const Point2D& a) { return {k * a.X, k * a.Y}; }
inline double Dot(const Point2D& a, const Point2D& b) { return a.X * b.X + a.Y * b.Y; }
inline double Length(const Point2D& a) { return std::sqrt(Dot(a, a)); }
inline bool IsZero(const Point2D& a) { return a.X == 0.0 && a.Y == 0.0; }

// The zero vector normalises to itself (a centre-ball strike has exactly no spin direction).
inline Point2D Normalise(const Point2D& a) {
    const double length = Length(a);
    if (!(length > 0.0))
        return {};
    return {a.X / length, a.Y / length};
}

// The right-hand perpendicular (dy, -dx) of a direction of motion.
inline Point2D RightOf(const Point2D& d) { return {d.Y, -d.X}; }

inline double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }
inline Point2D FiniteOrZero(const Point2D& a) { return {FiniteOrZero(a.X), FiniteOrZero(a.Y)}; }

}  // namespace plane
