// What the cue needs from the rest of the module while it aims and strikes: the ball set, the match
// and its shot clock, the player's input, the aiming camera, the link and the head-up display.
// The module's start-up implements it over the real parts; the cue calls it from its frame update.
#pragma once

#include "game3d/cue/CueClearance.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <vector>

class BotOpponent;

// The input actions the cue follows, read once per frame.
struct CueInput {
    bool AimMode = false;
    bool CueAdjustMode = false;
    bool Stroke = false;
    bool HitPoint = false;
    bool CueElevation = false;
    bool DragCueBall = false;
    // The mouse's vertical movement of this update, positive towards the player.
    float MouseY = 0.0f;
};

// The aiming camera as the cue reads it.
struct CueCamera {
    gfx::D3DXMATRIX World;  // the inverse of the view matrix
    gfx::D3DXVECTOR3 Eye{0.0f, 0.0f, 0.0f};
    float Pitch = 0.0f;
    float AimPitch = 0.0f;
    float SmoothedMouseX = 0.0f;
    float SmoothedMouseY = 0.0f;
    float PitchRate = 0.0f;
};

class CueHost {
public:
    virtual ~CueHost() = default;

    // Ball set.
    virtual gfx::D3DXVECTOR3 GetCueBallCentre() const = 0;
    // Every ball's display position in the table plane, the cue ball first.
    virtual void GetClearanceBalls(std::vector<ClearanceBall>& balls) const = 0;
    virtual bool AreBallsMoving() const = 0;
    virtual bool IsCueBallPocketed() const = 0;
    // False when the strike made no shot.
    virtual bool TakeShot(const gfx::D3DXVECTOR3& tip, const gfx::D3DXVECTOR3& direction, float speed) = 0;

    // Match.
    virtual bool IsIntroPlaying() const = 0;
    virtual bool IsInterfaceModal() const = 0;
    virtual bool IsGameOver() const = 0;
    virtual bool IsComputerOnTurn() const = 0;
    virtual bool IsRemoteOnTurn() const = 0;
    // The computer opponent, null without one.
    virtual BotOpponent* GetBot() = 0;
    virtual bool TryStopClock() = 0;
    // The stopped shot clock runs again for the same player.
    virtual void ResumeAfterNoShot() = 0;

    // Input and camera.
    virtual CueInput GetInput() const = 0;
    virtual CueCamera GetCamera() const = 0;
    virtual void RequestAimReset() = 0;

    // Link and head-up display.
    virtual bool IsOnline() const = 0;
    virtual bool SendCueOrientation(const std::vector<uint8_t>& bytes) = 0;
    virtual void UpdateIndicator(uint32_t slot) = 0;

    // Hands a strike to the ball set and re-centres the aiming camera. A strike that makes no shot
    // gives the clock it stopped back to the player, so the turn never waits for a shot that will not come.
    bool Strike(const gfx::D3DXVECTOR3& tip, const gfx::D3DXVECTOR3& direction, float speed) {
        const bool shot = TakeShot(tip, direction, speed);
        if (!shot)
            ResumeAfterNoShot();
        RequestAimReset();
        return shot;
    }
};
