// What the ball set needs from the camera, the cue, the head-up display and the frame clock. The
// module's wiring implements it; the ball set calls it every frame and at a shot. Without a host the
// balls are drawn from no camera and nothing else is told.
#pragma once

#include "platform/gfx/Math.h"

#include <cstdint>

class BallsHost {
public:
    virtual ~BallsHost() = default;

    // The game camera: view and projection matrices and the eye in scene coordinates.
    virtual void GetCameraView(gfx::D3DXMATRIX& view, gfx::D3DXMATRIX& projection, gfx::D3DXVECTOR3& eye) const = 0;
    virtual void UpdateIndicator(uint32_t slot) = 0;
    virtual void SetCueVisible(bool visible) = 0;
    // The input actions that drag the cue ball in hand are both active.
    virtual bool AreDragActionsActive() const = 0;
    virtual double FramesPerSecond() const = 0;
    // So that the time spent simulating a shot does not count as frame time.
    virtual void RestartFrameClock() = 0;
};
