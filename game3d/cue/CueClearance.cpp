/*
 * Works out how far the cue must be raised so that it clears the table and the balls, using the
 * table outlines and rectangles that Build reads once. GetSurfaceHeight and GetEdgeHeight give the
 * table's height under a plan point, and ClearTable, ClearRailsAtTip and ClearBalls each compare
 * the cue's lower surface with those heights or the balls. Each clearance raises a shared lift and
 * never lowers it, and Lift runs them in an order that lets the ball test start from the table's
 * lift. IntersectRaySphere is shared with the aim's strike test.
 */
#include "game3d/cue/CueClearance.h"

#include "engine3d/resources/CushionRailMeshes.h"
#include "engine3d/scene/Rect2D.h"
#include "engine3d/scene/TableGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Inclusive on all four edges.
bool InRect(const Point2D& p, const Point2D& min, const Point2D& max) {
    return p.X >= min.X && p.X <= max.X && p.Y >= min.Y && p.Y <= max.Y;
}

// Even-odd crossing test, the last point joined to the first.
bool InPolygon(const Point2D& p, const std::vector<Point2D>& polygon) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point2D& a = polygon[i];
        const Point2D& b = polygon[j];
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

// Fractions t along (a0, a1) and s along (b0, b1) where the two segments cross, both within 0 and 1.
bool Cross(const Point2D& a0, const Point2D& a1, const Point2D& b0, const Point2D& b1, double& t, double& s) {
    const double rx = a1.X - a0.X, ry = a1.Y - a0.Y;
    const double qx = b1.X - b0.X, qy = b1.Y - b0.Y;
    // Parallel or degenerate segments have a zero denominator and count as not crossing.
    const double denom = rx * qy - ry * qx;
    if (denom == 0.0)
        return false;
    const double wx = b0.X - a0.X, wy = b0.Y - a0.Y;
    t = (wx * qy - wy * qx) / denom;
    s = (wx * ry - wy * rx) / denom;
    return t >= 0.0 && t <= 1.0 && s >= 0.0 && s <= 1.0;
}

double Dot(const gfx::D3DXVECTOR3& a, const gfx::D3DXVECTOR3& b) {
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

struct CueSegment {
    Point2D Tip;
    Point2D Butt;
    double DepthScale;  // 1 for the axis, 0.5 for the two sides
};

}  // namespace

void CueClearance::Build() {
    const TableGeometry& table = TableGeometry::Instance();
    GetCushionOutline(CushionOutline);
    GetRailOutline(RailOutline, false);
    CushionLines.clear();
    table.GetCushionLines(CushionLines);
    table.GetOuterCorners(OuterMin, OuterMax);
    table.GetInnerCorners(InnerMin, InnerMax);
}

// Off the table's outer size the height is the floor, below the bed by the table height; inside
// the inner rectangle it is the bed, height 0.
double CueClearance::GetSurfaceHeight(const Point2D& point, bool useOutlines) const {
    const TableGeometry& table = TableGeometry::Instance();
    const double floor = -table.TableHeight;
    Point2D size;
    table.GetOuterSize(size);
    if (!InRect(point, {0.0, 0.0}, size))
        return floor;
    if (InRect(point, InnerMin, InnerMax))
        return 0.0;
    // With outlines, points inside the cushion outline are bed, and points outside the rail
    // outline, or with no rail outline, drop to the floor.
    if (useOutlines) {
        if (CushionOutline.size() >= 3 && InPolygon(point, CushionOutline))
            return 0.0;
        if (RailOutline.size() < 3 || !InPolygon(point, RailOutline))
            return floor;
    }
    if (!InRect(point, OuterMin, OuterMax))
        return table.RailHeight;
    // Between the rectangles the height rises linearly from the cushion nose to the rail by the
    // larger of the two fractions: halfway across in either direction gives the midpoint of the
    // two heights.
    double u = 0.0, v = 0.0;
    if (point.X <= InnerMin.X)
        u = (InnerMin.X - point.X) / (InnerMin.X - OuterMin.X);
    else if (point.X > InnerMax.X)
        u = (point.X - InnerMax.X) / (OuterMax.X - InnerMax.X);
    if (point.Y <= InnerMin.Y)
        v = (InnerMin.Y - point.Y) / (InnerMin.Y - OuterMin.Y);
    else if (point.Y > InnerMax.Y)
        v = (point.Y - InnerMax.Y) / (OuterMax.Y - InnerMax.Y);
    return table.CushionNoseHeight + (table.RailHeight - table.CushionNoseHeight) * std::max(u, v);
}

double CueClearance::GetEdgeHeight(const Point2D& point) const {
    const TableGeometry& table = TableGeometry::Instance();
    // The 0.1 margin counts points on the outer rectangle's border as rail.
    const bool inside = point.X > OuterMin.X + 0.1 && point.X < OuterMax.X - 0.1 && point.Y > OuterMin.Y + 0.1 &&
                        point.Y < OuterMax.Y - 0.1;
    return inside ? table.CushionNoseHeight : table.RailHeight;
}

