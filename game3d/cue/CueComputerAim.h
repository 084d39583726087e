// The cue on the computer's turn: posed from the computer opponent's plan, lifted clear of the table
// and the balls, and struck once the plan has a speed and the shot clock can be stopped.
#pragma once

#include "platform/gfx/Math.h"

class BotOpponent;
class CueClearance;
class CueHost;

class CueComputerAim {
public:
    // Fills world with the cue's pose (its translation the lifted tip); true when a shot was made.
    static bool Aim(double elapsedSeconds, BotOpponent& bot, const CueClearance& clearance, CueHost& host,
                    float ballRadius, gfx::D3DXMATRIX& world);
};
