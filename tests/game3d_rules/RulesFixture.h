// Shared helpers of the rule-set tests: a shot report written in one line and a table of ball states.
#pragma once

#include "engine3d/scene/TableGeometry.h"
#include "game3d/physics/BallState.h"
#include "game3d/physics/ShotReport.h"
#include "game3d/rules/GameRules.h"

#include <initializer_list>
#include <vector>

struct Shot {
    std::vector<uint32_t> hits;
    std::vector<uint32_t> pots;
    uint32_t cueCushions = 0;
    uint32_t objectCushions = 0;

    ShotReport Report(const std::vector<BallState>& states) const {
        ShotReport report;
        report.firstHitBalls = hits;
        for (uint32_t ball : hits)
            report.firstHitPositions.push_back(states[ball].Position);
        report.pocketedBalls = pots;
        report.cueCushionsAfterHit = cueCushions;
        report.objectBallCushionCount = objectCushions;
        return report;
    }
};

// Balls in a row across the middle of the table, with the listed ones pocketed.
inline std::vector<BallState> TableStates(uint32_t count, std::initializer_list<uint32_t> pocketed = {}) {
    const TableGeometry& table = Singleton<TableGeometry>::Instance();
    std::vector<BallState> states(count);
    for (uint32_t i = 0; i < count; ++i) {
        states[i].Position = Point2D{table.Centre.X - 500.0 + 70.0 * (i % 15), table.Centre.Y - 100.0 * (i / 15)};
        states[i].DisplayPosition = states[i].Position;
    }
    for (uint32_t ball : pocketed)
        states[ball].Pocketed = 1;
    return states;
}

inline void UseTable(uint32_t gameType) {
    TableGeometry& table = Singleton<TableGeometry>::Instance();
    table.Init(gameType);
    table.Build();
}

// Marks the pots of a shot in the states, as the physics leaves them when the shot ends.
inline void ApplyPots(std::vector<BallState>& states, const Shot& shot) {
    for (uint32_t ball : shot.pots)
        states[ball].Pocketed = 1;
}
