// Vector, matrix and quaternion helpers in the conventions of the D3DX library: row vectors (v' = v * M),
// left-handed coordinates, matrices stored row by row, single-precision arithmetic throughout.
#pragma once

#include <cmath>
#include <cstdint>

namespace gfx {

// A plain pair of floats that starts at zero. The defaulted == compares exactly, so values that
// differ only by rounding are unequal, and NaN never equals anything.
struct D3DXVECTOR2 {
    float x = 0.0f, y = 0.0f;

    D3DXVECTOR2() = default;
    constexpr D3DXVECTOR2(float m_x, float m_y) : x(m_x), y(m_y) {}

    D3DXVECTOR2 operator+(const D3DXVECTOR2& v) const { return {x + v.x, y + v.y}; }
    D3DXVECTOR2 operator-(const D3DXVECTOR2& v) const { return {x - v.x, y - v.y}; }
    D3DXVECTOR2 operator*(float s) const { return {x * s, y * s}; }
    // Division by zero is not guarded and gives infinities or NaN; the normalize helpers check for
    // zero length before dividing.
    D3DXVECTOR2 operator/(float s) const { return {x / s, y / s}; }
    D3DXVECTOR2 operator-() const { return {-x, -y}; }
    // The compound operators build the result first and then assign it, so v += v doubles v as
    // expected.
    D3DXVECTOR2& operator+=(const D3DXVECTOR2& v) { return *this = *this + v; }
    D3DXVECTOR2& operator-=(const D3DXVECTOR2& v) { return *this = *this - v; }
    D3DXVECTOR2& operator*=(float s) { return *this = *this * s; }
    bool operator==(const D3DXVECTOR2&) const = default;
};

// Three consecutive floats and nothing else, so a 12-byte position can be memcpy'd into it
// straight from vertex bytes.
struct D3DXVECTOR3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    D3DXVECTOR3() = default;
    constexpr D3DXVECTOR3(float m_x, float m_y, float z_) : x(m_x), y(m_y), z(z_) {}

