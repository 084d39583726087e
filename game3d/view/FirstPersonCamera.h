// The free camera of a person walking around the table: the mouse turns the view or pans the eye, the
// movement keys move it and the wheel raises and lowers it between two eye heights.
#pragma once

#include "game3d/view/BaseCamera.h"

class FirstPersonCamera : public BaseCamera {
public:
    void UpdateView(float elapsedSeconds) override;

    void SetHeightLimits(float minHeight, float maxHeight);
    // velocity = move speed x speed factor x the input's movement vector.
    void ApplyMoveKeys();

    float MinEyeHeight() const { return m_minEyeHeight; }
    float MaxEyeHeight() const { return m_maxEyeHeight; }

protected:
    FirstPersonCamera() = default;
    ~FirstPersonCamera() = default;

    float m_minEyeHeight = 0.0f;
    float m_maxEyeHeight = 1750.0f;
};
