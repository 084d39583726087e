// The lengthwise lines the cue's shadow is built from: six lines across the cue's plan outline,
// widened by how high the tip and butt stand and pushed out from the table centre, each cut into
// its slate part and its cushion-and-rail part, and the vertex colour of a point along a line.
#pragma once

#include "engine3d/scene/Point2D.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <vector>

class CueClearance;

struct ShadowPoint {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float Along = 0.0f;  // 0 at the line's tip end, 1 at its butt end
};

struct ShadowLine {
    Point2D TipEnd;
    Point2D ButtEnd;
    double Weight = 0.0;  // darkness across the shadow, 0 at the sides
    std::vector<ShadowPoint> BoardPoints;
    std::vector<ShadowPoint> SlatePoints;
};

// The vertex of every shadow strip, in table coordinates.
struct ShadowVertex {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    uint32_t Colour = 0;  // ARGB, alpha in the top byte
    float U = 0.0f;
    float V = 0.0f;
};
static_assert(sizeof(ShadowVertex) == 24, "the strips are drawn from memory with a 24-byte stride");

class CueShadowLines {
public:
    static constexpr int LineCount = 6;

    // Tip t and direction d (butt to tip) of the cue; centre is the table centre in the plan.
    void Build(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, const Point2D& centre);
    // Cuts every line against the slate, the backs of the cushions and the table's edge.
    void Clip(const CueClearance& clearance, const Point2D& outerSize);
    // ARGB of a slate or board vertex at fraction along on a line of the given weight.
    uint32_t Colour(double along, double weight) const;
    // One strip over the slate: each line's slate points butt side first; empty with fewer than 2 lines.
    void BuildSlateStrip(const CueClearance& clearance, std::vector<std::vector<ShadowVertex>>& strips) const;
    // One strip between each pair of neighbouring lines that both have board points, left empty otherwise.
    void BuildBoardStrips(const Point2D& outerSize, std::vector<std::vector<ShadowVertex>>& strips) const;

    float TipSpread = 1.0f;
    float ButtSpread = 1.0f;
    float TipHalfWidth = 0.0f;
    float ButtHalfWidth = 0.0f;
    std::vector<ShadowLine> Lines;
};