    D3DXVECTOR3 operator+(const D3DXVECTOR3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    D3DXVECTOR3 operator-(const D3DXVECTOR3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    D3DXVECTOR3 operator*(float s) const { return {x * s, y * s, z * s}; }
    D3DXVECTOR3 operator/(float s) const { return {x / s, y / s, z / s}; }
    D3DXVECTOR3 operator-() const { return {-x, -y, -z}; }
    D3DXVECTOR3& operator+=(const D3DXVECTOR3& v) { return *this = *this + v; }
    D3DXVECTOR3& operator-=(const D3DXVECTOR3& v) { return *this = *this - v; }
    D3DXVECTOR3& operator*=(float s) { return *this = *this * s; }
    D3DXVECTOR3& operator/=(float s) { return *this = *this / s; }
    bool operator==(const D3DXVECTOR3&) const = default;
};

// Only addition, subtraction and scaling are defined; there is no division and no compound
// assignment.
struct D3DXVECTOR4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    D3DXVECTOR4() = default;
    constexpr D3DXVECTOR4(float m_x, float m_y, float z_, float w_) : x(m_x), y(m_y), z(z_), w(w_) {}

    D3DXVECTOR4 operator+(const D3DXVECTOR4& v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    D3DXVECTOR4 operator-(const D3DXVECTOR4& v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
    D3DXVECTOR4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    bool operator==(const D3DXVECTOR4&) const = default;
};

// The default constructor gives all zeros, which is not the identity rotation (0, 0, 0, 1); use
// D3DXQuaternionIdentity for that.
struct D3DXQUATERNION {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    D3DXQUATERNION() = default;
    constexpr D3DXQUATERNION(float m_x, float m_y, float z_, float w_) : x(m_x), y(m_y), z(z_), w(w_) {}
    bool operator==(const D3DXQUATERNION&) const = default;
};

// Colour with float channels in 0..1; converts to and from the packed ARGB D3DCOLOR.
struct D3DXCOLOR {
    // In memory the channels are in r, g, b, a order, while the packed form puts alpha in the top
    // byte.
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    D3DXCOLOR() = default;
    constexpr D3DXCOLOR(float r_, float g_, float m_b, float m_a) : r(r_), g(g_), b(m_b), a(m_a) {}
    // Each byte is divided by 255. For example, 0x80FF0000 gives a of about 0.502, r 1, g 0 and b
    // 0.
    explicit D3DXCOLOR(uint32_t argb)
        : r(static_cast<float>((argb >> 16) & 0xFF) / 255.0f),
          g(static_cast<float>((argb >> 8) & 0xFF) / 255.0f),
          b(static_cast<float>(argb & 0xFF) / 255.0f),
          a(static_cast<float>((argb >> 24) & 0xFF) / 255.0f) {}

    // Channels are clamped to 0..1 and rounded to the nearest step.
    uint32_t ToArgb() const {
        auto byte = [](float c) {
            float clamped = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
            // Adding 0.5 before the truncating cast rounds to the nearest step; 0.5 becomes 127.5
            // + 0.5, which is 128.
            return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
        };
        // Packs the bytes back as ARGB, so D3DXCOLOR(x).ToArgb() returns x for any packed value.
        return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
    }
    bool operator==(const D3DXCOLOR&) const = default;
};

// _ij names row i, column j, and it shares memory with m[i-1][j-1]. The translation sits in the
// bottom row (_41, _42, _43) because vectors multiply from the left.
struct D3DXMATRIX {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };

    // Default construction gives the zero matrix, not the identity.
    D3DXMATRIX() : m{} {}
    // Arguments are taken row by row, so the first four fill _11 to _14.
    constexpr D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                         float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
        : _11(m11),
          _12(m12),
          _13(m13),
          _14(m14),
          _21(m21),
          _22(m22),
          _23(m23),
          _24(m24),
          _31(m31),
          _32(m32),
          _33(m33),
          _34(m34),
          _41(m41),
          _42(m42),
          _43(m43),
          _44(m44) {}

    // Indexes are zero-based, so (0, 0) is _11 and (3, 0) is _41; there is no bounds check.
    float& operator()(int row, int column) { return m[row][column]; }
    float operator()(int row, int column) const { return m[row][column]; }

    // A standard row-by-column product. Because vectors are rows, v * (A * B) applies A first and
    // then B.
    D3DXMATRIX operator*(const D3DXMATRIX& b) const {
        D3DXMATRIX r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j] + m[i][3] * b.m[3][j];
        return r;
    }
    // The product goes into a temporary before assignment, so m *= m squares m correctly.
    D3DXMATRIX& operator*=(const D3DXMATRIX& b) { return *this = *this * b; }
    // Every element is compared exactly, with no tolerance.
    bool operator==(const D3DXMATRIX& b) const {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (m[i][j] != b.m[i][j])
                    return false;
        return true;
    }
};

constexpr float D3DX_PI = 3.141592654f;

// ---- 2D and 3D vectors ----

inline float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }
// The dot product of two 2D vectors: the sum of the products of their components.
inline float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) { return a->x * b->x + a->y * b->y; }

// A zero-length vector gives the zero vector. The quotient is built before it is stored, so out
// may be the same object as v.
inline D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
    float length = D3DXVec2Length(v);
    *out = length == 0.0f ? D3DXVECTOR2() : *v / length;
    return out;
}

inline float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }
// The squared length needs no square root, which is enough for comparing distances.
inline float D3DXVec3LengthSq(const D3DXVECTOR3* v) { return D3DXVec3Dot(v, v); }
inline float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(D3DXVec3LengthSq(v)); }

// The result is built in a temporary, so out may alias a or b. For example, (1,0,0) x (0,1,0) =
// (0,0,1).
inline D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    return out;
}

// A zero vector stays zero instead of dividing by zero.
inline D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    // For example, (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    float length = D3DXVec3Length(v);
    *out = length == 0.0f ? D3DXVECTOR3() : *v / length;
    return out;
}

