// What the ball set reads and calls in the running module: the game's side, and the game camera, the
// head-up display, the cue, the input's drag actions and the frame clock.
#pragma once

#include "game3d/module/GameBallsHost.h"

class ModuleBallsHost final : public GameBallsHost {
public:
    void GetCameraView(gfx::D3DXMATRIX& view, gfx::D3DXMATRIX& projection, gfx::D3DXVECTOR3& eye) const override;
    void UpdateIndicator(uint32_t slot) override;
    void SetCueVisible(bool visible) override;
    bool AreDragActionsActive() const override;
    double FramesPerSecond() const override;
    void RestartFrameClock() override;
};
