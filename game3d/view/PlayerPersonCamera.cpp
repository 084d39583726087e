// The game camera's frame: held, aiming or free, and the eye position sent to and shown from the opponent.
#include "game3d/view/PlayerPersonCamera.h"

#include "game3d/play/Angles.h"
#include "game3d/view/CameraOutline.h"
#include "game3d/view/CameraServices.h"
#include "game3d/view/Cinematograph.h"
#include "game3d/view/PlayControl.h"
#include "gamelink/CameraView.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float Pi = 3.14159265f;
constexpr float HalfPi = 1.57079633f;
constexpr float LongestAimDistance = 1740.0f;  // 1.2 x 1450
// The span of aim distances over which the wheel's lift gain rises from its floor to full.
constexpr float AimDistanceRange = 1450.0f;
// One end of the aim lift's clamp; the other end is a frame bound worked out from distance and
// field of view.
constexpr float LowestLiftBound = 70.0f;
// For this long after the balls start moving, camera-mode frames leave the camera still.
constexpr double HoldAfterStrikeSeconds = 0.25;
// The opponent's cue stands this far outside and above the opponent's eye.
constexpr float PeerCueOutward = 28.0f;
constexpr float PeerCueAbove = 725.0f;
}  // namespace

PlayerPersonCamera::PlayerPersonCamera() { SetSpeeds(0.0025f, 1000.0f, 2000.0f, 30.0f); }

// The eye starts at the table centre's x, at the highest eye height, at z equal to the room
// radius, looking at the table centre. The podium flag is set before ConstrainEye, which branches
// on it, and again afterwards, since the eye may have moved. An eye right over the centre keeps
// heading +z.
bool PlayerPersonCamera::Setup(const CameraRoom& room) {
    m_room = room;
    SetHeightLimits(room.railHeight + 10.0f, room.floorLevel + 1720.0f);
    const gfx::D3DXVECTOR2& c = room.tableCentre;
    gfx::D3DXVECTOR3 eye{c.x, m_maxEyeHeight, room.roomRadius};
    gfx::D3DXVECTOR3 target{c.x, 0.0f, c.y};
    gfx::D3DXVECTOR3 towards{target.x - eye.x, 0.0f, target.z - eye.z}, heading{0.0f, 0.0f, 1.0f};
    if (gfx::D3DXVec3LengthSq(&towards) > 0.0f)
        gfx::D3DXVec3Normalize(&heading, &towards);
    m_onPodium = IsInsideOutline(room.podiumOutline, {eye.x, eye.z});
    ConstrainEye(eye, heading);
    SetLookAt(&eye, &target);
    m_onPodium = IsInsideOutline(room.podiumOutline, {m_eye.x, m_eye.z});
    return true;
}

bool PlayerPersonCamera::SetupProjection(uint32_t backBufferWidth, uint32_t backBufferHeight) {
    float fov = 3.14159265f / 6.2f;
    float aspect = static_cast<float>(backBufferWidth) / static_cast<float>(backBufferHeight);
    SetProjection(fov, aspect, 5.0f, 30000.0f);
    return true;
}

// Distance from the table centre over the podium radius, capped at 1: at 500 from the centre with
// a radius of 2000, movement runs at a quarter of full speed.
float PlayerPersonCamera::GetSpeedFactor() const {
    float dx = m_eye.x - m_room.tableCentre.x, dz = m_eye.z - m_room.tableCentre.y;
    return std::min(std::sqrt(dx * dx + dz * dz) / m_room.podiumRadius, 1.0f);
}

float PlayerPersonCamera::GetHeightOffset() const { return m_onPodium ? m_room.podiumHeight : 0.0f; }

