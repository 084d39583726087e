// The two tests the game camera makes on closed plan outlines (x, z): inside by the even-odd rule, and
// the first edge that a segment from the table centre crosses.
#pragma once

#include "platform/gfx/Math.h"

#include <vector>

using PlanOutline = std::vector<gfx::D3DXVECTOR2>;

// Fewer than 3 points contain nothing.
bool IsInsideOutline(const PlanOutline& outline, const gfx::D3DXVECTOR2& point);
// Edges are tried from (last, first) on; a crossing at either end of the segment or an edge counts.
// False when no edge is crossed or the outline has fewer than 2 points.
bool FirstCrossing(const PlanOutline& outline, const gfx::D3DXVECTOR2& from, const gfx::D3DXVECTOR2& to,
                   gfx::D3DXVECTOR2& crossing, float& along);
