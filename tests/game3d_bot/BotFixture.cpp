/*
 * Sets up a game against the computer on the table and game singletons. StartGame builds the table
 * and pockets every ball but the cue ball in the services' states. It then starts the game with a
 * fresh bot over those states and puts the cue ball 600 mm below the centre. Place returns single
 * balls to play.
 */
#include "tests/game3d_bot/BotFixture.h"

#include "gamelink/InitialData.h"

void BotFixture::StartGame(uint32_t gameKind, const char* botName, bool broken, uint8_t firstPlayer) {
    table.Init(gameKind == 2 ? 2 : gameKind);
    table.Build();
    // 22 balls for snooker, 10 for nine-ball, 16 otherwise.
    const size_t count = gameKind == 2 ? 22 : gameKind == 3 ? 10 : 16;
    services.states.assign(count, BallState{});
    for (size_t i = 1; i < count; ++i)
        services.states[i].Pocketed = 1;
    InitialData data = InitialData::ModuleDefault();
    data.GameKind = gameKind;
    data.PlayMode = PlayModeComputer;
    InitialData::SetName(data.PlayerAName, "Alice");
    InitialData::SetName(data.PlayerBName, botName);
    data.FirstPlayer = firstPlayer;
    game.SetServices(&services);
    game.Init(data);
    // One saved rules byte, 1 when broken, so a test can choose before or after the break.
    game.GetRules()->LoadState({static_cast<uint8_t>(broken ? 1 : 0)});
    bot = std::make_unique<BotPoolClassic>(table, game, services.states);
    bot->Setup(*services.botPlayer, static_cast<int32_t>(services.botLevel), services.botMovesFirst);
    PlaceCueBall(table.Centre.X, table.Centre.Y - 600.0);
}

void BotFixture::Place(uint32_t ball, double x, double y) {
    BallState& state = services.states.at(ball);
    state.Pocketed = 0;
    state.Position = state.DisplayPosition = Point2D{x, y};
}
