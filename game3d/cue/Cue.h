// The cue stick of the module: each frame it decides whether the cue shows and who moves it (the
// local player through the aiming camera, the computer opponent's plan, or the poses the opponent
// sends), lifts it clear of the table and the balls, strikes, streams the player's pose over the
// link, keeps its shadow with it, and holds the values the head-up display's indicators show.
#pragma once

#include "common/Singleton.h"
#include "game3d/cue/CueAim.h"
#include "game3d/cue/CueClearance.h"
#include "game3d/cue/CuePoseGate.h"
#include "game3d/cue/CueShadow.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <vector>

class CueHost;
class RenderGroup;
class RenderItem;

class Cue : public Singleton<Cue> {
public:
    static constexpr float CueLength = float(CueClearance::CueLength);
    static constexpr float CueButtRadius = float(CueClearance::CueButtRadius);
    static constexpr float CueTipRadius = float(CueClearance::CueTipRadius);
    // Head-up display indicators the aim reset refreshes.
    static constexpr uint32_t HitMarkerIndicator = 3;
    static constexpr uint32_t CueAngleIndicator = 5;

    ~Cue() override = default;

    void SetHost(CueHost* host) { m_host = host; }
    // Reads the table's outlines and rectangles for the clearance lift; once at start-up.
    void BuildClearanceGeometry() { m_clearance.Build(); }
    // The scene builder hands in the groups drawn after the bed and after the cushions and rails.
    void CreateRenderItems(RenderGroup* slateShadowGroup, RenderGroup* boardShadowGroup);
    void SetRenderItem(RenderItem* item) { m_renderItem = item; }
    RenderItem* GetRenderItem() const { return m_renderItem; }

    // Once per frame, after the camera's update and before the balls'.
    void Update(double elapsedSeconds);
    void AimByPlayer(double elapsedSeconds);
    void AimByComputer(double elapsedSeconds);

    void SetVisible(bool visible);
    // A pose from the opponent (28 bytes); false, nothing changed, for any other size.
    bool SetRemoteOrientation(const std::vector<uint8_t>& payload);
    // Shows the cue at a pose of the camera's choosing, without its shadow.
    void SetWorldMatrix(const gfx::D3DXMATRIX& world);
    // The camera sent its view: the next pose the player aims goes out even if unchanged.
    void RequestOrientationSend() { m_gate.RequestSend(); }
    bool SendOrientation(const gfx::D3DXMATRIX& world);
    void ResetAim();

    // The indicators' values.
    void GetHitPoint(float& x, float& y) const;
    float GetStrokeSpeed() const { return m_aim.StrokeSpeed; }
    float GetStrokeScale() const { return m_aim.GetStrokeScale(); }
    void SetStrokeScale(float t) { m_aim.SetStrokeScale(t); }
    float GetCueAngle() const;

    float GetElevation() const { return m_aim.Elevation; }
    float GetTipGap() const { return m_aim.TipGap; }
    const CueClearance& Clearance() const { return m_clearance; }
    const CueShadow& Shadow() const { return m_shadow; }

    // Back to a new cue's state; the render item and the shadow's strips belong to the scene.
    void Reset();

protected:
    Cue();

private:
    float BallRadius() const;
    // Copies a changed pose into the render item; true when it changed.
    bool ShowPose(const gfx::D3DXMATRIX& world);

    CueHost* m_host = nullptr;
    CueAim m_aim;
    CueClearance m_clearance;
    RenderItem* m_renderItem = nullptr;
    CueShadow m_shadow;
    bool m_remoteOrientation = false;
    CuePoseGate m_gate;
};
