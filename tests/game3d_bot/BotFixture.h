// A game against the computer on a real table, with the ball set as plain states the test arranges.
#pragma once

#include "engine3d/scene/TableGeometry.h"
#include "game3d/bot/BotPoolClassic.h"
#include "game3d/physics/BallState.h"
#include "game3d/play/Game.h"
#include "tests/support/play/QuietGameServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class BotFixture : public ::testing::Test {
protected:
    Game& game = Game::Instance();
    TableGeometry& table = TableGeometry::Instance();
    QuietGameServices services;
    std::unique_ptr<BotPoolClassic> bot;

    // gameKind: 0 eight-ball, 2 snooker, 3 nine-ball. Every object ball starts pocketed; Place puts balls back.
    void StartGame(uint32_t gameKind, const char* botName, bool broken, uint8_t firstPlayer = 1);
    void Place(uint32_t ball, double x, double y);
    void PlaceCueBall(double x, double y) { Place(0, x, y); }
};
