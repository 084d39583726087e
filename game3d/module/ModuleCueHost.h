// What the cue asks of the running module while it aims and strikes: the ball set's cue ball, the
// obstacles and the shot, the game's shot clock and the aiming camera's reset.
#pragma once

#include "game3d/cue/CueHost.h"

class ModuleCueHost final : public CueHost {
public:
    gfx::D3DXVECTOR3 GetCueBallCentre() const override;
    void GetClearanceBalls(std::vector<ClearanceBall>& balls) const override;
    bool TryStopClock() override;
    bool TakeShot(const gfx::D3DXVECTOR3& tip, const gfx::D3DXVECTOR3& direction, float speed) override;
    void RequestAimReset() override;
};
