/*
 * Drives the cue each frame from one of three sources and keeps its render item, shadow and sent
 * pose in step. Update hides the cue whenever no shot can be aimed, then hands the frame to the
 * computer's pose, to a pose received from the remote side, or to the local player's aim. The
 * player's path builds a pose from the aim values and the camera, lifts it clear of the table and
 * balls, lets the aim take the strike, and only then shows, sends and shadows the pose. Every
 * state, input and ball list comes from the host, so each path does nothing without one.
 */
#include "game3d/cue/Cue.h"

#include "engine3d/render/RenderItem.h"
#include "engine3d/render/SceneController.h"
#include "engine3d/resources/CacheStorage.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/scene/TableGeometry.h"
#include "game3d/cue/BotOpponent.h"
#include "game3d/cue/CueComputerAim.h"
#include "game3d/cue/CueHost.h"
#include "game3d/cue/CueOrientation.h"

#include <cmath>

namespace {

constexpr uint32_t kBeginDoNotSaveShaderState = 2;

// When registration yields no mesh, the one already held in the resource cache under the same name
// is used.
MeshResource* FindOrRegisterCueMesh() {
    if (MeshResource* mesh = ResourceController::RegisterMesh("Cue"))
        return mesh;
    return dynamic_cast<MeshResource*>(CacheStorage<IResourceBase>::Instance().Find("Cue"));
}

}  // namespace

Cue::Cue() { ResetAim(); }

// Only the pointer to the render item is dropped; the item itself is not destroyed here.
void Cue::Reset() {
    m_aim = CueAim();
    m_renderItem = nullptr;
    m_shadow.Forget();
    m_remoteOrientation = false;
    m_gate.Clear();
}

float Cue::BallRadius() const { return float(TableGeometry::Instance().BallRadius); }

void Cue::CreateRenderItems(RenderGroup* slateShadowGroup, RenderGroup* boardShadowGroup) {
    m_shadow.Create(slateShadowGroup, boardShadowGroup);
    // The effect finds the cue's texture by its name; registering it loads it with the others.
    ResourceController::FindOrRegisterTexture("txtr_cue1");
    MeshResource* mesh = FindOrRegisterCueMesh();
    RenderItem* item = SceneController::Instance().CreateRenderItem(nullptr, "");
    item->SetTechnique("RenderCue");
    item->SetBeginFlags(kBeginDoNotSaveShaderState);
    item->SetMesh(mesh);
    SetRenderItem(item);
}

void Cue::Update(double elapsedSeconds) {
    if (!m_renderItem || !m_host)
        return;
    CueHost& host = *m_host;
    // These checks come first, so neither the computer, the remote side nor the player can show
    // the cue while balls roll or the game is paused or over.
    if (host.IsIntroPlaying() || host.IsInterfaceModal() || host.AreBallsMoving() || host.IsCueBallPocketed() ||
        host.IsGameOver()) {
        SetVisible(false);
        return;
    }
    if (host.IsComputerOnTurn()) {
        SetVisible(true);
        AimByComputer(elapsedSeconds);
        return;
    }
    if (host.IsRemoteOnTurn()) {
        // SetRemoteOrientation already moved the render item; the flag lets each received pose
        // refresh the shadow once, and frames without a new pose leave everything as it is.
        if (!m_remoteOrientation)
            return;
        SetVisible(true);
        std::vector<ClearanceBall> balls;
        host.GetClearanceBalls(balls);
        m_shadow.Update(m_renderItem->GetWorldMatrix(), m_clearance, balls);
        m_remoteOrientation = false;
        return;
    }
    const CueInput input = host.GetInput();
    if (!input.AimMode || input.DragCueBall) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    AimByPlayer(elapsedSeconds);
}

