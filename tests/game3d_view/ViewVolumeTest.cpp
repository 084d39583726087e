// The view volume's sphere test: spheres inside, outside each of the six planes, just inside them, and touching
// the near and far planes exactly from outside.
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

// A camera at the origin looking along +z, 90 degrees wide and high, near 512 and far 768: the side
// planes are x = ±z and y = ±z, the far plane z = 768 and the near plane (-w <= z) z = 384. These
// distances make the near and far planes exact in float, so a sphere can touch them exactly.
class ViewVolumeCases : public ::testing::TestWithParam<SphereCase> {};

TEST_P(ViewVolumeCases, ContainsSphere) {
    gfx::D3DXMATRIX view, projection;
    const gfx::D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    gfx::D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    gfx::D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 2.0f, 1.0f, 512.0f, 768.0f);
    ViewVolume volume;
    volume.Build(view, projection);
    const SphereCase& c = GetParam();
    EXPECT_EQ(volume.ContainsSphere(c.centre, c.radius), c.inside) << c.where;
}

const float kDiagonal = std::sqrt(2.0f);

INSTANTIATE_TEST_SUITE_P(
    Planes, ViewVolumeCases,
    ::testing::Values(SphereCase{"middle", {0, 0, 600}, 5, true}, SphereCase{"behind the eye", {0, 0, -50}, 5, false},
                      SphereCase{"before the near plane", {0, 0, 378.9f}, 5, false},
                      SphereCase{"just inside the near plane", {0, 0, 379.01f}, 5, true},
                      SphereCase{"touching the near plane from outside", {0, 0, 379}, 5, false},
                      SphereCase{"beyond the far plane", {0, 0, 773.1f}, 5, false},
                      SphereCase{"just inside the far plane", {0, 0, 772.99f}, 5, true},
                      SphereCase{"touching the far plane from outside", {0, 0, 773}, 5, false},
                      SphereCase{"left of the left plane", {-600 - 5.1f * kDiagonal, 0, 600}, 5, false},
                      SphereCase{"just inside the left plane", {-600 - 4.9f * kDiagonal, 0, 600}, 5, true},
                      SphereCase{"right of the right plane", {600 + 5.1f * kDiagonal, 0, 600}, 5, false},
                      SphereCase{"just inside the right plane", {600 + 4.9f * kDiagonal, 0, 600}, 5, true},
                      SphereCase{"below the bottom plane", {0, -600 - 5.1f * kDiagonal, 600}, 5, false},
                      SphereCase{"just inside the bottom plane", {0, -600 - 4.9f * kDiagonal, 600}, 5, true},
                      SphereCase{"above the top plane", {0, 600 + 5.1f * kDiagonal, 600}, 5, false},
                      SphereCase{"just inside the top plane", {0, 600 + 4.9f * kDiagonal, 600}, 5, true}));

}  // namespace