bool CueClearance::ClearRailsAtTip(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, double& lift) const {
    const double rail = TableGeometry::Instance().RailHeight;
    // A tip whose lowest point is above the rail cannot touch anything, so no samples are taken.
    if (t.y - CueTipRadius > rail)
        return false;
    const double plan = std::hypot(double(d.x), double(d.z));
    Point2D side;
    if (plan > 0.0)
        side = {CueTipRadius * d.z / plan, -CueTipRadius * d.x / plan};
    const double slope = CueLength * d.y;
    // For a unit direction this is the tip radius times the square root of 1 − d.y², the drop of
    // the tip disc's lowest point below its centre.
    const double c = CueTipRadius * std::sqrt(std::max(0.0, CueLength * CueLength - slope * slope)) / CueLength;
    const Point2D centre{t.x, t.z};
    double best = GetSurfaceHeight(centre, true) - (t.y - c);
    // The two side points are a tip radius to each side in plan and are tested at 0.7 of that
    // drop.
    for (double sign : {1.0, -1.0}) {
        const Point2D p{centre.X + sign * side.X, centre.Y + sign * side.Y};
        best = std::max(best, GetSurfaceHeight(p, true) - (t.y - 0.7 * c));
    }
    best = std::max(best, 0.0);
    lift = std::max(lift, best);
    return best > 0.0;
}

bool CueClearance::ClearTable(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, double& lift) const {
    const double rail = TableGeometry::Instance().RailHeight;
    const gfx::D3DXVECTOR3 b = t - d * float(CueLength);
    const double rise = double(b.y) - t.y;
    const double cosine = std::sqrt(std::max(0.0, CueLength * CueLength - rise * rise));
    double best = 0.0;
    // A cue standing on end has no length in the plan; only what lies under its butt matters then.
    const double k = cosine > 0.0 ? CueLength / cosine : 1.0;
    if (cosine > 0.0) {
        // A vector perpendicular to the cue in plan, normalised, gives the offsets of the two side
        // lines.
        const double px = double(b.z) - t.z, pz = -(double(b.x) - t.x);
        const double plan = std::hypot(px, pz);
        const Point2D n{px / plan, pz / plan};
        const CueSegment segments[3] = {
            {{t.x, t.z}, {b.x, b.z}, 1.0},
            {{t.x + CueTipRadius * n.X, t.z + CueTipRadius * n.Y},
             {b.x + CueButtRadius * n.X, b.z + CueButtRadius * n.Y},
             0.5},
            {{t.x - CueTipRadius * n.X, t.z - CueTipRadius * n.Y},
             {b.x - CueButtRadius * n.X, b.z - CueButtRadius * n.Y},
             0.5},
        };
        auto axisHeight = [&](double s) { return t.y + s * rise; };
        auto depth = [&](double s) { return (CueTipRadius + CueTipRadius * s) * k; };
        // Each cushion edge is tested against the axis and both sides; the edge's height is
        // interpolated between its end points' heights, and the side lines use half the depth.
        for (size_t i = 0, j = CushionOutline.size() - 1; i < CushionOutline.size(); j = i++) {
            const Point2D& e0 = CushionOutline[j];
            const Point2D& e1 = CushionOutline[i];
            for (const CueSegment& seg : segments) {
                double te, s;
                if (!Cross(e0, e1, seg.Tip, seg.Butt, te, s))
                    continue;
                const double edge = (1.0 - te) * GetEdgeHeight(e0) + te * GetEdgeHeight(e1);
                best = std::max(best, edge - (axisHeight(s) - seg.DepthScale * depth(s)));
            }
        }
        // The rail outline and cushion lines are tested only against the axis, with the rail
        // height and the full depth.
        auto overEdge = [&](const Point2D& e0, const Point2D& e1) {
            double te, s;
            if (Cross(e0, e1, segments[0].Tip, segments[0].Butt, te, s))
                best = std::max(best, rail - (axisHeight(s) - depth(s)));
        };
        for (size_t i = 0, j = RailOutline.size() - 1; i < RailOutline.size(); j = i++)
            overEdge(RailOutline[j], RailOutline[i]);
        for (const Segment2D& line : CushionLines)
            overEdge(line.Start, line.End);
    }
    // The butt is tested on its own, so a cue with no plan length is still lifted over what lies
    // under its butt.
    best = std::max(best, GetSurfaceHeight({b.x, b.z}, true) - (b.y - CueButtRadius * k));
    lift = std::max(lift, best);
    return best > 0.0;
}

