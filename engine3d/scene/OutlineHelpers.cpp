/*
 * Shapes 2D point lists for the mesh builders: ScaleOutline appends a copy of a list pulled toward
 * or pushed away from a centre, AppendArc appends evenly spaced points of a circle, and
 * DegreesToRadians converts into a float.
 */
#include "engine3d/scene/OutlineHelpers.h"

#include <cmath>
#include <numbers>

void ScaleOutline(std::vector<Point2D>& destination, const std::vector<Point2D>& source, const Point2D& centre,
                  float factor) {
    const size_t count = source.size();
    // count is read before any push and the room is reserved first, so with one list for both only
    // the original points are scaled.
    destination.reserve(destination.size() + count);
    const double scale = factor;
    // Each point becomes p*f + centre*(1-f); for factor 0.5 and centre 0 a point at 100 lands at
    // 50.
    const double rest = static_cast<float>(1.0f - factor);
    for (size_t i = 0; i < count; ++i) {
        const Point2D p = source[i];
        destination.push_back({p.X * scale + centre.X * rest, p.Y * scale + centre.Y * rest});
    }
}

void AppendArc(float startAngle, float endAngle, int count, double cx, double cy, float radius,
               std::vector<Point2D>& destination) {
    // With count 3 from 0 to pi the points fall at 0, pi/2 and pi, the last exactly on endAngle.
    const float step = 1.0f / static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) {
        const float a = startAngle + static_cast<float>(i) * step * (endAngle - startAngle);
        const float c = std::cos(a);
        const float s = std::sin(a);
        destination.push_back({cx + static_cast<double>(radius * c), cy + static_cast<double>(radius * s)});
    }
}

void DegreesToRadians(float& value, double degrees) { value = static_cast<float>(degrees * std::numbers::pi / 180.0); }
