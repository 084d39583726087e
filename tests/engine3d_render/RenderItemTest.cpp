// Which meshes a render item leaves undrawn: those wholly beside the view, whatever their world matrix;
// anything that may reach into the view, and anything before or beyond it, is drawn.
#include "engine3d/render/RenderItem.h"

#include <gtest/gtest.h>

namespace {

struct SphereCase {
    const char* name;
    gfx::D3DXVECTOR3 centre;
    float radius;
    float scale;  // of the world matrix
    bool mayShow;
};

// The eye at the origin looking along +z, a quarter turn across, near 1 and far 100.
gfx::D3DXMATRIX ViewProjection() {
    const gfx::D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    gfx::D3DXMATRIX view, projection, both;
    gfx::D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    gfx::D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 2.0f, 1.0f, 1.0f, 100.0f);
    gfx::D3DXMatrixMultiply(&both, &view, &projection);
    return both;
}

TEST(RenderItemTest, OnlyMeshesWhollyBesideTheViewStayUndrawn) {
    const SphereCase cases[] = {
        {"ahead", {0, 0, 10}, 1, 1, true},
        {"right of the view", {20, 0, 10}, 1, 1, false},
        {"left of the view", {-20, 0, 10}, 1, 1, false},
        {"above the view", {0, 15, 10}, 1, 1, false},
        {"below the view", {0, -15, 10}, 1, 1, false},
        {"across the right side", {10.5f, 0, 10}, 1, 1, true},
        {"behind the eye", {0, 0, -10}, 1, 1, false},
        {"beyond the far plane", {0, 0, 500}, 1, 1, true},
        {"scaled out to the right", {2, 0, 1}, 0.1f, 10, false},
        {"scaled across the right side", {1.05f, 0, 1}, 0.1f, 10, true},
    };
    const gfx::D3DXMATRIX viewProjection = ViewProjection();
    for (const SphereCase& c : cases) {
        gfx::D3DXMATRIX world, all;
        gfx::D3DXMatrixScaling(&world, c.scale, c.scale, c.scale);
        gfx::D3DXMatrixMultiply(&all, &world, &viewProjection);
        EXPECT_EQ(RenderItem::SphereMayShow(c.centre, c.radius, all), c.mayShow) << c.name;
    }
}

}  // namespace
