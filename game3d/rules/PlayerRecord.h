// One player of the match as the rule sets see him: group or colour on, ball on, score, balls credited.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PlayerRecord {
    std::string Name;
    // Pool: 1 open table, 2 balls 1-7, 3 balls 9-15. Snooker: 0 not on turn, 4 a red on, 5 a colour on.
    uint32_t Target = 0;
    // 9-ball: lowest ball, negative before a push-out. Snooker: 1 red, 8 any colour, 16-21 that colour,
    // negative for a free ball.
    int8_t BallOn = 0;
    // Set when this player's shots arrive through the link.
    bool Remote = false;
    std::vector<uint32_t> Pocketed;
    uint8_t Points = 0;
};

// Where the cue ball may be placed for the next shot.
enum CueBallPlacement : uint32_t {
    PlacementNone = 0,
    PlacementAsItLies = 1,
    PlacementHeadArea = 2,
    PlacementInD = 3,
    PlacementAnywhere = 4,
};

enum ShotOutcome : uint32_t {
    OutcomeNone = 0,
    OutcomeContinue = 1,
    OutcomePass = 2,
    OutcomeFoul = 3,
    OutcomeFoulBallInHand = 4,
    OutcomeBreakFoul = 5,
    OutcomeFoulInOff = 6,
    OutcomeReRack = 7,
    OutcomeWin = 8,
    OutcomeLoss = 9,
    OutcomeLossByFouls = 10,
};
