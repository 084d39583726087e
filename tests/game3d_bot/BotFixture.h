// A game against the computer on a real table, with the ball set as plain states the test arranges.
#pragma once

#include "engine3d/scene/TableGeometry.h"
#include "game3d/bot/BotPoolClassic.h"
#include "game3d/physics/BallState.h"
#include "game3d/play/Game.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class BotServices final : public GameServices {
public:
    std::vector<BallState> states;
    PlayerRecord* botPlayer = nullptr;
    uint32_t level = 0;
    bool movesFirst = false;

    void RespotBalls(const std::vector<uint32_t>&) override {}
    void RerackBalls() override {}
    bool BallsMoving() const override { return false; }
    std::vector<BallState>& BallStates() override { return states; }
    bool IsOnline() const override { return false; }
    bool SendTurnResult(const std::vector<uint8_t>&) override { return true; }
    void SendGameOver(uint32_t, bool) override {}
    void SendTimeUp() override {}
    void PostGameEvent(uint32_t, uint32_t, uint32_t) override {}
    void UpdateIndicator(uint32_t) override {}
    void ActivateIndicator(uint32_t) override {}
    void StopSound(uint32_t) override {}
    void ActivateWindow() override {}
    void SetupBot(PlayerRecord& player, uint32_t botLevel, bool first) override {
        botPlayer = &player;
        level = botLevel;
        movesFirst = first;
    }
};

class BotFixture : public ::testing::Test {
protected:
    Game& game = Game::Instance();
    TableGeometry& table = TableGeometry::Instance();
    BotServices services;
    std::unique_ptr<BotPoolClassic> bot;

    // gameKind: 0 eight-ball, 2 snooker, 3 nine-ball. Every object ball starts pocketed; Place puts balls back.
    void StartGame(uint32_t gameKind, const char* botName, bool broken, uint8_t firstPlayer = 1);
    void Place(uint32_t ball, double x, double y);
    void PlaceCueBall(double x, double y) { Place(0, x, y); }
};
