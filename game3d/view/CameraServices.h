// What the game camera reads and calls in the rest of the module: the match, the ball set, the link to
// the opponent and the cue. The module's start-up wires the real ones; tests record the calls.
#pragma once

#include "platform/gfx/Math.h"

#include <cstdint>
#include <vector>

class CameraServices {
public:
    // Match.
    virtual bool IsOnline() const = 0;
    virtual bool IsCurrentRemote() const = 0;
    virtual bool IsOtherRemote() const = 0;
    virtual uint32_t CurrentPlayerIndex() const = 0;
    virtual bool IsComputerOnTurn() const = 0;
    virtual bool IsGameOver() const = 0;
    virtual bool IsInterfaceModal() const = 0;

    // Ball set.
    virtual bool BallsMoving() const = 0;
    virtual bool IsCueBallPocketed() const = 0;
    // World position of the cue ball's centre (x, z used).
    virtual gfx::D3DXVECTOR3 CueBallPosition() const = 0;
    virtual float BallRadius() const = 0;
    virtual bool IsDraggingCueBall() const = 0;
    virtual void DragCueBall(double elapsedSeconds) = 0;

    // Link and cue.
    virtual bool SendCameraView(const std::vector<uint8_t>& bytes) = 0;
    virtual void RequestCueOrientationSend() = 0;
    virtual void SetCueWorldMatrix(const gfx::D3DXMATRIX& world) = 0;
    virtual void ResetCueAim() = 0;

protected:
    ~CameraServices() = default;
};
