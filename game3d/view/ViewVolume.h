// The six planes of a camera's view volume, taken from its view and projection matrices, so that
// balls outside the picture are not drawn.
#pragma once

#include "platform/gfx/Math.h"

class ViewVolume {
public:
    // The planes of view x projection (row vectors) in the order right, left, bottom, top, far, near;
    // each plane's normal points inward and is of unit length.
    void Build(const gfx::D3DXMATRIX& view, const gfx::D3DXMATRIX& projection);
    // True when some part of the sphere lies inside; a sphere that only touches a plane from outside
    // counts as outside.
    bool ContainsSphere(const gfx::D3DXVECTOR3& centre, float radius) const;

private:
    gfx::D3DXVECTOR4 m_planes[6];  // (a, b, c, d): a x + b y + c z + d >= 0 inside
};
