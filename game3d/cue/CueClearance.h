// How far the cue must be raised to pass over the cushions, the rails, the table's edge and the
// other balls, and the height of whatever lies under a table point. Lengths in millimetres,
// y up; table-plane points are (x, z) held as Point2D (X, Y).
#pragma once

#include "engine3d/scene/Point2D.h"
#include "engine3d/scene/Segment2D.h"
#include "platform/gfx/Math.h"

#include <vector>

// A ball as the clearance sees it: its display centre in the table plane and whether it has gone down.
struct ClearanceBall {
    double X = 0.0;
    double Z = 0.0;
    bool Pocketed = false;
};

class CueClearance {
public:
    static constexpr double CueTipRadius = 7.0;
    static constexpr double CueButtRadius = 14.0;
    static constexpr double CueLength = 1450.0;

    // Reads the outlines and rectangles from the table geometry and the mesh builder's outlines.
    void Build();

    double GetSurfaceHeight(const Point2D& point, bool useOutlines) const;
    double GetEdgeHeight(const Point2D& point) const;

    // Each raises lift to the largest lift it needs (never lowers it); true when its own result is above 0.
    // d is the unit direction from butt to tip, t the tip point.
    bool ClearTable(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, double& lift) const;
    bool ClearRailsAtTip(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, double& lift) const;
    // balls[0] is the cue ball and is never an obstacle.
    bool ClearBalls(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, double& lift,
                    const std::vector<ClearanceBall>& balls) const;

    // The lift that clears the table, the rails at the tip and the balls, in that order.
    double Lift(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, const std::vector<ClearanceBall>& balls) const;

    // The ray from origin along the unit dir against the sphere; the near crossing when origin is
    // outside, the far one when inside, never behind the origin.
    static bool IntersectRaySphere(const gfx::D3DXVECTOR3& origin, const gfx::D3DXVECTOR3& dir,
                                   const gfx::D3DXVECTOR3& centre, double radius, double& distance);

    std::vector<Point2D> CushionOutline;
    std::vector<Point2D> RailOutline;
    std::vector<Segment2D> CushionLines;
    Point2D OuterMin, OuterMax;
    Point2D InnerMin, InnerMax;
};
