// The camera's common part: view and projection matrices, the pose (eye, target, yaw, pitch), the
// smoothed mouse and the speeds that the free and aiming cameras share.
#pragma once

#include "platform/gfx/Math.h"

class BaseCamera {
public:
    virtual void UpdateView(float elapsedSeconds) = 0;
    virtual void ResetView();
    // Either pointer null: nothing happens.
    virtual void SetLookAt(const gfx::D3DXVECTOR3* eye, const gfx::D3DXVECTOR3* target);
    virtual void SetProjection(float fov, float aspect, float nearPlane, float farPlane);
    virtual float GetSpeedFactor() const { return 1.0f; }
    virtual float GetHeightOffset() const { return 0.0f; }
    virtual void ComputeOrbit(gfx::D3DXVECTOR3& move, float& yawChange) const;
    virtual void ConstrainEye(gfx::D3DXVECTOR3&, const gfx::D3DXVECTOR3&) {}

    void SetSpeeds(float look, float pan, float move, float wheel);
    // Once per frame, whatever the frame time: half of the new mouse movement, half of the old.
    void SmoothMouse(float mouseDeltaX, float mouseDeltaY);

    const gfx::D3DXMATRIX& View() const { return m_view; }
    const gfx::D3DXMATRIX& Projection() const { return m_projection; }
    const gfx::D3DXMATRIX& World() const { return m_world; }
    const gfx::D3DXVECTOR3& Eye() const { return m_eye; }
    const gfx::D3DXVECTOR3& Target() const { return m_target; }
    float Yaw() const { return m_yaw; }
    float Pitch() const { return m_pitch; }
    float YawRate() const { return m_yawRate; }
    float PitchRate() const { return m_pitchRate; }
    float SmoothedMouseX() const { return m_smoothedMouseX; }
    float SmoothedMouseY() const { return m_smoothedMouseY; }
    float Fov() const { return m_fov; }
    float Aspect() const { return m_aspect; }
    float HeightOffset() const { return m_heightOffset; }

protected:
    BaseCamera();
    ~BaseCamera() = default;

    gfx::D3DXMATRIX m_view;
    gfx::D3DXMATRIX m_projection;
    float m_smoothedMouseX = 0.0f;
    float m_smoothedMouseY = 0.0f;
    float m_mouseSmoothing = 2.0f;
    gfx::D3DXVECTOR3 m_savedEye{0.0f, 0.0f, 0.0f};
    gfx::D3DXVECTOR3 m_savedTarget{0.0f, 0.0f, 1.0f};
    gfx::D3DXVECTOR3 m_eye{0.0f, 0.0f, 0.0f};
    gfx::D3DXVECTOR3 m_target{0.0f, 0.0f, 1.0f};
    float m_yaw = 0.0f;
    float m_pitch = 0.0f;
    gfx::D3DXVECTOR3 m_velocity{};
    float m_yawRate = 0.0f;
    float m_pitchRate = 0.0f;
    float m_fov = 0.0f;
    float m_aspect = 0.0f;
    float m_nearPlane = 0.0f;
    float m_farPlane = 0.0f;
    float m_lookSensitivity = 1.0f;
    float m_panSpeed = 1.0f;
    float m_moveSpeed = 1.0f;
    float m_wheelStep = 1.0f;
    float m_heightOffset = 0.0f;
    gfx::D3DXMATRIX m_world;
};
