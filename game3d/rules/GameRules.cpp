/*
 * Maps the start-up record's game kind to a newly allocated rule set, falling back to eight-ball
 * for unknown kinds.
 */
#include "game3d/rules/GameRules.h"

#include "game3d/rules/Ball9Rules.h"
#include "game3d/rules/PoolRules.h"
#include "game3d/rules/SnookerRules.h"

GameRules* CreateGameRules(uint32_t gameKind) {
    switch (gameKind) {
        case 2:
            return new SnookerRules();
        case 3:
            return new Ball9Rules();
        default:
            return new PoolRules();
    }
}
