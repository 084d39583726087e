// The float roundings of the intersection parameter are part of the method: they decide ties between
// candidates the same way on every run.
#include "engine3d/scene/Triangulator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// ClassifyPoint treats coordinates closer than this as equal when telling Origin and Destination
// from Between.
constexpr double kEpsilon = 2.220446049250313e-16;

// Bounding boxes must overlap, touching included, before the exact test runs.
bool BoxesOverlap(const Point2D& p, const Point2D& q, const Point2D& e1, const Point2D& e2) {
    return std::max(p.X, q.X) >= std::min(e1.X, e2.X) && std::max(e1.X, e2.X) >= std::min(p.X, q.X) &&
           std::max(p.Y, q.Y) >= std::min(e1.Y, e2.Y) && std::max(e1.Y, e2.Y) >= std::min(p.Y, q.Y);
}

// Tests value / f in [0, 1] without dividing, for either sign of f.
bool InClosedRange(double value, double f) { return f > 0 ? (value >= 0 && value <= f) : (value <= 0 && value >= f); }

// Touching at an end counts as a hit; parallel segments never hit.
bool SegmentHitsEdge(const Point2D& p, const Point2D& q, const FrontEdge& e) {
    if (!BoxesOverlap(p, q, e.from, e.to))
        return false;
    Point2D d{q.X - p.X, q.Y - p.Y};
    Point2D f{e.to.X - e.from.X, e.to.Y - e.from.Y};
    Point2D c{e.from.X - p.X, e.from.Y - p.Y};
    double denominator = f.X * d.Y - f.Y * d.X;
    if (denominator == 0)
        return false;
    // alpha and beta are the crossing's parameters along p→q and along the edge, each times the
    // denominator.
    double alpha = f.X * c.Y - f.Y * c.X;
    double beta = d.X * c.Y - d.Y * c.X;
    return InClosedRange(alpha, denominator) && InClosedRange(beta, denominator);
}

bool HasEnd(const FrontEdge& edge, uint32_t index) { return edge.fromIndex == index || edge.toIndex == index; }

}  // namespace

// Position of p against the directed line a→b: with a (0,0) and b (10,0), (5,1) is Left, (5,-1)
// Right, (-1,0) Behind, (12,0) Beyond and (5,0) Between.
PointClass ClassifyPoint(const Point2D& p, const Point2D& a, const Point2D& b) {
    Point2D d{b.X - a.X, b.Y - a.Y};
    Point2D q{p.X - a.X, p.Y - a.Y};
    double s = q.Y * d.X - d.Y * q.X;
    if (s > 0)
        return PointClass::Left;
    if (s < 0)
        return PointClass::Right;
    if (q.X * d.X < 0 || q.Y * d.Y < 0)
        return PointClass::Behind;
    if (q.X * q.X + q.Y * q.Y > d.X * d.X + d.Y * d.Y)
        return PointClass::Beyond;
    if (std::fabs(a.X - p.X) < kEpsilon && std::fabs(a.Y - p.Y) < kEpsilon)
        return PointClass::Origin;
    if (!(std::fabs(b.X - p.X) < kEpsilon))
        return PointClass::Between;
    return std::fabs(b.Y - p.Y) < kEpsilon ? PointClass::Destination : PointClass::Between;
}

// Turns the edge a quarter turn about its midpoint, keeping its length: (0,0)-(2,0) becomes
// (1,1)-(1,-1), its perpendicular bisector.
void RotateEdge(FrontEdge& edge) {
    Point2D m{(edge.from.X + edge.to.X) / 2, (edge.from.Y + edge.to.Y) / 2};
    Point2D v{edge.to.X - edge.from.X, edge.to.Y - edge.from.Y};
    Point2D n{v.Y, -v.X};
    edge.from = {m.X - n.X / 2, m.Y - n.Y / 2};
    edge.to = {m.X + n.X / 2, m.Y + n.Y / 2};
}

// t is where edge's line meets other's line, in edge lengths from edge.from, rounded to float;
// parallel lines return false and leave t unchanged.
bool IntersectEdges(const FrontEdge& edge, const FrontEdge& other, float& t) {
    Point2D n{other.to.Y - other.from.Y, other.from.X - other.to.X};
    float denominator = float(n.X * (edge.to.X - edge.from.X) + n.Y * (edge.to.Y - edge.from.Y));
    if (denominator == 0)
        return false;
    float numerator = float(n.X * (edge.from.X - other.from.X) + n.Y * (edge.from.Y - other.from.Y));
    t = -numerator / denominator;
    return true;
}

