// The ball set of the game: the state of every ball, their render items, the racks built from the
// start-up record's shared values, re-spotting and the cue ball in hand, the shot, its playback
// (own or received) and the balls falling into pockets.
#pragma once

#include "common/Singleton.h"
#include "engine3d/resources/RenderResource.h"
#include "engine3d/scene/Point2D.h"
#include "game3d/balls/PocketDrop.h"
#include "game3d/view/ViewVolume.h"
#include "game3d/physics/ShotKeyframe.h"
#include "game3d/physics/ShotReport.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <vector>

class BallsHost;
class RenderGroup;
class RenderItem;

// value = low + (high - low) * rand / 32767, with a high of exactly 0 read as the largest double.
double RandomBetween(double& value, double low, double high);

class Balls : public Singleton<Balls> {
public:
    static constexpr size_t kRackValues = 24;
    static constexpr uint32_t kAimingIndicator = 4;
    static constexpr uint32_t kShotIndicator = 6;

    // The scene builder hands in the groups; registers the balls' textures and meshes.
    void CreateRenderItems(RenderGroup* ballGroup, RenderGroup* shadowGroup);
    void SetHost(BallsHost* host) { m_host = host; }

    // Racks.
    void SetRackSequence(const uint32_t* values, size_t count);
    void Rerack();
    size_t MakeRackPositions(std::vector<Point2D>& positions) const;
    void RackDiamond(std::vector<Point2D>& positions) const;
    void SettleRack(std::vector<Point2D>& positions) const;
    size_t RackNineBall();
    // The shared shuffle: the same list and rack values give the same order on every computer.
    void RackShuffle(std::vector<uint32_t>& list) const;

    // Putting balls back, the cue ball in hand.
    void Respot(const std::vector<uint32_t>& balls);
    void PlaceBall(uint32_t ball);
    void RespotCueBall();
    bool IsSpotOccupied(const Point2D& point) const;
    Point2D SpotPosition(uint32_t ball) const;
    bool ConstrainBallPosition(uint32_t ball, Point2D& point) const;
    // The placement movement (dx, dy) of the camera with its yaw, in millimetres.
    void DragCueBall(double dx, double dy, float yaw);
    bool IsDraggingCueBall() const;

    // Drawing, once per frame after the playback step.
    void UpdateWorldMatrices();
    void RenderForAiming(const gfx::D3DXMATRIX& view, const ViewVolume& volume);
    void UseNoCubeTechnique();
    // For ResourceController::SetCubeTextureFallback.
    static void NoCubeFallback() { Instance().UseNoCubeTechnique(); }

    // The shot: false when the strike made no shot (no velocity, or the player on turn is remote).
    bool TakeShot(const gfx::D3DXVECTOR3& contactPoint, const gfx::D3DXVECTOR3& direction, float strokeSpeed);
    void Update(double elapsed);
    double SmoothFrameTime(double elapsed);
    void StartRemoteShot(std::vector<ShotKeyframe>& keyframes);
    void SetCueBallFromPeer(const std::vector<uint8_t>& payload);
    void StartPocketDrops(size_t count);
    void UpdatePocketDrops(double dt);

    // What the game flow and the link ask.
    // Set while a shot is played back.
    bool IsMoving() const { return m_playing; }
    std::vector<BallState>& BallStates() { return m_keyframes[0].Balls; }
    const ShotKeyframe& CurrentKeyframe() const { return m_keyframes[0]; }

    const std::vector<ShotKeyframe>& Keyframes() const { return m_keyframes; }
    const std::vector<PocketDrop>& PocketDrops() const { return m_drops; }
    const ShotReport& Report() const { return m_report; }
    RenderItem* BallItem(size_t ball) const { return ball < m_ballItems.size() ? m_ballItems[ball] : nullptr; }
    RenderItem* ShadowItem(size_t ball) const { return ball < m_shadowItems.size() ? m_shadowItems[ball] : nullptr; }
    RenderGroup* BallGroup() const { return m_ballGroup; }
    // Back to the state of a new ball set (render items are owned by the scene).
    void Reset();

protected:
    Balls();

private:
    uint32_t GameType() const;
    uint32_t BallCount() const;
    void EnsureBalls();
    size_t RackGroups(bool eightBall);
    void PlaceAt(uint32_t ball, const Point2D& position);
    void RespotObjectBall(uint32_t ball);
    void PlayPlayback(size_t passed, double t);
    void DisplayAt(BallState& ball, double t) const;
    void FinishPlayback(double dt);
    bool CameraView(gfx::D3DXMATRIX& view, gfx::D3DXMATRIX& projection, gfx::D3DXVECTOR3& eye) const;
    gfx::D3DXMATRIX ReflectionMatrix(const gfx::D3DXMATRIX& transposed, uint32_t ball, const Point2D& at) const;

    RenderGroup* m_ballGroup = nullptr;
    std::vector<RenderItem*> m_ballItems;
    std::vector<RenderItem*> m_shadowItems;
    MeshResource* m_ballMesh = nullptr;
    MeshResource* m_draftMesh = nullptr;
    MeshResource* m_farMesh = nullptr;
    bool m_playing = false;
    std::vector<ShotKeyframe> m_keyframes;
    ShotReport m_report;
    std::vector<double> m_frameTimes;
    std::vector<double> m_sortedTimes;
    std::vector<PocketDrop> m_drops;
    uint32_t m_rackSequence[kRackValues] = {};
    BallsHost* m_host = nullptr;
    ViewVolume m_volume;
};