// s = 0 gives a and s = 1 gives b; values outside 0..1 extrapolate along the line.
inline D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
    *out = *a + (*b - *a) * s;
    return out;
}

// (x, y, z, 1) * M, divided by the resulting w.
inline D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    // The four sums go into locals before out is written, so out may be the same object as v.
    float x = v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41;
    float y = v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42;
    float z = v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43;
    float w = v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44;
    *out = w == 0.0f ? D3DXVECTOR3() : D3DXVECTOR3(x / w, y / w, z / w);
    return out;
}

// (x, y, z, 0) * M: directions ignore the translation row.
inline D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    *out = D3DXVECTOR3(v->x * m->_11 + v->y * m->_21 + v->z * m->_31, v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                       v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
    return out;
}

// The full product with an implied w of 1. Nothing is divided by w, so w stays available, for
// example for clipping.
inline D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    *out = D3DXVECTOR4(
        v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + m->_41, v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + m->_42,
        v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + m->_43, v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + m->_44);
    return out;
}

inline D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
    D3DXVECTOR4 r;
    // The result builds up in r, so out may alias v.
    r.x = v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + v->w * m->_41;
    r.y = v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + v->w * m->_42;
    r.z = v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + v->w * m->_43;
    r.w = v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + v->w * m->_44;
    *out = r;
    return out;
}

// ---- matrices ----

inline D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// Uses exact comparison, so a matrix that is off by rounding is not treated as the identity.
inline bool D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
    D3DXMATRIX identity;
    return *m == *D3DXMatrixIdentity(&identity);
}

// out = a * b: a's transform first, then b's.
inline D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    *out = *a * *b;
    return out;
}

// Works through a temporary, so out may equal m. For a pure rotation the transpose is also the
// inverse.
inline D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

// The offsets go in the bottom row, so (x, y, z, 1) * M adds them; translating (1, 2, 3) by (10,
// 0, 0) gives (11, 2, 3).
inline D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}

// A zero factor makes the matrix singular, and a negative factor mirrors that axis.
inline D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z) {
    *out = D3DXMATRIX(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
    return out;
}

// Rotations turn clockwise when looking from the positive axis toward the origin (left-handed).
inline D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
    // At an angle of pi/2 the y axis (0,1,0) maps to row 2, (0, c, s), which is (0, 0, 1): y turns
    // into z.
    float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

inline D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
    // At pi/2 the x axis maps to (c, 0, -s), which is (0, 0, -1), and z maps to (1, 0, 0).
    float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

inline D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    // At pi/2 the x axis maps to (c, s, 0), which is (0, 1, 0): x turns into y.
    float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

// The axis is normalised first, so any nonzero length gives the same rotation. The terms are the
// axis-angle formula with t = 1 - cos, laid out for row vectors.
inline D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    *out = D3DXMATRIX(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0, t * v.x * v.y - s * v.z,
                      t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0, t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x,
                      t * v.z * v.z + c, 0, 0, 0, 0, 1);
    return out;
}

// Roll about z first, then pitch about x, then yaw about y.
inline D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
    D3DXMATRIX z, x, y;
    D3DXMatrixRotationZ(&z, roll);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    *out = z * x * y;
    return out;
}

inline D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
    // Expects a unit quaternion; the 1 - 2(...) diagonal terms only describe a pure rotation when
    // x² + y² + z² + w² = 1. The identity quaternion (0,0,0,1) gives the identity matrix.
    float x = q->x, y = q->y, z = q->z, w = q->w;
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0, 2 * (x * y - z * w),
                      1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0, 2 * (x * z + y * w), 2 * (y * z - x * w),
                      1 - 2 * (x * x + y * y), 0, 0, 0, 0, 1);
    return out;
}