// Grows triangles from one hull edge: each open front edge takes a mate on its right, the triangle
// is stored as point indices and its two new sides join the front; fewer than three points leave
// both lists empty.
void Triangulator::Triangulate(bool constrained) {
    m_constrained = constrained;
    m_triangles.clear();
    m_triangles.reserve(m_points.size());
    m_front.clear();
    m_front.reserve(m_points.size());
    if (m_points.size() < 3)
        return;
    m_front.push_back(FindHullEdge());
    FrontEdge edge;
    while (TakeOpenEdge(edge)) {
        uint32_t mate = 0;
        if (!FindMate(edge, mate))
            continue;  // a hull edge
        const Point2D& p = m_points[mate];
        // The new sides from→mate and mate→to have the new triangle on their left, so their later
        // searches, which look right, go outward.
        UpdateFrontier(edge.from, p, edge.fromIndex, mate);
        UpdateFrontier(p, edge.to, mate, edge.toIndex);
        m_triangles.push_back({edge.fromIndex, edge.toIndex, mate});
    }
}

// No point lies to the left of the edge found here.
FrontEdge Triangulator::FindHullEdge() const {
    // start is the point with the lowest X, ties broken by lowest Y.
    uint32_t start = 0;
    for (uint32_t i = 1; i < m_points.size(); ++i) {
        const Point2D& p = m_points[i];
        const Point2D& s = m_points[start];
        if (p.X < s.X || (p.X == s.X && p.Y < s.Y))
            start = i;
    }
    uint32_t end = start == 0 ? 1 : 0;
    for (uint32_t c = 0; c < m_points.size(); ++c) {
        if (c == start)
            continue;
        PointClass where = ClassifyPoint(m_points[c], m_points[start], m_points[end]);
        // A point left of start→end, or between them on the line, becomes the new end, leaving
        // every point on or right of the edge.
        if (where == PointClass::Left || where == PointClass::Between)
            end = c;
    }
    return FrontEdge{m_points[start], m_points[end], 0, start, end};
}

bool Triangulator::FindMate(const FrontEdge& edge, uint32_t& mate) const {
    FrontEdge bisector = edge;
    RotateEdge(bisector);
    float bestT = FLT_MAX;
    bool found = false;
    // Each candidate right of the edge yields the circle centre through the edge and the
    // candidate, where the two bisectors meet; the smallest t along the edge's bisector wins.
    for (uint32_t i = 0; i < m_points.size(); ++i) {
        if (HasEnd(edge, i) || ClassifyPoint(m_points[i], edge.from, edge.to) != PointClass::Right)
            continue;
        FrontEdge toPoint{edge.to, m_points[i], 0, edge.toIndex, i};
        RotateEdge(toPoint);
        float t = 0;
        // The strict test keeps the earlier candidate when two give an equal float t.
        if (!IntersectEdges(bisector, toPoint, t) || !(t < bestT))
            continue;
        if (m_constrained && CrossesFrontier(edge, i))
            continue;
        bestT = t;
        mate = i;
        found = true;
    }
    return found;
}

// Tests the new sides point→from and point→to against every front edge not sharing their ends,
// since shared ends would always count as touching.
bool Triangulator::CrossesFrontier(const FrontEdge& edge, uint32_t point) const {
    const Point2D& p = m_points[point];
    for (const FrontEdge& e : m_front) {
        if (HasEnd(e, point))
            continue;
        if (!HasEnd(e, edge.fromIndex) && SegmentHitsEdge(p, edge.from, e))
            return true;
        if (!HasEnd(e, edge.toIndex) && SegmentHitsEdge(p, edge.to, e))
            return true;
    }
    return false;
}

// Copies the first open edge out and marks it done; the copy stays valid when later push_back
// calls move m_front's storage.
bool Triangulator::TakeOpenEdge(FrontEdge& edge) {
    for (FrontEdge& e : m_front) {
        if (e.done)
            continue;
        e.done = 1;
        edge = e;
        return true;
    }
    return false;
}

// A side already on the front, in either direction, now borders two triangles, so it is closed
// instead of added again.
void Triangulator::UpdateFrontier(const Point2D& from, const Point2D& to, uint32_t fromIndex, uint32_t toIndex) {
    if (FrontEdge* existing = FindFrontEdge(fromIndex, toIndex)) {
        existing->done = 1;
        return;
    }
    m_front.push_back(FrontEdge{from, to, 0, fromIndex, toIndex});
}

FrontEdge* Triangulator::FindFrontEdge(uint32_t fromIndex, uint32_t toIndex) {
    for (FrontEdge& e : m_front)
        if ((e.fromIndex == fromIndex && e.toIndex == toIndex) || (e.fromIndex == toIndex && e.toIndex == fromIndex))
            return &e;
    return nullptr;
}
