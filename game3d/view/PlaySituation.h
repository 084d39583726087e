// What the input bindings need to know about the match each frame. Implemented by the module's start-up
// over the game and the ball set; read by PlayControl when it chooses the active actions.
#pragma once

class PlaySituation {
public:
    // The player on turn is remote-controlled, or the computer opponent plays player B's turn.
    virtual bool IsOpponentOnTurn() const = 0;
    virtual bool AreBallsRolling() const = 0;
    // The render context's active flag: mouse look holds the cursor only while it is set.
    virtual bool IsRenderActive() const = 0;

protected:
    ~PlaySituation() = default;
};
