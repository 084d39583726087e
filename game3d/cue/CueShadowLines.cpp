/*
 * Builds the cue's shadow as LineCount lines running from tip to butt across the cue's plan
 * outline, then cuts each into slate and board points and joins them into vertex strips. Build
 * must come first: it clears Lines, while Clip only appends to each line's point lists, so a
 * second Clip without a new Build would add points after the old ones. BuildSlateStrip and
 * BuildBoardStrips then read those points and colour every vertex through Colour, which uses the
 * spreads Build stored.
 */
#include "game3d/cue/CueShadowLines.h"

#include "engine3d/scene/TableGeometry.h"
#include "game3d/cue/CueClearance.h"

#include <algorithm>
#include <cmath>

namespace {

bool InRect(const Point2D& p, const Point2D& min, const Point2D& max) {
    return p.X >= min.X && p.X <= max.X && p.Y >= min.Y && p.Y <= max.Y;
}

// With a inside the rectangle: the fraction s from a to b where the segment leaves it; false when b is inside too.
bool Leave(const Point2D& a, const Point2D& b, const Point2D& min, const Point2D& max, double& s, Point2D& at) {
    if (InRect(b, min, max))
        return false;
    // s starts at 1 and each axis lowers it to where the segment reaches that axis's facing side;
    // the smallest wins. Example: a (0,0), b (20,5), max (10,10): x gives 10/20 = 0.5, y gives
    // 10/5 = 2, so s = 0.5 and at = (10, 2.5).
    s = 1.0;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    if (dx > 0.0)
        s = std::min(s, (max.X - a.X) / dx);
    else if (dx < 0.0)
        s = std::min(s, (min.X - a.X) / dx);
    if (dy > 0.0)
        s = std::min(s, (max.Y - a.Y) / dy);
    else if (dy < 0.0)
        s = std::min(s, (min.Y - a.Y) / dy);
    at = {a.X + s * dx, a.Y + s * dy};
    return true;
}

// Plan X becomes X, plan Y becomes Z, and the height goes into Y.
ShadowPoint At(const Point2D& p, double height, double along) {
    return {float(p.X), float(height), float(p.Y), float(along)};
}

}  // namespace

void CueShadowLines::Build(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, const Point2D& centre) {
    // The butt is the tip moved back along d by the cue's length.
    const gfx::D3DXVECTOR3 b = t - d * float(CueClearance::CueLength);
    // Each spread is h / (h - y). The tip's spread reduces to (t.y + 1451) / 1451. Example: t.y 0
    // and b.y 145.1 give TipSpread 1 and ButtSpread 1451 / 1305.9 ≈ 1.111.
    const float h = t.y + 1451.0f;
    TipSpread = h / (h - t.y);
    ButtSpread = h / (h - b.y);
    // Half widths grow with the cube of the spread, held between 1 and 3 times the base at the tip
    // and 1 and 10 times at the butt. Example: ButtSpread 1.111 cubes to about 1.372, so
    // ButtHalfWidth ≈ 21.1.
    TipHalfWidth = 7.7f * std::clamp(TipSpread * TipSpread * TipSpread, 1.0f, 3.0f);
    ButtHalfWidth = 15.4f * std::clamp(ButtSpread * ButtSpread * ButtSpread, 1.0f, 10.0f);
    // Both ends move 1% further from the table centre.
    const Point2D tip{t.x + 0.01 * (t.x - centre.X), t.z + 0.01 * (t.z - centre.Y)};
    const Point2D butt{b.x + 0.01 * (b.x - centre.X), b.z + 0.01 * (b.z - centre.Y)};
    const double ax = butt.X - tip.X, az = butt.Y - tip.Y;
    const double length = std::hypot(ax, az);
    // across is the unit normal to the cue's plan direction. With zero length it is zero, so every
    // line collapses onto the cue's axis.
    const Point2D across = length > 0.0 ? Point2D{az / length, -ax / length} : Point2D{};
    Lines.clear();
    for (int i = 0; i < LineCount; ++i) {
        // Across the six lines, side runs 1, 0.6, 0.2, -0.2, -0.6, -1.
        const double f = double(i) / (LineCount - 1);
        const double side = 1.0 - 2.0 * f;
        ShadowLine line;
        line.TipEnd = {tip.X + TipHalfWidth * side * across.X, tip.Y + TipHalfWidth * side * across.Y};
        line.ButtEnd = {butt.X + ButtHalfWidth * side * across.X, butt.Y + ButtHalfWidth * side * across.Y};
        // u is the distance from the nearer edge, so the weights are 0, 0.69, 0.98, 0.98, 0.69, 0,
        // and the outer lines are fully light.
        const double u = f < 0.5 ? f : 1.0 - f;
        line.Weight = std::min(1.0, std::sqrt(2.4 * u));
        Lines.push_back(line);
    }
}

