// What the cue needs from the rest of the game while it aims and strikes: the ball set's cue ball,
// obstacles and shot, the game's shot clock and the aiming camera's reset. The game supplies it.
#pragma once

#include "game3d/cue/CueClearance.h"
#include "platform/gfx/Math.h"

#include <vector>

class CueHost {
public:
    virtual ~CueHost() = default;

    virtual gfx::D3DXVECTOR3 GetCueBallCentre() const = 0;
    // Every ball's display position in the table plane, the cue ball first.
    virtual void GetClearanceBalls(std::vector<ClearanceBall>& balls) const = 0;
    virtual bool TryStopClock() = 0;
    // False when the strike made no shot; the ball set then lets the turn go on.
    virtual bool TakeShot(const gfx::D3DXVECTOR3& tip, const gfx::D3DXVECTOR3& direction, float speed) = 0;
    virtual void RequestAimReset() = 0;
};
