// The module's one game camera: the aiming camera that circles the cue ball while the own player aims,
// the free camera otherwise, and the eye position exchanged with the opponent.
#pragma once

#include "common/Singleton.h"
#include "game3d/view/CameraRoom.h"
#include "game3d/view/FirstPersonCamera.h"

#include <cstdint>
#include <vector>

class CameraServices;

class PlayerPersonCamera : public FirstPersonCamera, public Singleton<PlayerPersonCamera> {
public:
    ~PlayerPersonCamera() override = default;

    void SetServices(CameraServices* services) { m_services = services; }
    // Once, after the room and table exist: keeps their values, sets the eye heights and the first pose.
    bool Setup(const CameraRoom& room);
    // Back-buffer size of the render context.
    bool SetupProjection(uint32_t backBufferWidth, uint32_t backBufferHeight);

    float GetSpeedFactor() const override;
    float GetHeightOffset() const override;
    void ComputeOrbit(gfx::D3DXVECTOR3& move, float& yawChange) const override;
    void ConstrainEye(gfx::D3DXVECTOR3& eye, const gfx::D3DXVECTOR3& heading) override;

    void Update(double elapsedSeconds);
    void SendView(double elapsedSeconds);
    void UpdateAimCamera(double elapsedSeconds);
    void RequestAimReset() { m_aimResetPending = true; }
    void ResetAim();
    bool ShouldSendView() const;
    bool ApplyPeerView(const std::vector<uint8_t>& payload);
    bool IsNearTable() const;

    bool IsOnPodium() const { return m_onPodium; }
    float AimDistance() const { return m_aimDistance; }
    float AimLift() const { return m_aimLift; }
    float AimYaw() const { return m_aimYaw; }
    float AimPitch() const { return m_aimPitch; }
    double RollTime() const { return m_rollTime; }

protected:
    PlayerPersonCamera();

private:
    void FollowIntro();

    CameraServices* m_services = nullptr;
    CameraRoom m_room;
    bool m_onPodium = false;
    bool m_aimResetPending = true;
    float m_aimDistance = 0.0f;
    float m_aimLift = 0.0f;
    float m_aimYaw = 0.0f;
    float m_aimPitch = 0.0f;
    double m_rollTime = 0.0;
};
