// A computer opponent as the cue sees it, owned by the cue so that the cue needs nothing of the bot: each
// frame of the computer's turn the cue asks for its pose and speed, and reports when it had to lift the cue
// over an obstacle. Implemented by BotPoolClassic.
#pragma once

#include "engine3d/scene/Point2D.h"

class BotOpponent {
public:
    virtual ~BotOpponent() = default;

    // `direction` is where the cue ball is sent (table plane, unit length); `tipGap` the tip's distance
    // from the ball in millimetres; a `speed` above zero is the strike, in millimetres per second.
    virtual void GetShot(double elapsedSeconds, Point2D& direction, float& elevation, float& tipGap, float& speed) = 0;
    // `lift` in millimetres: how far the cue had to rise this frame to clear the table or a ball.
    virtual void OnCueLifted(float lift) = 0;
};
