// What the head-up display reads and asks of the running module: the input's actions and keys, the
// intro track, the ball set's playback and cue ball, the game camera, the link and the frame loop.
#pragma once

#include "game3d/hud/HudHost.h"

class ModuleHudHost final : public HudHost {
public:
    uint32_t Actions() const override;
    uint32_t HeldKeys() const override;
    bool IsIntroPlaying() const override;
    bool AreBallsMoving() const override;
    BallState CueBallState() const override;
    void GetCameraEyeAndLookAt(gfx::D3DXVECTOR3& eye, gfx::D3DXVECTOR3& lookAt) const override;
    void RenderBallsForAiming(const gfx::D3DXMATRIX& view, const ViewVolume& volume) override;
    bool IsOnline() const override;
    bool SendChat(const std::string& text) override;
    void Quit() override;
};
