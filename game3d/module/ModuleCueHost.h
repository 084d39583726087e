// What the cue asks of the running module while it aims and strikes: the ball set's cue ball, obstacles
// and shot, the match and its shot clock, the computer opponent, the player's input, the aiming camera,
// the link and the head-up display.
#pragma once

#include "game3d/cue/CueHost.h"

class ModuleGameServices;

class ModuleCueHost final : public CueHost {
public:
    explicit ModuleCueHost(ModuleGameServices& services) : m_services(services) {}

    gfx::D3DXVECTOR3 GetCueBallCentre() const override;
    void GetClearanceBalls(std::vector<ClearanceBall>& balls) const override;
    bool AreBallsMoving() const override;
    bool IsCueBallPocketed() const override;
    bool TakeShot(const gfx::D3DXVECTOR3& tip, const gfx::D3DXVECTOR3& direction, float speed) override;

    bool IsIntroPlaying() const override;
    bool IsInterfaceModal() const override;
    bool IsGameOver() const override;
    bool IsComputerOnTurn() const override;
    bool IsRemoteOnTurn() const override;
    BotOpponent* GetBot() override;
    bool TryStopClock() override;
    void ResumeAfterNoShot() override;

    CueInput GetInput() const override;
    CueCamera GetCamera() const override;
    void RequestAimReset() override;

    bool IsOnline() const override;
    bool SendCueOrientation(const std::vector<uint8_t>& bytes) override;
    void UpdateIndicator(uint32_t slot) override;

private:
    ModuleGameServices& m_services;
};