// The view matrix of a camera at eye looking at at, for a left-handed scene.
inline D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                                      const D3DXVECTOR3* up) {
    // The forward axis runs from eye toward at. If it points along up, the cross product is zero,
    // normalising leaves it zero, and the matrix collapses.
    D3DXVECTOR3 zAxis = *at - *eye, xAxis, yAxis;
    D3DXVec3Normalize(&zAxis, &zAxis);
    D3DXVec3Cross(&xAxis, up, &zAxis);
    D3DXVec3Normalize(&xAxis, &xAxis);
    // Recomputes up at right angles to forward and right, so a tilted up vector still gives an
    // orthonormal basis.
    D3DXVec3Cross(&yAxis, &zAxis, &xAxis);
    *out = D3DXMATRIX(xAxis.x, yAxis.x, zAxis.x, 0, xAxis.y, yAxis.y, zAxis.y, 0, xAxis.z, yAxis.z, zAxis.z, 0,
                      -D3DXVec3Dot(&xAxis, eye), -D3DXVec3Dot(&yAxis, eye), -D3DXVec3Dot(&zAxis, eye), 1);
    return out;
}

// Depth maps to 0 at the near plane and 1 at the far plane.
inline D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear, float zFar) {
    // 1/tan(fovY/2) scales the vertical field of view to -1..1. Dividing by aspect, which is width
    // over height, narrows x so the picture is not stretched.
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    float xScale = yScale / aspect;
    float q = zFar / (zFar - zNear);
    *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -zNear * q, 0);
    return out;
}

// Maps x in -width/2..width/2 and y in -height/2..height/2 to -1..1. With near 1 and far 11, z' =
// z/10 - 0.1, which gives 0 at z = 1 and 1 at z = 11.
inline D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float width, float height, float zNear, float zFar) {
    *out = D3DXMATRIX(2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, 1.0f / (zFar - zNear), 0, 0, 0,
                      zNear / (zNear - zFar), 1);
    return out;
}

// Maps left to -1 and right to +1; for 0..800, x' = x/400 - 1. Passing bottom 600 and top 0 gives
// y' = 1 - y/300, so screen y 0 lands at the top of the view.
inline D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float left, float right, float bottom, float top,
                                              float zNear, float zFar) {
    *out = D3DXMATRIX(2.0f / (right - left), 0, 0, 0, 0, 2.0f / (top - bottom), 0, 0, 0, 0, 1.0f / (zFar - zNear), 0,
                      (left + right) / (left - right), (top + bottom) / (bottom - top), zNear / (zNear - zFar), 1);
    return out;
}

// A Laplace expansion that pairs the 2x2 minors of the top two rows (s) with those of the bottom
// two rows (c). For the identity only s0 and c5 are nonzero, and the result is 1.
inline float D3DXMatrixDeterminant(const D3DXMATRIX* m) {
    const float(*a)[4] = m->m;
    float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1], s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3], s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3], s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3], c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2], c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2], c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

// Null when the matrix has no inverse (determinant 0); out is then left as it was.
inline D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
    const float(*a)[4] = m->m;
    // These are the same minors as in D3DXMatrixDeterminant, reused here to build the adjugate.
    float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1], s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3], s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3], s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3], c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2], c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2], c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The determinant is reported even when the matrix turns out to be singular.
    if (determinant)
        *determinant = det;
    // Only an exact zero is rejected; a tiny determinant still inverts, giving very large entries.
    if (det == 0.0f)
        return nullptr;
    float k = 1.0f / det;
    // The inverse is built in r and copied at the end, so out may be the same matrix as m.
    D3DXMATRIX r;
    r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
    r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
    r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
    r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
    r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
    r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
    r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
    r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
    r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
    r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
    r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
    r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
    r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
    r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
    r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
    r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
    *out = r;
    return out;
}

// ---- quaternions ----

inline D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
    *out = D3DXQUATERNION(0, 0, 0, 1);
    return out;
}

// For unit quaternions this is the cosine of half the angle between the two rotations.
inline float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}

inline float D3DXQuaternionLength(const D3DXQUATERNION* q) { return std::sqrt(D3DXQuaternionDot(q, q)); }

// A zero quaternion stays all zeros rather than becoming the identity.
inline D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    float length = D3DXQuaternionLength(q);
    *out =
        length == 0.0f ? D3DXQUATERNION() : D3DXQUATERNION(q->x / length, q->y / length, q->z / length, q->w / length);
    return out;
}