bool CueClearance::IntersectRaySphere(const gfx::D3DXVECTOR3& origin, const gfx::D3DXVECTOR3& dir,
                                      const gfx::D3DXVECTOR3& centre, double radius, double& distance) {
    const gfx::D3DXVECTOR3 v = centre - origin;
    const double b = Dot(v, dir);
    const double c = Dot(v, v);
    const double r2 = radius * radius;
    // Misses when the origin is outside and the sphere is behind it, or when the ray passes
    // farther than the radius from the centre; the direction is taken to be unit length.
    if ((b < 0.0 && c > r2) || c - b * b > r2)
        return false;
    const double under = r2 - (c - b * b);
    const double half = under > 0.0 ? std::sqrt(under) : 0.0;
    // From outside the distance is to the entry point, from inside to the exit point, and it never
    // goes below zero: from the centre of a sphere of radius 5 it is 5.
    distance = std::max(0.0, c > r2 ? b - half : b + half);
    return true;
}

bool CueClearance::ClearBalls(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, double& lift,
                              const std::vector<ClearanceBall>& balls) const {
    const double R = TableGeometry::Instance().BallRadius;
    // The cue's radius grows linearly from the tip radius at the tip to twice that at the cue's
    // full length.
    auto coneRadius = [](double along) { return along * CueTipRadius / CueLength + CueTipRadius; };
    struct Sample {
        gfx::D3DXVECTOR3 Point;
        double Along;
    };
    double L = lift;
    size_t passes = 1;
    // Index 0 is never tested, and pocketed balls are skipped.
    for (size_t i = 1; i < balls.size();) {
        const ClearanceBall& ball = balls[i];
        if (ball.Pocketed) {
            ++i;
            continue;
        }
        const gfx::D3DXVECTOR3 cb{float(ball.X), float(R), float(ball.Z)};
        // Every ball is tested with the cue already raised by the lift found so far.
        const gfx::D3DXVECTOR3 tp{t.x, float(t.y + L), t.z};
        const gfx::D3DXVECTOR3 bp = tp - d * float(CueLength);
        const gfx::D3DXVECTOR3 w = cb - tp;
        double proj = -Dot(w, d);
        // A ball more than a radius behind the tip along the cue cannot be reached.
        if (proj < -R) {
            ++i;
            continue;
        }
        proj = std::max(proj, 0.0);
        const double sr = coneRadius(proj) + R;
        const bool inside = Dot(w, w) <= sr * sr;
        // The samples are the tip when it lies within the widened sphere, the closest point on the
        // axis, and the points where the axis enters and leaves the sphere, with their midpoint.
        std::vector<Sample> samples;
        if (inside)
            samples.push_back({tp, 0.0});
        if (proj > std::numeric_limits<float>::epsilon())
            samples.push_back({tp - d * float(proj), proj});
        const gfx::D3DXVECTOR3 span = bp - tp;
        const double spanSq = Dot(span, span);
        double t0;
        if (IntersectRaySphere(tp, -d, cb, sr, t0) && t0 * t0 <= spanSq) {
            const gfx::D3DXVECTOR3 e = tp - d * float(t0);
            samples.push_back({e, t0});
            double t1;
            if (inside) {
                samples.push_back({(tp + e) * 0.5f, t0 / 2.0});
            } else if (IntersectRaySphere(bp, d, cb, sr, t1) && t1 * t1 <= spanSq) {
                const gfx::D3DXVECTOR3 f = bp + d * float(t1);
                samples.push_back({f, CueLength - t1});
                samples.push_back({(e + f) * 0.5f, (t0 + CueLength - t1) / 2.0});
            }
        }
        const double l0 = L;
        for (const Sample& sample : samples) {
            const double r = coneRadius(sample.Along);
            const double h = std::hypot(double(sample.Point.x) - cb.x, double(sample.Point.z) - cb.z);
            for (double j : {-1.0, 0.0, 1.0}) {
                // Three lines across the cue's width are checked; where one passes within a radius
                // of the ball in plan, the lift rises until the cue's bottom clears the ball's top
                // at that distance.
                const double o = std::fabs(j * r + h);
                if (o < R)
                    L = std::max(L, l0 + (R + std::sqrt(R * R - o * o) + r - sample.Point.y));
            }
        }
        // A raise caused by a later ball can bring the cue down onto an earlier one, so the scan
        // restarts at index 1; the pass count stops this after as many passes as there are balls.
        if (L > l0 && i > 1 && passes < balls.size()) {
            ++passes;
            i = 1;
        } else {
            ++i;
        }
    }
    lift = std::max(lift, L);
    return L > 0.0;
}

double CueClearance::Lift(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t,
                          const std::vector<ClearanceBall>& balls) const {
    // Table first, then the tip against the rails, then the balls, each keeping the largest lift
    // so far.
    double lift = 0.0;
    ClearTable(d, t, lift);
    ClearRailsAtTip(d, t, lift);
    ClearBalls(d, t, lift, balls);
    return lift;
}
