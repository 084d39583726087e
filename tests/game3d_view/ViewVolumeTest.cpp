// The view volume's sphere test: spheres inside, outside each of the six planes, and touching each.
#include "game3d/view/ViewVolume.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct SphereCase {
    const char* where;
    gfx::D3DXVECTOR3 centre;
    float radius;
    bool inside;
};

// A camera at the origin looking along +z, 90 degrees wide and high, near 10 and far 1000: the side
// planes are x = ±z and y = ±z.
class ViewVolumeCases : public ::testing::TestWithParam<SphereCase> {};

TEST_P(ViewVolumeCases, ContainsSphere) {
    gfx::D3DXMATRIX view, projection;
    const gfx::D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    gfx::D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    gfx::D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 2.0f, 1.0f, 10.0f, 1000.0f);
    ViewVolume volume;
    volume.Build(view, projection);
    const SphereCase& c = GetParam();
    EXPECT_EQ(volume.ContainsSphere(c.centre, c.radius), c.inside) << c.where;
}

const float kDiagonal = std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Planes, ViewVolumeCases,
    ::testing::Values(SphereCase{"middle", {0, 0, 500}, 5, true}, SphereCase{"behind the eye", {0, 0, -50}, 5, false},
                      SphereCase{"before the near plane", {0, 0, 4}, 5, false},
                      SphereCase{"touching the near plane", {0, 0, 5.01f}, 5, true},
                      SphereCase{"beyond the far plane", {0, 0, 1006}, 5, false},
                      SphereCase{"touching the far plane", {0, 0, 1004.99f}, 5, true},
                      SphereCase{"left of the left plane", {-100 - 5.1f * kDiagonal, 0, 100}, 5, false},
                      SphereCase{"touching the left plane", {-100 - 4.9f * kDiagonal, 0, 100}, 5, true},
                      SphereCase{"right of the right plane", {100 + 5.1f * kDiagonal, 0, 100}, 5, false},
                      SphereCase{"touching the right plane", {100 + 4.9f * kDiagonal, 0, 100}, 5, true},
                      SphereCase{"below the bottom plane", {0, -100 - 5.1f * kDiagonal, 100}, 5, false},
                      SphereCase{"touching the bottom plane", {0, -100 - 4.9f * kDiagonal, 100}, 5, true},
                      SphereCase{"above the top plane", {0, 100 + 5.1f * kDiagonal, 100}, 5, false},
                      SphereCase{"touching the top plane", {0, 100 + 4.9f * kDiagonal, 100}, 5, true}));

}  // namespace
