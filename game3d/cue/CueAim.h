// The values the cue is posed from and the maths on them that need no camera: the hit point,
// the elevation's limits, the stroke that draws the tip back and pushes it through the cue ball,
// the strike point, and the pose the computer opponent's plan gives. Millimetres, radians, seconds.
#pragma once

#include "platform/gfx/Math.h"

class CueHost;

class CueAim {
public:
    static constexpr float IdleTipGap = 15.0f;
    static constexpr float MaxTipGap = 700.0f;
    static constexpr float MinStrokeScale = 0.2f;
    static constexpr float MaxStrokeScale = 4.0f;

    CueAim() { ResetAim(); }

    // Elevation -7 degrees, the tip at rest, no speed, the hit point at the ball's centre.
    void ResetAim();

    // Moves the hit point by the camera's smoothed mouse movement and keeps it within the ball's radius.
    void AdjustHitPoint(float mouseX, float mouseY, float ballRadius);
    // Keeps the elevation between -0.9 and -0.02 times the aiming camera's pitch.
    void ClampElevation(float aimPitch);
    // One update of the stroke with the mouse's vertical movement (positive towards the player).
    void Stroke(float mouseY, float elapsedSeconds, float ballRadius);
    // The stroke is not active: the tip rests at its idle gap and the speed is gone.
    void Rest();

    // Where the cue axis, followed back from tip t along -d, leaves the sphere of radius R + 7 round
    // the cue ball's centre c; false for a zero direction or when the axis misses it.
    static bool IntersectStrikeSphere(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, const gfx::D3DXVECTOR3& c,
                                      float ballRadius, gfx::D3DXVECTOR3& point);

    // While stroking with the tip pushed into the cue ball: moves tip t onto the strike sphere and, when
    // the game's clock stops for the shot, hands out the smoothed speed as strikeSpeed (true). The speed
    // is spent either way once the sphere is met.
    bool TakeStrike(const gfx::D3DXVECTOR3& d, gfx::D3DXVECTOR3& t, const gfx::D3DXVECTOR3& c, float ballRadius,
                    CueHost& host, float& strikeSpeed);

    // The computer's cue: pitched by elevation, turned from +z onto the plan direction (x, z), its tip
    // tipGap from the surface of the cue ball centred at c. Fills the rotation m, direction d and tip t.
    static void ComputerPose(double directionX, double directionZ, float elevation, float tipGap,
                             const gfx::D3DXVECTOR3& c, float ballRadius, gfx::D3DXMATRIX& m, gfx::D3DXVECTOR3& d,
                             gfx::D3DXVECTOR3& t);

    // 0 to 1 for the scaler indicator.
    float GetStrokeScale() const;
    void SetStrokeScale(float t);

    float StrokeScale = 1.0f;
    float HitX = 0.0f;
    float HitY = 0.0f;
    float Elevation = 0.0f;
    float TipGap = IdleTipGap;
    float StrokeSpeed = 0.0f;
};
