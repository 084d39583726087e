// The ball set in a started game: the table and physics of the game kind, the game flow wired to the
// ball set through the game's services, the link's view of the game, and a host standing in for the
// camera, the cue, the head-up display and the frame clock.
#pragma once

#include "engine3d/scene/TableGeometry.h"
#include "game3d/balls/Balls.h"
#include "game3d/link/NetPlayGame.h"
#include "game3d/module/GameBallsHost.h"
#include "game3d/physics/Physics.h"
#include "game3d/play/Game.h"
#include "game3d/play/GameServices.h"
#include "gamelink/InitialData.h"
#include "tests/support/balls/BallServices.h"
#include "platform/sys/Random15.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The link's view of the game with the ball operations going to the ball set.
class BallLinkGame final : public NetPlayGame {
public:
    // Turn and motion queries read the Game and Balls singletons at the moment of the call. The
    // peer-view, sound, chat and game-ending calls do nothing.
    bool IsCurrentRemote() const override { return Game::Instance().IsCurrentRemote(); }
    bool AreBallsMoving() const override { return Balls::Instance().IsMoving(); }
    bool IsIntroPlaying() const override { return false; }
    const ShotKeyframe& CurrentKeyframe() const override { return Balls::Instance().CurrentKeyframe(); }
    void SetRemoteOrientation(const LinkPayload&) override {}
    // Peer cue-ball positions and remote shot keyframes go straight into the ball set, so link
    // code run by a test drives the real Balls.
    void SetCueBallFromPeer(const std::vector<uint8_t>& position) override {
        Balls::Instance().SetCueBallFromPeer(position);
    }
    void PlayCueStrike(float) override {}
    void PlayShotSounds(const LinkPayload&) override {}
    void StartRemoteShot(std::vector<ShotKeyframe>& keyframes) override {
        Balls::Instance().StartRemoteShot(keyframes);
    }
    void ReceiveTurnResult(const LinkPayload&) override {}
    void OnPeerTimeUp() override {}
    void PostChat(const std::string&) override {}
    void EndGame(uint32_t, bool) override {}
    void ApplyPeerView(const LinkPayload&) override {}
};

// Records what the ball set asks of it: indicator slots in call order, the last cue visibility and
// the number of clock restarts. View and projection are identity, and fps stays 30 unless a test
// changes it.
class TestHost final : public GameBallsHost {
public:
    TestHost() {
        gfx::D3DXMatrixIdentity(&view);
        gfx::D3DXMatrixIdentity(&projection);
    }
    void GetCameraView(gfx::D3DXMATRIX& v, gfx::D3DXMATRIX& p, gfx::D3DXVECTOR3& e) const override {
        v = view, p = projection, e = eye;
    }
    void UpdateIndicator(uint32_t slot) override { indicators.push_back(slot); }
    void SetCueVisible(bool visible) override { cueVisible = visible; }
    bool AreDragActionsActive() const override { return dragActions; }
    double FramesPerSecond() const override { return fps; }
    void RestartFrameClock() override { ++clockRestarts; }

    gfx::D3DXMATRIX view, projection;
    gfx::D3DXVECTOR3 eye;
    std::vector<uint32_t> indicators;
    bool cueVisible = true;
    bool dragActions = false;
    double fps = 30.0;
    int clockRestarts = 0;
};

// Game and Balls are singletons that outlive each test, so StartGame rebuilds their state and
// TearDown detaches them again.
class BallsFixture : public ::testing::Test {
protected:
    // kind: 0 eight-ball, 2 snooker, 3 nine-ball.
    void StartGame(uint32_t kind, uint32_t mode = PlayModePractice, uint16_t shotSeconds = 0) {
        // The table is initialised and built before Physics loads it. The services reach the game
        // before Init, and the rules, with their ball count, exist only after game.Init.
        TableGeometry& table = TableGeometry::Instance();
        table.Init(kind);
        table.Build();
        Physics::Instance().LoadTable();
        InitialData data = InitialData::ModuleDefault();
        data.GameKind = kind;
        data.PlayMode = mode;
        data.ShotTimeLimit = shotSeconds;
        InitialData::SetName(data.PlayerAName, "Alice");
        InitialData::SetName(data.PlayerBName, "Bob");
        game.SetServices(&services);
        game.Init(data);
        balls.Reset();
        balls.SetHost(&host);
        // One default-constructed state for each ball the rules count.
        balls.BallStates().assign(game.GetRules()->GetBallCount(), BallState{});
    }

    // Builds the start-up values both computers share. Each value joins two Rand15 draws from the
    // seed, the first shifted up 15 bits, so the same seed always gives the same values.
    void Rack(uint32_t seed) {
        uint32_t values[Balls::kRackValues];
        sys::SeedRand15(seed);
        for (uint32_t& v : values)
            v = static_cast<uint32_t>(sys::Rand15()) << 15 | static_cast<uint32_t>(sys::Rand15());
        balls.SetRackSequence(values, Balls::kRackValues);
    }

    static double Distance(const Point2D& a, const Point2D& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

    void TearDown() override {
        // The host is a fixture member that is destroyed with the test while Balls outlives it, so
        // it is detached before Reset.
        game.StopClock();
        balls.SetHost(nullptr);
        balls.Reset();
    }

    Game& game = Game::Instance();
    Balls& balls = Balls::Instance();
    BallServices services;
    BallLinkGame link;
    TestHost host;
};
