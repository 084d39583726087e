// The cue on the computer's turn: posed from the computer opponent's plan, lifted clear of the table
// and the balls, and struck once the plan has a speed and the shot clock can be stopped.
#pragma once

#include "platform/gfx/Math.h"

class BotOpponent;
class CueClearance;
class CueHost;

// The pose the plan gives for one frame: the world matrix (its translation the lifted tip), the cue's
// direction from butt to tip, the lifted tip and the plan's speed.
struct ComputerCuePose {
    gfx::D3DXMATRIX World;
    gfx::D3DXVECTOR3 Direction{0.0f, 0.0f, 1.0f};
    gfx::D3DXVECTOR3 Tip{0.0f, 0.0f, 0.0f};
    float Speed = 0.0f;
};

class CueComputerAim {
public:
    // Asks the bot for its plan and poses the cue; the bot is told when the cue had to be lifted.
    static void Pose(double elapsedSeconds, BotOpponent& bot, const CueClearance& clearance, const CueHost& host,
                     float ballRadius, ComputerCuePose& pose);
    // Strikes when the plan has a speed and the clock stops; true when a shot was made.
    static bool Strike(const ComputerCuePose& pose, CueHost& host);

    // Pose, then strike: fills world with the pose; true when a shot was made.
    static bool Aim(double elapsedSeconds, BotOpponent& bot, const CueClearance& clearance, CueHost& host,
                    float ballRadius, gfx::D3DXMATRIX& world);
};
