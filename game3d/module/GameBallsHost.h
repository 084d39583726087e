// The game's side of the ball set's host: the game flow, the link to the other module and the sounds,
// each passed on to its part. The module's host adds the camera, cue, display and clock; the tests' hosts
// add stand-ins for those.
#pragma once

#include "game3d/balls/BallsHost.h"

class GameBallsHost : public BallsHost {
public:
    const GameRules* GetRules() const override;
    CueBallPlacement Placement() const override;
    bool IsCurrentRemote() const override;
    bool IsComputerOnTurn() const override;
    void StopClock() override;
    void ResumeAfterNoShot() override;
    bool ApplyTurnResult() override;
    void OnShotFinished(const ShotReport& report) override;

    bool IsOnline() const override;
    void SendCueBallPosition(const CueBallPosition& position) override;
    void SendCueStrike(float volume) override;
    void SendShotSounds(const std::vector<uint8_t>& sounds) override;
    void SendShotTrack(const std::vector<ShotKeyframe>& keyframes) override;

    void PlaySound(uint32_t event, float volume) override;
    void PassShotSounds(size_t keyframes) override;
};