void Cue::AimByPlayer(double elapsedSeconds) {
    if (!m_host)
        return;
    CueHost& host = *m_host;
    const float R = BallRadius();
    const gfx::D3DXVECTOR3 c = host.GetCueBallCentre();
    const CueInput input = host.GetInput();
    const CueCamera camera = host.GetCamera();

    if (input.CueAdjustMode) {
        if (input.CueElevation)
            m_aim.Elevation -= camera.PitchRate;
        if (input.HitPoint)
            m_aim.AdjustHitPoint(camera.SmoothedMouseX, camera.SmoothedMouseY, R);
    }
    // Clamped after the adjustment so neither the mouse nor the camera's pitch can leave the
    // elevation outside its limits.
    m_aim.ClampElevation(camera.AimPitch);

    gfx::D3DXMATRIX turn, m1;
    // The hit point's offset over the cue length tilts the cue so its axis still runs through the
    // ball's centre, and the elevation is added to the pitch.
    gfx::D3DXMatrixRotationYawPitchRoll(&turn, std::atan2(m_aim.HitX, CueLength),
                                        std::atan2(-m_aim.HitY, CueLength) + m_aim.Elevation, 0.0f);
    gfx::D3DXMatrixMultiply(&m1, &turn, &camera.World);

    if (input.Stroke)
        m_aim.Stroke(input.MouseY, float(elapsedSeconds), R);
    else
        m_aim.Rest();

    const gfx::D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
    // In the cue's own frame the tip sits at the hit point, pulled back by the tip gap plus the
    // ball radius from the ball's centre.
    const gfx::D3DXVECTOR3 offset(m_aim.HitX, m_aim.HitY, -(m_aim.TipGap + R));
    gfx::D3DXVECTOR3 d, w;
    gfx::D3DXVec3TransformNormal(&d, &forward, &m1);
    gfx::D3DXVec3TransformNormal(&w, &offset, &m1);
    gfx::D3DXVECTOR3 t = c + w;

    std::vector<ClearanceBall> balls;
    host.GetClearanceBalls(balls);
    // The lift only raises the tip; its plan position and the cue's direction stay the same.
    t.y += float(m_clearance.Lift(d, t, balls));

    float strikeSpeed = 0.0f;
    // TakeStrike may move t onto the strike sphere, so it runs before the world matrix is built
    // and the cue is drawn at its contact point.
    const bool strike = input.Stroke && m_aim.TakeStrike(d, t, c, R, host, strikeSpeed);

    gfx::D3DXMATRIX move, world;
    gfx::D3DXMatrixTranslation(&move, t.x - camera.Eye.x, t.y - camera.Eye.y, t.z - camera.Eye.z);
    gfx::D3DXMatrixMultiply(&world, &m1, &move);

    if (m_gate.Take(world, m_renderItem ? m_renderItem->GetWorldMatrix() : world)) {
        // A pose goes out only while this side is aiming, so the remote pose is never echoed back.
        if (host.IsOnline() && !host.IsRemoteOnTurn())
            SendOrientation(world);
        if (m_renderItem)
            m_renderItem->SetWorldMatrix(world);
        m_shadow.UpdateFromPose(d, t, m_clearance, balls);
    }
    // The strike follows the pose update, so the cue is shown at the point where it struck.
    if (strike)
        host.Strike(t, d, strikeSpeed);
}

void Cue::AimByComputer(double elapsedSeconds) {
    if (!m_host)
        return;
    BotOpponent* bot = m_host->GetBot();
    if (!bot)
        return;
    ComputerCuePose pose;
    // The pose is rebuilt from the bot every frame; it is shown, sent and shadowed only when it
    // differs from the current matrix, but the strike is handed the pose on every frame.
    CueComputerAim::Pose(elapsedSeconds, *bot, m_clearance, *m_host, BallRadius(), pose);
    if (m_renderItem && CuePoseGate::Differs(pose.World, m_renderItem->GetWorldMatrix())) {
        if (m_host->IsOnline())
            SendOrientation(pose.World);
        m_renderItem->SetWorldMatrix(pose.World);
        std::vector<ClearanceBall> balls;
        m_host->GetClearanceBalls(balls);
        m_shadow.Update(pose.World, m_clearance, balls);
    }
    CueComputerAim::Strike(pose, *m_host);
}

void Cue::SetVisible(bool visible) {
    if (m_renderItem)
        m_renderItem->SetEnabled(visible);
    m_shadow.SetVisible(visible);
}

bool Cue::SetRemoteOrientation(const std::vector<uint8_t>& payload) {
    gfx::D3DXMATRIX world;
    // A payload that cannot be read leaves the pose and the flag untouched.
    if (!CueOrientation::Read(payload.data(), payload.size(), world))
        return false;
    if (m_renderItem)
        m_renderItem->SetWorldMatrix(world);
    m_remoteOrientation = true;
    return true;
}

void Cue::SetWorldMatrix(const gfx::D3DXMATRIX& world) {
    if (m_renderItem) {
        m_renderItem->SetWorldMatrix(world);
        m_renderItem->SetEnabled(true);
    }
    // The flag is cleared so a pending remote pose does not bring the shadow back over this pose.
    m_shadow.SetVisible(false);
    m_remoteOrientation = false;
}

bool Cue::SendOrientation(const gfx::D3DXMATRIX& world) {
    return m_host && m_host->SendCueOrientation(CueOrientation::Write(world));
}

void Cue::ResetAim() {
    m_aim.ResetAim();
    if (!m_host)
        return;
    // Without a host the aim still resets, but the indicators are not refreshed.
    m_host->UpdateIndicator(HitMarkerIndicator);
    m_host->UpdateIndicator(CueAngleIndicator);
}

void Cue::GetHitPoint(float& x, float& y) const {
    x = m_aim.HitX;
    y = m_aim.HitY;
}

float Cue::GetCueAngle() const {
    // With no host the angle is the elevation alone.
    const float pitch = m_host ? m_host->GetCamera().Pitch : 0.0f;
    return pitch + m_aim.Elevation;
}
