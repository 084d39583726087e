/*
 * Holds the aim values the cue is posed from and updates them from mouse input without any camera.
 * The hit point is kept on the ball's disc, the elevation within limits set by the camera's pitch,
 * and the tip gap moves with the stroke while a smoothed speed tracks how fast the tip approaches.
 * When the tip is pushed into the ball, TakeStrike moves it onto the strike sphere and hands out
 * that speed once the host stops the clock. ComputerPose builds the same kind of pose from a plan
 * direction instead of the camera.
 */
#include "game3d/cue/CueAim.h"

#include "game3d/cue/CueClearance.h"
#include "game3d/cue/CueHost.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979323846f;

}  // namespace

void CueAim::ResetAim() {
    Elevation = -7.0f * Pi / 180.0f;
    TipGap = IdleTipGap;
    StrokeSpeed = 0.0f;
    HitX = HitY = 0.0f;
}

// A point past the ball's edge is pulled back along its own direction onto the rim: with radius
// 10, (8, 8) has length about 11.3 and becomes about (7.07, 7.07).
void CueAim::AdjustHitPoint(float mouseX, float mouseY, float ballRadius) {
    HitX += mouseX;
    HitY -= mouseY;
    const float length = std::sqrt(HitX * HitX + HitY * HitY);
    if (length > ballRadius) {
        HitX *= ballRadius / length;
        HitY *= ballRadius / length;
    }
}

void CueAim::ClampElevation(float aimPitch) {
    const float a = -0.9f * aimPitch;
    const float b = -0.02f * aimPitch;
    // Taking min and max of the two bounds keeps the clamp valid whatever the sign of the pitch.
    Elevation = std::clamp(Elevation, std::min(a, b), std::max(a, b));
}

void CueAim::Stroke(float mouseY, float elapsedSeconds, float ballRadius) {
    const float step = StrokeScale * mouseY;
    // The tip may sink into the ball by up to one radius; a negative gap is what lets TakeStrike
    // strike.
    TipGap = std::clamp(TipGap + step, -ballRadius, MaxTipGap);
    // The frame after a timer reset has no elapsed time; its movement gives no speed rather than an infinite one.
    if (!(elapsedSeconds > 0.0f))
        return;
    // A negative step brings the tip closer, so u is the approach speed, positive towards the
    // ball.
    const float u = -step / elapsedSeconds;
    if (u >= 0.0f) {
        const float near = 5.0f * ballRadius;
        // The blend weight grows with the gap: 0.05 at or past contact, 0.5 from five radii out,
        // linear between. With radius 10 and gap 25 it is 0.35 × 0.5 + 0.15 = 0.325.
        float f = 0.05f;
        if (TipGap >= near)
            f = 0.5f;
        else if (TipGap > 0.0f)
            f = 0.35f * TipGap / near + 0.15f;
        StrokeSpeed = (1.0f - f) * StrokeSpeed + f * u;
    } else if (StrokeSpeed > 0.0f) {
        // Drawing back decays the speed: a negative u makes the factor above 0.85, and it is
        // capped at 0.97.
        StrokeSpeed *= std::min(0.85f - u / StrokeSpeed, 0.97f);
    }
}

void CueAim::Rest() {
    StrokeSpeed = 0.0f;
    TipGap = IdleTipGap;
}

bool CueAim::IntersectStrikeSphere(const gfx::D3DXVECTOR3& d, const gfx::D3DXVECTOR3& t, const gfx::D3DXVECTOR3& c,
                                   float ballRadius, gfx::D3DXVECTOR3& point) {
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length == 0.0f)
        return false;
    // The tip lies inside the sphere when pushed into the ball, so the ray back along the cue
    // finds the exit point.
    const gfx::D3DXVECTOR3 dir = -d / length;
    double distance;
    if (!CueClearance::IntersectRaySphere(t, dir, c, ballRadius + CueClearance::CueTipRadius, distance))
        return false;
    point = t + dir * float(distance);
    return true;
}

bool CueAim::TakeStrike(const gfx::D3DXVECTOR3& d, gfx::D3DXVECTOR3& t, const gfx::D3DXVECTOR3& c, float ballRadius,
                        CueHost& host, float& strikeSpeed) {
    gfx::D3DXVECTOR3 point;
    if (!(TipGap < 0.0f) || !IntersectStrikeSphere(d, t, c, ballRadius, point))
        return false;
    t = point;
    const bool stopped = host.TryStopClock();
    if (stopped)
        strikeSpeed = StrokeSpeed;
    // The speed is spent once the sphere is met, whether or not the clock stopped.
    StrokeSpeed = 0.0f;
    return stopped;
}

void CueAim::ComputerPose(double directionX, double directionZ, float elevation, float tipGap,
                          const gfx::D3DXVECTOR3& c, float ballRadius, gfx::D3DXMATRIX& m, gfx::D3DXVECTOR3& d,
                          gfx::D3DXVECTOR3& t) {
    // A half turn about the unit vector half-way between +z and a unit plan direction sends +z
    // onto that direction.
    gfx::D3DXVECTOR3 h(float(directionX), 0.0f, float(directionZ + 1.0));
    const float length = std::sqrt(h.x * h.x + h.z * h.z);
    // Straight back along -z the half-way vector vanishes; the half turn is then about y.
    h = length > 0.0f ? h / length : gfx::D3DXVECTOR3(1.0f, 0.0f, 0.0f);
    const gfx::D3DXQUATERNION q(0.0f, h.x, 0.0f, h.z);
    gfx::D3DXMATRIX pitch, turn;
    gfx::D3DXMatrixRotationX(&pitch, elevation);
    gfx::D3DXMatrixRotationQuaternion(&turn, &q);
    gfx::D3DXMatrixMultiply(&m, &pitch, &turn);
    const gfx::D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
    const gfx::D3DXVECTOR3 back(0.0f, 0.0f, -(ballRadius + tipGap));
    gfx::D3DXVECTOR3 w;
    gfx::D3DXVec3TransformNormal(&d, &forward, &m);
    gfx::D3DXVec3TransformNormal(&w, &back, &m);
    // The tip's height is measured from the ball radius, so the ball's centre is taken to be at
    // height R and c.y is not read.
    t = {c.x + w.x, ballRadius + w.y, c.z + w.z};
}

// Maps the scale range 0.2 to 4 onto 0 to 1: the default scale 1 reads as 0.8 / 3.8, about 0.21.
float CueAim::GetStrokeScale() const { return (StrokeScale - MinStrokeScale) / (MaxStrokeScale - MinStrokeScale); }

void CueAim::SetStrokeScale(float t) { StrokeScale = t * (MaxStrokeScale - MinStrokeScale) + MinStrokeScale; }