void CueShadowLines::Clip(const CueClearance& clearance, const Point2D& outerSize) {
    const TableGeometry& table = TableGeometry::Instance();
    const double nose = table.CushionNoseHeight;
    const double rail = table.RailHeight;
    for (ShadowLine& line : Lines) {
        const Point2D a = line.TipEnd, b = line.ButtEnd;
        double s;
        Point2D at;
        // When the tip lies on the slate, the board part starts where the line leaves the inner
        // rectangle, at cushion nose height. The slate part starts at the tip.
        if (InRect(a, clearance.InnerMin, clearance.InnerMax)) {
            line.BoardPoints.push_back(Leave(a, b, clearance.InnerMin, clearance.InnerMax, s, at) ? At(at, nose, s)
                                                                                                  : At(a, nose, 0.0));
            line.SlatePoints.push_back(At(a, 0.0, 0.0));
        }
        if (InRect(a, clearance.OuterMin, clearance.OuterMax)) {
            // A tip beyond the slate but inside the outer rectangle starts its board part at the
            // surface height there.
            if (line.BoardPoints.empty())
                line.BoardPoints.push_back(At(a, clearance.GetSurfaceHeight(a, false), 0.0));
            if (line.SlatePoints.empty())
                line.SlatePoints.push_back(At(a, 0.0, 0.0));
            if (Leave(a, b, clearance.OuterMin, clearance.OuterMax, s, at)) {
                line.BoardPoints.push_back(At(at, rail, s));
                // The slate end is given along 1 rather than s, so the slate colour reaches its
                // butt value at the outer edge.
                line.SlatePoints.push_back(At(at, 0.0, 1.0));
            } else {
                line.SlatePoints.push_back(At(b, 0.0, 1.0));
            }
        }
        if (InRect(a, {0.0, 0.0}, outerSize)) {
            if (line.BoardPoints.empty())
                line.BoardPoints.push_back(At(a, rail, 0.0));
            // The board's last point is given along s + 0.5, capped at 1, which darkens and fades
            // it toward the butt colour sooner than its position alone would.
            line.BoardPoints.push_back(Leave(a, b, {0.0, 0.0}, outerSize, s, at) ? At(at, rail, std::min(s + 0.5, 1.0))
                                                                                 : At(b, rail, 1.0));
        }
    }
}

uint32_t CueShadowLines::Colour(double along, double weight) const {
    // Grey runs from 2·TipSpread at the tip to ButtSpread at the butt. Alpha runs from k1 to k2
    // with the square of along, scaled by sqrt(weight + 0.01). Example: both spreads 1 and weight
    // 0.98 give k1 ≈ 66.7, so alpha ≈ 67 at the tip and 15 at the butt; an edge line (weight 0)
    // gets about 7 at the tip.
    const double grey = 2.0 * TipSpread + along * (ButtSpread - 2.0 * TipSpread);
    const double k1 = 90.0 / (TipSpread + 0.35 * ButtSpread);
    const double k2 = 15.0 / ButtSpread;
    const double alpha = std::sqrt(weight + 0.01) * (k1 + along * along * (k2 - k1)) + 1.0;
    // Both values are truncated to integers and only their low byte is kept.
    const uint32_t c = uint32_t(int64_t(grey)) & 0xFF;
    const uint32_t a = uint32_t(int64_t(alpha)) & 0xFF;
    return a << 24 | c << 16 | c << 8 | c;
}

void CueShadowLines::BuildSlateStrip(const CueClearance& clearance,
                                     std::vector<std::vector<ShadowVertex>>& strips) const {
    strips.clear();
    if (Lines.size() < 2)
        return;
    // U and V map the outer rectangle to 0..2.
    const double width = clearance.OuterMax.X - clearance.OuterMin.X;
    const double height = clearance.OuterMax.Y - clearance.OuterMin.Y;
    std::vector<ShadowVertex>& strip = strips.emplace_back();
    for (const ShadowLine& line : Lines) {
        // Points go in reverse, so each line enters the single strip butt end first, one line
        // after another.
        for (auto p = line.SlatePoints.rbegin(); p != line.SlatePoints.rend(); ++p) {
            strip.push_back({p->X, p->Y, p->Z, Colour(p->Along, line.Weight),
                             float(2.0 * (p->X - clearance.OuterMin.X) / width),
                             float(2.0 * (p->Z - clearance.OuterMin.Y) / height)});
        }
    }
}

void CueShadowLines::BuildBoardStrips(const Point2D& outerSize, std::vector<std::vector<ShadowVertex>>& strips) const {
    // There is one strip per neighbouring pair. No lines gives no strips.
    strips.assign(Lines.empty() ? 0 : Lines.size() - 1, {});
    auto vertex = [&](const ShadowPoint& p, const ShadowLine& line) {
        return ShadowVertex{p.X,
                            p.Y,
                            p.Z,
                            Colour(p.Along, line.Weight),
                            float(2.0 * p.X / outerSize.X),
                            float(2.0 * p.Z / outerSize.Y)};
    };
    for (size_t k = 0; k + 1 < Lines.size(); ++k) {
        const ShadowLine& a = Lines[k];
        const ShadowLine& b = Lines[k + 1];
        if (a.BoardPoints.empty() || b.BoardPoints.empty())
            continue;
        // Each strip interleaves the pair's points by index. Where one line has more points, its
        // extra points follow alone.
        const size_t count = std::max(a.BoardPoints.size(), b.BoardPoints.size());
        for (size_t i = 0; i < count; ++i) {
            if (i < a.BoardPoints.size())
                strips[k].push_back(vertex(a.BoardPoints[i], a));
            if (i < b.BoardPoints.size())
                strips[k].push_back(vertex(b.BoardPoints[i], b));
        }
    }
}
