// Free-look movement: look or pan, wheel height within the limits, the podium step eased over frames.
#include "game3d/view/FirstPersonCamera.h"

#include "game3d/view/PlayControl.h"

#include <algorithm>
#include <cmath>

namespace {
// Pitch is clamped to this either way, so the view never tips past straight up or straight down.
constexpr float HalfPi = 1.57079633f;
}

// No check is made here, yet UpdateView's height clamp needs minHeight no greater than maxHeight,
// as std::clamp requires its low bound not above its high one.
void FirstPersonCamera::SetHeightLimits(float minHeight, float maxHeight) {
    m_minEyeHeight = minHeight;
    m_maxEyeHeight = maxHeight;
}

void FirstPersonCamera::ApplyMoveKeys() {
    const PlayControl& input = PlayControl::Instance();
    float speed = m_moveSpeed * GetSpeedFactor();
    m_velocity = gfx::D3DXVECTOR3{speed * input.MoveX(), speed * input.MoveY(), speed * input.MoveZ()};
}

void FirstPersonCamera::UpdateView(float elapsedSeconds) {
    const PlayControl& input = PlayControl::Instance();
    gfx::D3DXVECTOR3 move{0.0f, 0.0f, 0.0f};
    if (input.IsActive(ActionCameraMove) || input.IsActive(ActionCameraMoveTurn)) {
        float s = GetSpeedFactor();
        // Panning: mouse X slides the eye sideways and mouse Y moves it forwards or back, negated
        // so that moving the mouse up the screen moves forward.
        m_velocity = gfx::D3DXVECTOR3{m_panSpeed * s * m_smoothedMouseX, 0.0f, -m_panSpeed * s * m_smoothedMouseY};
        move = m_velocity * elapsedSeconds;
        if (input.IsActive(ActionCameraMoveTurn)) {
            float yawChange = 0.0f;
            ComputeOrbit(move, yawChange);
            m_yaw += yawChange;
        }
    } else {
        ApplyMoveKeys();
        move = m_velocity * elapsedSeconds;
        m_pitch = std::clamp(m_pitch + m_pitchRate, -HalfPi, HalfPi);
        m_yaw += m_yawRate;
    }

    if (input.WheelSteps() != 0)
        move.y += m_wheelStep * static_cast<float>(input.WheelSteps());
    // Bounds the step so the eye ends within the height limits: with the eye at 1700 and a maximum
    // of 1750, three wheel steps of 30 are cut to 50.
    move.y = std::clamp(move.y, m_minEyeHeight - m_eye.y, m_maxEyeHeight - m_eye.y);

    gfx::D3DXMATRIX rotation;
    gfx::D3DXMatrixRotationYawPitchRoll(&rotation, m_yaw, m_pitch, 0.0f);
    gfx::D3DXVECTOR3 upAxis{0.0f, 1.0f, 0.0f}, forwardAxis{0.0f, 0.0f, 1.0f};
    gfx::D3DXVECTOR3 up, forward;
    gfx::D3DXVec3TransformCoord(&up, &upAxis, &rotation);
    gfx::D3DXVec3TransformCoord(&forward, &forwardAxis, &rotation);
    // A yaw-only rotation keeps walking level whatever the pitch, and it leaves the clamped height
    // unchanged.
    gfx::D3DXMATRIX headingRotation;
    gfx::D3DXMatrixRotationYawPitchRoll(&headingRotation, m_yaw, 0.0f, 0.0f);
    gfx::D3DXVECTOR3 worldMove, heading;
    gfx::D3DXVec3TransformCoord(&worldMove, &move, &headingRotation);
    gfx::D3DXVec3TransformCoord(&heading, &forwardAxis, &headingRotation);

    m_eye = m_eye + worldMove;
    ConstrainEye(m_eye, heading);

    // Onto or off the podium over a few frames rather than in one jump.
    float offset = GetHeightOffset();
    if (offset != m_heightOffset) {
        float d = offset - m_heightOffset;
        if (std::fabs(d) <= 1.0f) {
            m_heightOffset = offset;
            m_eye.y += d;
        } else {
            // Closes a quarter of the gap per frame: a step of 200 moves 50, then 37.5, then about
            // 28, and so on until it is within one unit and snaps.
            m_heightOffset += d / 4.0f;
            m_eye.y += d / 4.0f;
        }
    }

    m_target = m_eye + forward;
    gfx::D3DXMatrixLookAtLH(&m_view, &m_eye, &m_target, &up);
    gfx::D3DXMatrixInverse(&m_world, nullptr, &m_view);
}
