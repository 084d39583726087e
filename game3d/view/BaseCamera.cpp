// The camera's common part: look-at and projection matrices and the pose taken from them.
#include "game3d/view/BaseCamera.h"

#include <cmath>

BaseCamera::BaseCamera() {
    gfx::D3DXVECTOR3 eye{0.0f, 0.0f, 0.0f};
    gfx::D3DXVECTOR3 target{0.0f, 0.0f, 1.0f};
    // Qualified calls run this class's own versions. The default pose looks from the origin along
    // +z, which gives yaw 0 and pitch 0.
    BaseCamera::SetLookAt(&eye, &target);
    BaseCamera::SetProjection(3.14159265f / 4.0f, 1.0f, 1.0f, 1000.0f);
}

// Returns to the pose last given to SetLookAt, which keeps a saved copy of it, and drops any
// height offset.
void BaseCamera::ResetView() {
    gfx::D3DXVECTOR3 eye = m_savedEye;
    gfx::D3DXVECTOR3 target = m_savedTarget;
    SetLookAt(&eye, &target);
    m_heightOffset = 0.0f;
}

// Sets both the current and the saved pose. Yaw and pitch come from the inverse view's third row,
// the camera's forward axis in world space. Forward (0, 0.707, 0.707) gives yaw 0 and pitch
// -atan2(0.707, 0.707) = -pi/4, so looking up gives a negative pitch.
void BaseCamera::SetLookAt(const gfx::D3DXVECTOR3* eye, const gfx::D3DXVECTOR3* target) {
    if (!eye || !target)
        return;
    m_eye = m_savedEye = *eye;
    m_target = m_savedTarget = *target;
    gfx::D3DXVECTOR3 up{0.0f, 1.0f, 0.0f};
    gfx::D3DXMatrixLookAtLH(&m_view, eye, target, &up);
    gfx::D3DXMATRIX inverse;
    gfx::D3DXMatrixInverse(&inverse, nullptr, &m_view);
    float fx = inverse._31, fy = inverse._32, fz = inverse._33;
    m_yaw = std::atan2(fx, fz);
    m_pitch = -std::atan2(fy, std::sqrt(fx * fx + fz * fz));
}

void BaseCamera::SetProjection(float fov, float aspect, float nearPlane, float farPlane) {
    m_fov = fov;
    m_aspect = aspect;
    m_nearPlane = nearPlane;
    m_farPlane = farPlane;
    gfx::D3DXMatrixPerspectiveFovLH(&m_projection, fov, aspect, nearPlane, farPlane);
}

void BaseCamera::ComputeOrbit(gfx::D3DXVECTOR3&, float& yawChange) const { yawChange = 0.0f; }

void BaseCamera::SetSpeeds(float look, float pan, float move, float wheel) {
    m_lookSensitivity = look;
    m_panSpeed = pan;
    m_moveSpeed = move;
    m_wheelStep = wheel;
}

// With m_mouseSmoothing at 2, k is 0.5. An old value of 4 and a new delta of 10 give 7, which the
// look sensitivity scales into the rate.
void BaseCamera::SmoothMouse(float mouseDeltaX, float mouseDeltaY) {
    float k = 1.0f / m_mouseSmoothing;
    m_smoothedMouseX = (1.0f - k) * m_smoothedMouseX + k * mouseDeltaX;
    m_smoothedMouseY = (1.0f - k) * m_smoothedMouseY + k * mouseDeltaY;
    m_yawRate = m_lookSensitivity * m_smoothedMouseX;
    m_pitchRate = m_lookSensitivity * m_smoothedMouseY;
}
