// Even-odd inside test and segment crossing over closed plan outlines.
#include "game3d/view/CameraOutline.h"

#include <algorithm>

bool IsInsideOutline(const PlanOutline& outline, const gfx::D3DXVECTOR2& point) {
    if (outline.size() < 3)
        return false;
    bool inside = false;
    gfx::D3DXVECTOR2 previous = outline.back();
    for (const gfx::D3DXVECTOR2& current : outline) {
        // Casts a ray toward +x and flips the result at each edge it crosses. The strict
        // comparisons count a vertex lying on the ray for only one of its two edges and skip
        // horizontal edges, so the division below never has a zero divisor.
        if ((current.y > point.y) != (previous.y > point.y)) {
            float x = previous.x + (point.y - previous.y) * (current.x - previous.x) / (current.y - previous.y);
            if (point.x < x)
                inside = !inside;
        }
        previous = current;
    }
    return inside;
}

// Returns the first qualifying edge in outline order, not the one nearest to from.
bool FirstCrossing(const PlanOutline& outline, const gfx::D3DXVECTOR2& from, const gfx::D3DXVECTOR2& to,
                   gfx::D3DXVECTOR2& crossing, float& along) {
    if (outline.size() < 2)
        return false;
    gfx::D3DXVECTOR2 d = to - from;
    float segMinX = std::min(from.x, to.x), segMaxX = std::max(from.x, to.x);
    float segMinY = std::min(from.y, to.y), segMaxY = std::max(from.y, to.y);
    gfx::D3DXVECTOR2 previous = outline.back();
    for (const gfx::D3DXVECTOR2& current : outline) {
        gfx::D3DXVECTOR2 a = previous, e = current - previous;
        previous = current;
        // Edges whose bounding box misses the segment's box are skipped before any division.
        if (std::max(a.x, current.x) < segMinX || std::min(a.x, current.x) > segMaxX ||
            std::max(a.y, current.y) < segMinY || std::min(a.y, current.y) > segMaxY)
            continue;
        // Solves from + s*d = a + u*e with 2D cross products. Parallel edges, including ones lying
        // along the segment, are never reported.
        float denominator = d.x * e.y - d.y * e.x;
        if (denominator == 0.0f)
            continue;
        gfx::D3DXVECTOR2 w = a - from;
        // Example: from (0,0) to (10,0) with the edge (5,-1) to (5,1) gives denominator 20 and s =
        // u = 0.5, so the crossing is (5,0).
        float s = (w.x * e.y - w.y * e.x) / denominator;
        float u = (w.x * d.y - w.y * d.x) / denominator;
        if (s < 0.0f || s > 1.0f || u < 0.0f || u > 1.0f)
            continue;
        crossing = from + d * s;
        along = s;
        return true;
    }
    return false;
}
