// The world matrices that place the copies of a table-body mesh (built once, for the foot-left
// quarter of the table) on the other stretches, corners and pockets.
#pragma once

#include "engine3d/scene/Point2D.h"
#include "platform/gfx/Math.h"

// Half a turn about the vertical axis through the midpoint of a and b.
void HalfTurnTransform(gfx::D3DXMATRIX& out, const Point2D& a, const Point2D& b);
// (x, y, z) to (a.X + b.X - z, y, x).
void QuarterTurnXTransform(gfx::D3DXMATRIX& out, const Point2D& a, const Point2D& b);
// (x, y, z) to (z, y, a.Y + b.Y - x).
void QuarterTurnZTransform(gfx::D3DXMATRIX& out, const Point2D& a, const Point2D& b);
// A shift along the table by p.Y.
void LengthShiftTransform(gfx::D3DXMATRIX& out, const Point2D& p);
