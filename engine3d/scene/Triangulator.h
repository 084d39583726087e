// Delaunay triangulation of a 2D point set by an advancing front, used by the mesh builders to fill
// outlines (slate, pocket coats, room floors). Optionally constrained so that new edges never cross
// the front built so far.
#pragma once

#include "engine3d/scene/Point2D.h"

#include <cstdint>
#include <vector>

struct TriangleIndices {
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
};

struct FrontEdge {
    Point2D from;
    Point2D to;
    uint32_t done = 0;
    uint32_t fromIndex = 0;
    uint32_t toIndex = 0;
};

enum class PointClass { Left = 0, Right = 1, Beyond = 2, Behind = 3, Between = 4, Origin = 5, Destination = 6 };

PointClass ClassifyPoint(const Point2D& p, const Point2D& a, const Point2D& b);
// Turns the edge into its perpendicular bisector, pointing to the old edge's right side.
void RotateEdge(FrontEdge& edge);
// Parameter along edge of the point where it meets the line through other; false when parallel.
bool IntersectEdges(const FrontEdge& edge, const FrontEdge& other, float& t);

class Triangulator {
public:
    explicit Triangulator(const std::vector<Point2D>& points) : m_points(points) {}

    // Fills the triangle list; every triangle runs clockwise (x right, y up).
    void Triangulate(bool constrained);

    const std::vector<TriangleIndices>& Triangles() const { return m_triangles; }

private:
    FrontEdge FindHullEdge() const;
    bool FindMate(const FrontEdge& edge, uint32_t& mate) const;
    bool CrossesFrontier(const FrontEdge& edge, uint32_t point) const;
    bool TakeOpenEdge(FrontEdge& edge);
    void UpdateFrontier(const Point2D& from, const Point2D& to, uint32_t fromIndex, uint32_t toIndex);
    FrontEdge* FindFrontEdge(uint32_t fromIndex, uint32_t toIndex);

    const std::vector<Point2D>& m_points;
    std::vector<TriangleIndices> m_triangles;
    std::vector<FrontEdge> m_front;
    bool m_constrained = false;
};
