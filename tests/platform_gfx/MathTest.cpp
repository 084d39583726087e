// The maths helpers keep D3DX's conventions: row vectors, left-handed rotations, depth 0..1, multiply order.
#include <gtest/gtest.h>

#include "platform/gfx/Math.h"

using namespace gfx;

namespace {

// Compares component by component with an absolute tolerance, so expected values near zero still
// pass.
void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual(i, j), expected(i, j), tolerance) << "row " << i << " column " << j;
}

// TransformCoord treats v as a row vector with w 1 and divides by the resulting w, which the
// projection checks below rely on.
D3DXVECTOR3 Transform(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

}  // namespace

TEST(Math, RotationsAreLeftHandedForRowVectors) {
    D3DXMATRIX m;
    // Left-handed rotations: a quarter turn about y carries +x to -z, about x it carries +y to +z,
    // and about z it carries +x to +y.
    ExpectNear(Transform({1, 0, 0}, *D3DXMatrixRotationY(&m, D3DX_PI / 2)), {0, 0, -1});
    ExpectNear(Transform({0, 1, 0}, *D3DXMatrixRotationX(&m, D3DX_PI / 2)), {0, 0, 1});
    ExpectNear(Transform({1, 0, 0}, *D3DXMatrixRotationZ(&m, D3DX_PI / 2)), {0, 1, 0});
    D3DXVECTOR3 axis(0, 2, 0);
    D3DXMATRIX byAxis, byY;
    // The axis has length 2; matching RotationY shows that it is normalised first.
    ExpectNear(*D3DXMatrixRotationAxis(&byAxis, &axis, 0.7f), *D3DXMatrixRotationY(&byY, 0.7f));
}

TEST(Math, MultiplyAppliesTheLeftMatrixFirst) {
    D3DXMATRIX turn, shift, both;
    D3DXMatrixRotationY(&turn, D3DX_PI / 2);
    D3DXMatrixTranslation(&shift, 10, 0, 0);
    // both = turn * shift: with row vectors, (1,0,0) is turned to (0,0,-1) and then shifted to
    // (10,0,-1).
    D3DXMatrixMultiply(&both, &turn, &shift);
    ExpectNear(Transform({1, 0, 0}, both), {10, 0, -1});
    D3DXMATRIX ypr, z, x, y;
    D3DXMatrixRotationYawPitchRoll(&ypr, 0.3f, 0.5f, 0.7f);
    // Roll about z is applied first, then pitch about x, then yaw about y.
    ExpectNear(ypr, *D3DXMatrixRotationZ(&z, 0.7f) * *D3DXMatrixRotationX(&x, 0.5f) * *D3DXMatrixRotationY(&y, 0.3f));
}

TEST(Math, ViewAndProjectionMapDepthToZeroOne) {
    D3DXVECTOR3 eye(0, 5, -10), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    ExpectNear(Transform(eye, view), {0, 0, 0});
    D3DXVECTOR3 atInView = Transform(at, view);
    EXPECT_NEAR(atInView.x, 0, 1e-5f);
    EXPECT_NEAR(atInView.y, 0, 1e-5f);
    EXPECT_GT(atInView.z, 0) << "the camera looks along +z";

    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 4.0f / 3.0f, 5, 30000);
    // Near plane 5 maps to depth 0 and far plane 30000 maps to 1.
    EXPECT_NEAR(Transform({0, 0, 5}, projection).z, 0.0f, 1e-5f);
    EXPECT_NEAR(Transform({0, 0, 30000}, projection).z, 1.0f, 1e-5f);
    D3DXMATRIX ortho;
    D3DXMatrixOrthoLH(&ortho, 800, 600, 1, 11);
    // Width 800 and height 600 give scales 2/800 and 2/600, so (400, -300) lands on the corner (1,
    // -1); depth from z 1 to 11 maps onto 0 to 1.
    ExpectNear(Transform({400, -300, 1}, ortho), {1, -1, 0});
    ExpectNear(Transform({0, 0, 11}, ortho), {0, 0, 1});
}

TEST(Math, InverseUndoesAndSingularMatricesFail) {
    D3DXMATRIX m, inverse, product, identity;
    D3DXMatrixRotationYawPitchRoll(&m, 0.4f, -1.1f, 2.0f);
    // The translation row does not change the determinant, which stays at the rotation's 1.
    m._41 = 3;
    m._42 = -7;
    m._43 = 12;
    float determinant = 0;
    ASSERT_NE(D3DXMatrixInverse(&inverse, &determinant, &m), nullptr);
    EXPECT_NEAR(determinant, 1.0f, 1e-5f);
    ExpectNear(*D3DXMatrixMultiply(&product, &m, &inverse), *D3DXMatrixIdentity(&identity));
    D3DXMATRIX singular;
    D3DXMatrixScaling(&singular, 1, 0, 1);
    // Scaling y by 0 flattens the matrix, so inversion returns nullptr and reports a determinant
    // of 0.
    EXPECT_EQ(D3DXMatrixInverse(&inverse, &determinant, &singular), nullptr);
    EXPECT_EQ(determinant, 0.0f);
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &m);
    // Transposition swaps _14 and _41, moving row 4, column 1 into row 1, column 4.
    EXPECT_EQ(transposed._14, m._41);
}

