/*
 * Clears a report's hit, pocket and cushion records before the physics writes a new shot.
 */
#include "game3d/physics/ShotReport.h"

void ShotReport::Reset() {
    firstHitBalls.clear();
    firstHitPositions.clear();
    cushionBeforeHit = false;
    pocketedBalls.clear();
    cueCushionsAfterHit = 0;
    objectBallCushionCount = 0;
    objectBallsAtCushion.clear();
}