// The sideways part of a pan swings the eye around the table along the rail outline.
void PlayerPersonCamera::ComputeOrbit(gfx::D3DXVECTOR3& move, float& yawChange) const {
    yawChange = 0.0f;
    const gfx::D3DXVECTOR2& c = m_room.tableCentre;
    gfx::D3DXVECTOR2 e{m_eye.x, m_eye.z};
    // The third row of the world matrix is the camera's forward direction, and its x and z give
    // the heading on the floor.
    gfx::D3DXVECTOR2 f{m_world._31, m_world._33};
    gfx::D3DXVECTOR2 p;
    float t = 0.0f;
    // When no crossing is found on the segment from centre to eye, the point is taken on a
    // podium-radius ray towards the eye instead, and t is set to 1.
    if (!FirstCrossing(m_room.railOutline, c, e, p, t)) {
        gfx::D3DXVECTOR2 out = e - c;
        if (gfx::D3DXVec2Length(&out) <= 0.0f)
            return;
        gfx::D3DXVec2Normalize(&out, &out);
        if (!FirstCrossing(m_room.railOutline, c, c + out * m_room.podiumRadius, p, t))
            return;
        t = 1.0f;
    }
    gfx::D3DXVECTOR2 u = p - c, unitF = f;
    float pDistance = gfx::D3DXVec2Length(&u);
    if (pDistance <= 0.0f || t <= 0.0f)
        return;
    gfx::D3DXVec2Normalize(&u, &u);
    gfx::D3DXVec2Normalize(&unitF, &f);
    // There is no orbit while the camera faces away from the table: move stays as it was and yaw
    // is unchanged.
    if (gfx::D3DXVec2Dot(&u, &unitF) > 0.0f)
        return;
    // The swing angle is the sideways pan over the distance to the rail, lengthened by any forward
    // part of the move.
    float a = std::atan2(move.x, pDistance + std::fabs(move.z) * gfx::D3DXVec2Length(&f));
    gfx::D3DXVECTOR2 turned{std::cos(a) * u.x - std::sin(a) * u.y, std::sin(a) * u.x + std::cos(a) * u.y};
    gfx::D3DXVECTOR2 p2;
    float t2 = 0.0f;
    if (!FirstCrossing(m_room.railOutline, c, c + turned * m_room.podiumRadius, p2, t2))
        return;
    // The view turns by 75% of the swing when t is 1 and by more as t falls; at t = 0.2 it turns
    // by 95%.
    yawChange = -a * (0.75f + 0.25f * (1.0f - t));
    gfx::D3DXVECTOR3 worldMove{(p2.x - p.x) / t + f.x * move.z, 0.0f, (p2.y - p.y) / t + f.y * move.z};
    gfx::D3DXMATRIX turn, back;
    // The world move is turned back into the heading frame using the new yaw, which UpdateView
    // adds before rotating the move forward again, so the eye moves by exactly worldMove.
    gfx::D3DXMatrixRotationY(&turn, m_yaw + yawChange);
    gfx::D3DXMatrixTranspose(&back, &turn);
    gfx::D3DXVec3TransformNormal(&move, &worldMove, &back);
}

// Off the table body on the podium; inside the room, and back from its walls, off it.
void PlayerPersonCamera::ConstrainEye(gfx::D3DXVECTOR3& eye, const gfx::D3DXVECTOR3& heading) {
    const gfx::D3DXVECTOR2& c = m_room.tableCentre;
    gfx::D3DXVECTOR2 e{eye.x, eye.z};
    gfx::D3DXVECTOR2 u = e - c;
    if (gfx::D3DXVec2Length(&u) <= 0.0f)
        return;
    gfx::D3DXVec2Normalize(&u, &u);
    gfx::D3DXVECTOR2 x;
    float along = 0.0f;
    // On the podium, an eye inside the rail outline goes to the outline's crossing, one unit
    // further out because u has unit length.
    if (m_onPodium) {
        if (m_room.railOutline.size() >= 3 && IsInsideOutline(m_room.railOutline, e) &&
            FirstCrossing(m_room.railOutline, c, c + u * m_room.podiumRadius, x, along)) {
            eye.x = x.x + u.x;
            eye.z = x.y + u.y;
        }
        return;
    }
    float r = m_room.roomRadius;
    if (!(m_room.roomOutline.size() >= 3 && IsInsideOutline(m_room.roomOutline, e)) &&
        FirstCrossing(m_room.roomOutline, c, c + u * r, x, along)) {
        // An eye outside the room outline is put one unit inside the wall crossing.
        eye.x = x.x - u.x;
        eye.z = x.y - u.y;
        e = gfx::D3DXVECTOR2{eye.x, eye.z};
    }
    gfx::D3DXVECTOR2 h{heading.x, heading.z};
    if (gfx::D3DXVec2Length(&h) <= 0.0f)
        return;
    gfx::D3DXVec2Normalize(&h, &h);
    // The heading sets a weight: 1.5 facing straight out, 0.5 facing sideways, and no push at all
    // once the view turns inward by 120 degrees or more.
    float k = gfx::D3DXVec2Dot(&h, &u) + 0.5f;
    if (k <= 0.0f)
        return;
    auto wallGap = [&](const gfx::D3DXVECTOR2& ahead) {
        gfx::D3DXVECTOR2 hit;
        float s = 0.0f;
        if (!FirstCrossing(m_room.roomOutline, c, ahead, hit, s))
            return 0.0f;
        gfx::D3DXVECTOR2 gap = hit - e;
        return 1900.0f - gfx::D3DXVec2Length(&gap);
    };
    // Whichever wall is nearer, outward or ahead, sets how far the eye lies inside 1900 units of
    // it, and the eye then moves back towards the centre by that amount times k. A wall 1500 ahead
    // while facing straight out gives 400 x 1.5 = 600.
    float m = std::max(wallGap(e + u * r), wallGap(e + h * r));
    if (m > 0.0f) {
        eye.x -= u.x * m * k;
        eye.z -= u.y * m * k;
    }
}

