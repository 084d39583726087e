/*
 * Fills D3DX world matrices, which multiply row vectors and keep their shift in the fourth row.
 * Each function starts from identity and sets only the cells its turn or shift needs. Point2D's X
 * maps to world x and its Y to world z.
 */
#include "engine3d/world/PlacementTransforms.h"

void HalfTurnTransform(gfx::D3DXMATRIX& out, const Point2D& a, const Point2D& b) {
    gfx::D3DXMatrixIdentity(&out);
    out._11 = -1.0f;
    out._33 = -1.0f;
    // For example, a = (-1, 2) and b = (1, 4) send (0, y, 0) to (0, y, 6), which is the point
    // mirrored through their midpoint (0, 3).
    out._41 = static_cast<float>(a.X) + static_cast<float>(b.X);
    out._43 = static_cast<float>(a.Y) + static_cast<float>(b.Y);
}

void QuarterTurnXTransform(gfx::D3DXMATRIX& out, const Point2D& a, const Point2D& b) {
    gfx::D3DXMatrixIdentity(&out);
    out._11 = 0.0f;
    out._13 = 1.0f;
    out._31 = -1.0f;
    out._33 = 0.0f;
    out._41 = static_cast<float>(a.X) + static_cast<float>(b.X);
}

void QuarterTurnZTransform(gfx::D3DXMATRIX& out, const Point2D& a, const Point2D& b) {
    gfx::D3DXMatrixIdentity(&out);
    out._11 = 0.0f;
    out._13 = -1.0f;
    out._31 = 1.0f;
    out._33 = 0.0f;
    out._43 = static_cast<float>(a.Y) + static_cast<float>(b.Y);
}

void LengthShiftTransform(gfx::D3DXMATRIX& out, const Point2D& p) {
    gfx::D3DXMatrixIdentity(&out);
    out._43 = static_cast<float>(p.Y);
}
