// A host for the cue that answers from plain fields and records what the cue asks of the ball set,
// the clock, the camera, the link and the head-up display.
#pragma once

#include "game3d/cue/CueHost.h"

#include <cstdint>
#include <vector>

class FakeCueHost : public CueHost {
public:
    // The constructor gives the camera an identity world matrix, so a test that never sets one
    // still has a defined transform.
    FakeCueHost() { gfx::D3DXMatrixIdentity(&Camera.World); }

    gfx::D3DXVECTOR3 GetCueBallCentre() const override { return Centre; }
    // Overwrites the caller's vector with the whole ball list, dropping anything it held.
    void GetClearanceBalls(std::vector<ClearanceBall>& balls) const override { balls = Balls; }
    bool AreBallsMoving() const override { return BallsMoving; }
    bool IsCueBallPocketed() const override { return CueBallPocketed; }
    // Counts every shot and keeps only the last tip, direction and speed; the answer comes from
    // ShotMade, so a test can make the host refuse a shot.
    bool TakeShot(const gfx::D3DXVECTOR3& tip, const gfx::D3DXVECTOR3& direction, float speed) override {
        ++Shots;
        Tip = tip;
        Direction = direction;
        Speed = speed;
        return ShotMade;
    }

    bool IsIntroPlaying() const override { return IntroPlaying; }
    bool IsInterfaceModal() const override { return Modal; }
    bool IsGameOver() const override { return GameOver; }
    bool IsComputerOnTurn() const override { return ComputerOnTurn; }
    bool IsRemoteOnTurn() const override { return RemoteOnTurn; }
    BotOpponent* GetBot() override { return Bot; }
    // Counts every request; ClockStops decides whether the cue is told the clock stopped.
    bool TryStopClock() override {
        ++ClockAsked;
        return ClockStops;
    }
    void ResumeAfterNoShot() override { ++Resumes; }

    CueInput GetInput() const override { return Input; }
    CueCamera GetCamera() const override { return Camera; }
    void RequestAimReset() override { ++AimResets; }

    bool IsOnline() const override { return Online; }
    // Keeps each orientation packet, in order, in Sent and always reports the send as done.
    bool SendCueOrientation(const std::vector<uint8_t>& bytes) override {
        Sent.push_back(bytes);
        return true;
    }
    void UpdateIndicator(uint32_t slot) override { Indicators.push_back(slot); }

    gfx::D3DXVECTOR3 Centre{0.0f, 0.0f, 0.0f};
    std::vector<ClearanceBall> Balls;
    bool BallsMoving = false;
    bool CueBallPocketed = false;
    bool IntroPlaying = false;
    bool Modal = false;
    bool GameOver = false;
    bool ComputerOnTurn = false;
    bool RemoteOnTurn = false;
    BotOpponent* Bot = nullptr;
    bool ClockStops = true;
    bool ShotMade = true;
    bool Online = false;
    CueInput Input;
    CueCamera Camera;

    // The fields from here on are only written by the fake; tests read them to see how often, and
    // with what, the cue called the host.
    int Shots = 0;
    int ClockAsked = 0;
    int Resumes = 0;
    int AimResets = 0;
    gfx::D3DXVECTOR3 Tip{0.0f, 0.0f, 0.0f}, Direction{0.0f, 0.0f, 0.0f};
    float Speed = 0.0f;
    std::vector<std::vector<uint8_t>> Sent;
    std::vector<uint32_t> Indicators;
};