bool PlayerPersonCamera::IsNearTable() const {
    float dx = m_eye.x - m_room.tableCentre.x, dz = m_eye.z - m_room.tableCentre.y;
    return std::sqrt(dx * dx + dz * dz) <= m_room.podiumRadius;
}

void PlayerPersonCamera::Update(double elapsedSeconds) {
    // The flight owns the camera while it plays.
    if (Cinematograph::Instance().IsPlaying()) {
        FollowIntro();
        return;
    }
    if (!m_services || m_services->IsInterfaceModal())
        return;
    const PlayControl& input = PlayControl::Instance();
    SmoothMouse(input.MouseDeltaX(), input.MouseDeltaY());
    bool cameraMode = input.IsActive(ActionCameraMode);
    // Dragging the cue ball goes on in every mode, but in camera mode it takes the whole frame.
    if (m_services->IsDraggingCueBall()) {
        m_services->DragCueBall(elapsedSeconds);
        if (cameraMode)
            return;
    }
    if (m_services->BallsMoving()) {
        if (m_rollTime < HoldAfterStrikeSeconds) {
            m_rollTime += elapsedSeconds;
            if (cameraMode)
                return;
        }
    } else {
        m_rollTime = 0.0;
    }
    // The aiming camera runs outside camera mode when the computer is not on turn; otherwise the
    // free camera runs, and its moves may be sent to the opponent.
    if (!cameraMode && !m_services->IsComputerOnTurn())
        UpdateAimCamera(elapsedSeconds);
    else
        SendView(elapsedSeconds);
}

// Keeps the pose in step with the flight, so that play continues from where it ends.
void PlayerPersonCamera::FollowIntro() {
    if (!Cinematograph::Instance().GetView(&m_view))
        return;
    gfx::D3DXMatrixInverse(&m_world, nullptr, &m_view);
    m_eye = gfx::D3DXVECTOR3{m_world._41, m_world._42, m_world._43};
    // Setting the podium height here means the easing in UpdateView adds no step when play begins
    // on the podium.
    m_heightOffset = m_room.podiumHeight;
    gfx::D3DXVECTOR3 forwardAxis{0.0f, 0.0f, 1.0f}, f;
    gfx::D3DXVec3TransformNormal(&f, &forwardAxis, &m_world);
    m_target = m_eye + f;
    m_yaw = std::atan2(f.x, f.z);
    // Pitch is the negated elevation, because a positive pitch in the yaw-pitch-roll rotation
    // tilts the view down.
    m_pitch = -std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z));
}

void PlayerPersonCamera::SendView(double elapsedSeconds) {
    gfx::D3DXVECTOR3 before = m_eye;
    // Refreshed each frame so that the podium easing follows the eye across the podium's edge.
    m_onPodium = IsNearTable();
    UpdateView(static_cast<float>(elapsedSeconds));
    gfx::D3DXVECTOR3 moved = m_eye - before;
    if (!ShouldSendView() || gfx::D3DXVec3LengthSq(&moved) <= 0.0f)
        return;
    std::vector<uint8_t> bytes;
    CameraView{m_eye.x, m_eye.y, m_eye.z}.Write(bytes);
    m_services->SendCameraView(bytes);
    m_services->RequestCueOrientationSend();
}

void PlayerPersonCamera::ResetAim() {
    gfx::D3DXVECTOR3 ball = m_services->CueBallPosition();
    gfx::D3DXVECTOR3 towardsCentre{m_room.tableCentre.x - ball.x, 0.0f, m_room.tableCentre.y - ball.z};
    gfx::D3DXVECTOR3 v{0.0f, 0.0f, 1.0f};
    // A cue ball exactly on the centre has no direction towards it: look along the table instead.
    if (gfx::D3DXVec3LengthSq(&towardsCentre) > 0.0f)
        gfx::D3DXVec3Normalize(&v, &towardsCentre);
    // Yaw that turns +z onto v, in the range 0 to 2π: v = (-1, 0, 0) gives acos 0 = π/2, mirrored
    // to 3π/2.
    m_aimYaw = std::acos(std::clamp(v.z, -1.0f, 1.0f));
    if (v.x < 0.0f)
        m_aimYaw = 2.0f * Pi - m_aimYaw;
    m_aimPitch = DegToRad(12.0f);
    m_aimDistance = 1000.0f;
    m_aimLift = 150.0f;
    m_yaw = m_aimYaw;
    m_pitch = m_aimPitch;
    m_rollTime = 0.0;
    m_services->ResetCueAim();
    m_aimResetPending = false;
}

