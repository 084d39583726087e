// What the head-up display reads from and asks of the rest of the 3D module: the input word, the
// intro track, the ball set's playback and cue ball, the player camera, the link and the program.
// Implemented by the module's wiring; called by UserInterface and its indicators on the main thread.
#pragma once

#include "game3d/physics/BallState.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <string>

class ViewVolume;

class HudHost {
public:
    virtual ~HudHost() = default;

    // Bit n set while input action n is active.
    virtual uint32_t Actions() const = 0;
    // Bit n set while the key of key code n is held.
    virtual uint32_t HeldKeys() const = 0;

    virtual bool IsIntroPlaying() const = 0;
    // A shot's playback runs.
    virtual bool AreBallsMoving() const = 0;
    // The cue ball's current state (display position in millimetres, velocity in metres per second).
    virtual BallState CueBallState() const = 0;
    virtual void GetCameraEyeAndLookAt(gfx::D3DXVECTOR3& eye, gfx::D3DXVECTOR3& lookAt) const = 0;
    // The balls for the aiming view, drawn with the view already set on the device; only balls the
    // volume contains are drawn.
    virtual void RenderBallsForAiming(const gfx::D3DXMATRIX& view, const ViewVolume& volume) = 0;

    // The link to the lobby client.
    virtual bool IsOnline() const = 0;
    virtual bool SendChat(const std::string& text) = 0;

    // Ends the module's frame loop.
    virtual void Quit() = 0;
};
