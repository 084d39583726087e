// What a shot did, as the rule sets judge it: first balls hit, cushion contacts, pocketed balls.
// Written step by step by the physics while the shot is simulated.
#pragma once

#include "engine3d/scene/Point2D.h"

#include <cstdint>
#include <vector>

class ShotReport {
public:
    std::vector<uint32_t> firstHitBalls;
    std::vector<Point2D> firstHitPositions;
    bool cushionBeforeHit = false;
    Point2D cushionBeforeHitPoint;
    std::vector<uint32_t> pocketedBalls;
    uint32_t cueCushionsAfterHit = 0;
    uint32_t objectBallCushionCount = 0;
    std::vector<uint32_t> objectBallsAtCushion;

    // Empties the lists and counts for a new shot; the point keeps its value.
    void Reset();
};