void PlayerPersonCamera::UpdateAimCamera(double) {
    const PlayControl& input = PlayControl::Instance();
    // Runs only in aim mode, with the balls still and the cue ball not pocketed.
    if (!input.IsActive(ActionAimMode) || m_services->BallsMoving() || m_services->IsCueBallPocketed())
        return;
    m_onPodium = true;
    if (m_aimResetPending)
        ResetAim();

    float r = m_services->BallRadius();
    float shortest = 10.0f * r;
    if (input.IsActive(ActionOrbit)) {
        m_aimYaw -= m_yawRate;
        // Mouse Y moves the camera in or out, between ten ball radii and 1740.
        m_aimDistance = std::clamp(m_aimDistance + m_smoothedMouseY, shortest, LongestAimDistance);
    }
    if (input.IsActive(ActionTilt))
        m_aimPitch = std::clamp(m_aimPitch - m_pitchRate, 0.0f, HalfPi);
    if (input.WheelSteps() != 0) {
        // Wheel lift grows with distance: the gain is 0.2 at the shortest distance, 0.25 at 725
        // beyond it, and 1 at 1450 beyond it.
        float share = (m_aimDistance - shortest) / AimDistanceRange;
        float g = std::clamp(share * share, 0.2f, 1.0f);
        m_aimLift += m_wheelStep * static_cast<float>(input.WheelSteps()) * g;
        // The lift is kept between 70 and this bound, whichever of the two is smaller.
        float frameBound = std::tan(m_fov / 2.0f) * m_aimDistance / m_aspect;
        m_aimLift = std::clamp(m_aimLift, std::min(LowestLiftBound, frameBound), std::max(LowestLiftBound, frameBound));
    }

    gfx::D3DXMATRIX rotation;
    gfx::D3DXMatrixRotationYawPitchRoll(&rotation, m_aimYaw, m_aimPitch, 0.0f);
    gfx::D3DXVECTOR3 forwardAxis{0.0f, 0.0f, 1.0f}, upAxis{0.0f, 1.0f, 0.0f}, f, up;
    gfx::D3DXVec3TransformCoord(&f, &forwardAxis, &rotation);
    gfx::D3DXVec3TransformCoord(&up, &upAxis, &rotation);
    gfx::D3DXVECTOR3 ball = m_services->CueBallPosition();
    float d = m_aimDistance;
    // The eye sits d behind the ball along the view and is raised by the lift above height r, so
    // the target lands at the lift above that height, straight over the ball.
    m_eye = gfx::D3DXVECTOR3{ball.x - d * f.x, r - d * f.y + m_aimLift, ball.z - d * f.z};
    m_target = m_eye + f * d;
    gfx::D3DXMatrixLookAtLH(&m_view, &m_eye, &m_target, &up);
    gfx::D3DXMatrixInverse(&m_world, nullptr, &m_view);
    // The free camera's angles follow the aim, so leaving aim mode continues from this view.
    m_yaw = m_aimYaw;
    m_pitch = m_aimPitch;
    m_heightOffset = GetHeightOffset();
}

bool PlayerPersonCamera::ShouldSendView() const {
    if (!m_services)
        return false;
    const PlayControl& input = PlayControl::Instance();
    // The other player remote and the player on turn not: so never a watched game.
    return m_services->IsOnline() && m_services->IsOtherRemote() && !m_services->IsCurrentRemote() &&
           m_services->CurrentPlayerIndex() == 0 && !m_services->IsComputerOnTurn() && !m_services->IsGameOver() &&
           !input.IsActive(ActionAimMode) && input.IsActive(ActionCameraMode) && !m_services->BallsMoving();
}

bool PlayerPersonCamera::ApplyPeerView(const std::vector<uint8_t>& payload) {
    if (!m_services || m_services->IsGameOver() || !m_services->IsOnline() || !m_services->IsCurrentRemote())
        return false;
    CameraView view;
    if (!view.Read(payload))
        return false;
    gfx::D3DXVECTOR3 outward{view.X - m_room.tableCentre.x, 0.0f, view.Z - m_room.tableCentre.y};
    gfx::D3DXVECTOR3 u{0.0f, 0.0f, 0.0f};
    if (gfx::D3DXVec3LengthSq(&outward) > 0.0f)
        gfx::D3DXVec3Normalize(&u, &outward);
    gfx::D3DXMATRIX world;
    gfx::D3DXMatrixRotationYawPitchRoll(&world, 0.0f, -HalfPi, 0.0f);
    // Shifted outward from the table centre by PeerCueOutward; an eye right over the centre gets
    // no shift.
    world._41 = view.X + PeerCueOutward * u.x;
    world._42 = view.Y + PeerCueAbove;
    world._43 = view.Z + PeerCueOutward * u.z;
    m_services->SetCueWorldMatrix(world);
    return true;
}
