// What the ball set needs from the game, the link, the sounds, the camera, the cue, the head-up display
// and the frame clock. The module's wiring implements it; the ball set calls it every frame and at a
// shot. Without a host the balls are drawn from no camera, no game is running and nothing else is told.
#pragma once

#include "game3d/physics/ShotKeyframe.h"
#include "game3d/rules/PlayerRecord.h"
#include "platform/gfx/Math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GameRules;
struct CueBallPosition;
class ShotReport;

class BallsHost {
public:
    virtual ~BallsHost() = default;

    // The game: its rules (none before it starts), where the cue ball may be set, whose turn it is.
    virtual const GameRules* GetRules() const = 0;
    virtual CueBallPlacement Placement() const = 0;
    virtual bool IsCurrentRemote() const = 0;
    virtual bool IsComputerOnTurn() const = 0;
    virtual void StopClock() = 0;
    // A strike that sent the cue ball nowhere: the player goes on and the stopped clock runs again.
    virtual void ResumeAfterNoShot() = 0;
    // The end of a received shot's playback: true once the shooter's turn result is applied.
    virtual bool ApplyTurnResult() = 0;
    virtual void OnShotFinished(const ShotReport& report) = 0;

    // The link to the other player's module.
    virtual bool IsOnline() const = 0;
    virtual void SendCueBallPosition(const CueBallPosition& position) = 0;
    virtual void SendCueStrike(float volume) = 0;
    virtual void SendShotSounds(const std::vector<uint8_t>& sounds) = 0;
    virtual void SendShotTrack(const std::vector<ShotKeyframe>& keyframes) = 0;

    // The sounds: one event, and the recorded sounds of the keyframes a drawn frame passed.
    virtual void PlaySound(uint32_t event, float volume) = 0;
    virtual void PassShotSounds(size_t keyframes) = 0;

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
