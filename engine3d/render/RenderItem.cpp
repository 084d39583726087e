#include "engine3d/render/RenderItem.h"

#include "engine3d/render/RenderContext.h"
#include "platform/gfx/DrawState.h"
#include "platform/gfx/Mesh.h"

#include <cmath>

bool RenderItem::SphereMayShow(const gfx::D3DXVECTOR3& centre, float radius,
                               const gfx::D3DXMATRIX& worldViewProjection) {
    const gfx::D3DXMATRIX& m = worldViewProjection;
    // In clip space the view lies where -w <= x <= w and -w <= y <= w: four planes w + x, w - x, w + y and
    // w - y, each a combination of the matrix's columns.
    for (int axis = 0; axis < 2; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const float a = m.m[0][3] + sign * m.m[0][axis];
            const float b = m.m[1][3] + sign * m.m[1][axis];
            const float c = m.m[2][3] + sign * m.m[2][axis];
            const float d = m.m[3][3] + sign * m.m[3][axis];
            const float length = std::sqrt(a * a + b * b + c * c);
            if (length > 0.0f && a * centre.x + b * centre.y + c * centre.z + d < -radius * length)
                return false;
        }
    return true;
}

void RenderItem::Render() {
    if (!m_enabled || !m_mesh || !m_mesh->GetObject())
        return;
    gfx::Device* device = RenderContext::GetDevice();
    // Nothing of a mesh beside the view shows, but its vertices and triangles would still be worked
    // through: the room's parts behind the camera cost the drawing thread about half a millisecond.
    gfx::D3DXMATRIX view, projection;
    gfx::D3DXVECTOR3 centre;
    float radius = 0.0f;
    device->GetTransform(gfx::D3DTS_VIEW, &view);
    device->GetTransform(gfx::D3DTS_PROJECTION, &projection);
    m_mesh->GetObject()->GetBoundingSphere(&centre, &radius);
    if (!SphereMayShow(centre, radius, m_world * view * projection))
        return;
    BeginEffect();
    gfx::SetTransform(device, gfx::D3DTS_WORLD, &m_world);
    BindTextures();
    if (m_useTextureMatrix)
        gfx::SetTransform(device, gfx::D3DTS_TEXTURE1, &m_textureMatrix);
    m_mesh->GetObject()->DrawSubset(0);
    EndEffect();
}