// For a unit quaternion the conjugate is also the inverse, the same rotation turned back.
inline D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
    return out;
}

// out = a * b: the rotation a followed by the rotation b, as with matrices.
inline D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
    *out = D3DXQUATERNION(
        b->w * a->x + b->x * a->w + b->y * a->z - b->z * a->y, b->w * a->y - b->x * a->z + b->y * a->w + b->z * a->x,
        b->w * a->z + b->x * a->y - b->y * a->x + b->z * a->w, b->w * a->w - b->x * a->x - b->y * a->y - b->z * a->z);
    return out;
}

// Stores the half angle, as quaternions do. For example, the axis (0,0,2) with angle pi gives (0,
// 0, 1, ≈0).
inline D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    float s = std::sin(angle / 2.0f);
    *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, std::cos(angle / 2.0f));
    return out;
}

// The inverse of D3DXMatrixRotationQuaternion for a pure rotation matrix.
inline D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
    // The branches keep the square root's argument large by choosing the trace or the biggest
    // diagonal element. The identity has a trace of 3, so s = 4 and w = 1.
    float trace = m->_11 + m->_22 + m->_33;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        *out = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, s / 4.0f);
    } else if (m->_11 > m->_22 && m->_11 > m->_33) {
        float s = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 2.0f;
        *out = D3DXQUATERNION(s / 4.0f, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s, (m->_23 - m->_32) / s);
    } else if (m->_22 > m->_33) {
        float s = std::sqrt(1.0f + m->_22 - m->_11 - m->_33) * 2.0f;
        *out = D3DXQUATERNION((m->_12 + m->_21) / s, s / 4.0f, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
    } else {
        float s = std::sqrt(1.0f + m->_33 - m->_11 - m->_22) * 2.0f;
        *out = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, s / 4.0f, (m->_12 - m->_21) / s);
    }
    return out;
}

// Same order as the matrix form: roll, then pitch, then yaw.
inline D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll) {
    D3DXVECTOR3 xAxis(1, 0, 0), yAxis(0, 1, 0), zAxis(0, 0, 1);
    D3DXQUATERNION qRoll, qPitch, qYaw, rollPitch;
    D3DXQuaternionRotationAxis(&qRoll, &zAxis, roll);
    D3DXQuaternionRotationAxis(&qPitch, &xAxis, pitch);
    D3DXQuaternionRotationAxis(&qYaw, &yAxis, yaw);
    // Combining roll with pitch first and then with yaw matches the matrix form, because
    // multiplication here applies its left operand first.
    D3DXQuaternionMultiply(&rollPitch, &qRoll, &qPitch);
    return D3DXQuaternionMultiply(out, &rollPitch, &qYaw);
}

// Spherical interpolation along the shorter arc; nearly equal rotations fall back to a linear blend.
inline D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                           float t) {
    float cosine = D3DXQuaternionDot(a, b);
    float sign = 1.0f;
    // q and -q are the same rotation, so a negative dot flips b's weight and takes the shorter way
    // round.
    if (cosine < 0.0f) {
        cosine = -cosine;
        sign = -1.0f;
    }
    float wa = 1.0f - t, wb = t;
    // Near 1, sin(angle) approaches zero and dividing by it is unstable, so plain linear weights
    // are used, and the result is not renormalised.
    if (cosine < 0.9999f) {
        float angle = std::acos(cosine);
        float sine = std::sin(angle);
        // From the identity to 90 degrees about z at t = 0.5: angle = pi/4 and both weights are
        // about 0.5412, giving (0, 0, 0.3827, 0.9239), which is 45 degrees about z.
        wa = std::sin((1.0f - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    wb *= sign;
    *out = D3DXQUATERNION(wa * a->x + wb * b->x, wa * a->y + wb * b->y, wa * a->z + wb * b->z, wa * a->w + wb * b->w);
    return out;
}

}  // namespace gfx
