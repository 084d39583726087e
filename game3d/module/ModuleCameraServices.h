// What the game camera reads and calls in the running module: the match, the head-up display's modal
// windows, the ball set, the link to the opponent and the cue.
#pragma once

#include "game3d/view/CameraServices.h"

class ModuleCameraServices final : public CameraServices {
public:
    bool IsOnline() const override;
    bool IsCurrentRemote() const override;
    bool IsOtherRemote() const override;
    uint32_t CurrentPlayerIndex() const override;
    bool IsComputerOnTurn() const override;
    bool IsGameOver() const override;
    bool IsInterfaceModal() const override;

    bool BallsMoving() const override;
    bool IsCueBallPocketed() const override;
    gfx::D3DXVECTOR3 CueBallPosition() const override;
    float BallRadius() const override;
    bool IsDraggingCueBall() const override;
    void DragCueBall(double elapsedSeconds) override;

    bool SendCameraView(const std::vector<uint8_t>& bytes) override;
    void RequestCueOrientationSend() override;
    void SetCueWorldMatrix(const gfx::D3DXMATRIX& world) override;
    void ResetCueAim() override;
};
