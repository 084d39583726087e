// The match as the input bindings read it each frame: whether the opponent (the remote player or the
// computer) is on turn, whether the balls roll, and whether the render context is active.
#pragma once

#include "game3d/view/PlaySituation.h"

class ModulePlaySituation final : public PlaySituation {
public:
    bool IsOpponentOnTurn() const override;
    bool AreBallsRolling() const override;
    bool IsRenderActive() const override;
};
