#include "game3d/view/ViewVolume.h"

namespace {

gfx::D3DXVECTOR4 Column(const gfx::D3DXMATRIX& m, int c) { return {m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]}; }

gfx::D3DXVECTOR4 Normalised(const gfx::D3DXVECTOR4& p) {
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return length > 0.0f ? p * (1.0f / length) : p;
}

}  // namespace

// With row vectors, clip = (x, y, z, 1) * M; the side planes are -w <= x, y <= w and the far plane z <= w.
// The near plane is taken as -w <= z, which lies nearer the eye than the projection's own near distance,
// so it never culls a ball the picture would still show.
void ViewVolume::Build(const gfx::D3DXMATRIX& view, const gfx::D3DXMATRIX& projection) {
    gfx::D3DXMATRIX m;
    gfx::D3DXMatrixMultiply(&m, &view, &projection);
    const gfx::D3DXVECTOR4 x = Column(m, 0), y = Column(m, 1), z = Column(m, 2), w = Column(m, 3);
    m_planes[0] = Normalised(w - x);  // right
    m_planes[1] = Normalised(w + x);  // left
    m_planes[2] = Normalised(w + y);  // bottom
    m_planes[3] = Normalised(w - y);  // top
    m_planes[4] = Normalised(w - z);  // far
    m_planes[5] = Normalised(w + z);  // near
}

bool ViewVolume::ContainsSphere(const gfx::D3DXVECTOR3& centre, float radius) const {
    for (const gfx::D3DXVECTOR4& p : m_planes)
        if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w <= -radius)
            return false;
    return true;
}