TEST(Math, QuaternionsAgreeWithMatrices) {
    const float angles[][3] = {{0.3f, 0.5f, 0.7f}, {2.9f, -1.2f, 0.1f}, {-2.5f, 1.5f, 3.0f}, {0, 0, 0}};
    for (const auto& a : angles) {
        D3DXQUATERNION q, back;
        D3DXMATRIX fromAngles, fromQuaternion;
        D3DXQuaternionRotationYawPitchRoll(&q, a[0], a[1], a[2]);
        D3DXMatrixRotationYawPitchRoll(&fromAngles, a[0], a[1], a[2]);
        ExpectNear(*D3DXMatrixRotationQuaternion(&fromQuaternion, &q), fromAngles);
        D3DXQuaternionRotationMatrix(&back, &fromAngles);
        // q and -q give the same matrix, so only the absolute value of the dot product is checked.
        EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&back, &q)), 1.0f, 1e-5f) << "same rotation up to sign";
    }
    D3DXVECTOR3 xAxis(1, 0, 0), yAxis(0, 1, 0);
    D3DXQUATERNION qx, qy, both;
    D3DXQuaternionRotationAxis(&qx, &xAxis, 0.8f);
    D3DXQuaternionRotationAxis(&qy, &yAxis, -0.4f);
    // Quaternion multiplication keeps the matrix order: qx * qy rotates about x first, like Rx *
    // Ry.
    D3DXQuaternionMultiply(&both, &qx, &qy);
    D3DXMATRIX mx, my, mBoth;
    D3DXMatrixRotationQuaternion(&mBoth, &both);
    ExpectNear(mBoth, *D3DXMatrixRotationX(&mx, 0.8f) * *D3DXMatrixRotationY(&my, -0.4f));
}

TEST(Math, SlerpFollowsTheShorterArc) {
    D3DXVECTOR3 yAxis(0, 1, 0);
    D3DXQUATERNION a, b, half, expected, nearly;
    D3DXQuaternionRotationAxis(&a, &yAxis, 0.2f);
    D3DXQuaternionRotationAxis(&b, &yAxis, 1.0f);
    D3DXQuaternionSlerp(&half, &a, &b, 0.5f);
    D3DXQuaternionRotationAxis(&expected, &yAxis, 0.6f);
    EXPECT_NEAR(D3DXQuaternionDot(&half, &expected), 1.0f, 1e-5f);
    // -b is the same rotation as b; slerp must take the shorter arc and still land on the 0.6
    // rotation, up to sign.
    D3DXQUATERNION negated(-b.x, -b.y, -b.z, -b.w);
    D3DXQuaternionSlerp(&half, &a, &negated, 0.5f);
    EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&half, &expected)), 1.0f, 1e-5f);
    // Equal endpoints have a zero angle between them; the result must still be a.
    D3DXQuaternionSlerp(&nearly, &a, &a, 0.3f);
    EXPECT_NEAR(D3DXQuaternionDot(&nearly, &a), 1.0f, 1e-5f);
}

TEST(Math, VectorsAndColours) {
    D3DXVECTOR3 zero, normal, cross, x(1, 0, 0), y(0, 1, 0);
    D3DXVec3Normalize(&normal, &zero);
    EXPECT_EQ(normal, D3DXVECTOR3()) << "a zero vector normalises to zero, not to NaN";
    D3DXVec3Cross(&cross, &x, &y);
    EXPECT_EQ(cross, D3DXVECTOR3(0, 0, 1));
    D3DXMATRIX shift;
    D3DXMatrixTranslation(&shift, 5, 5, 5);
    D3DXVECTOR3 direction;
    D3DXVec3TransformNormal(&direction, &x, &shift);
    EXPECT_EQ(direction, x) << "directions ignore translation";
    EXPECT_EQ(D3DXCOLOR(0x805F554Bu).ToArgb(), 0x805F554Bu);
    // Components are clamped to 0..1 before scaling: red 2.0 becomes FF, green -1.0 becomes 00,
    // and blue 0.5 becomes 80.
    EXPECT_EQ(D3DXCOLOR(2.0f, -1.0f, 0.5f, 1.0f).ToArgb(), 0xFFFF0080u);
}
