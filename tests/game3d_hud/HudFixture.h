// The head-up display over a real game: a recording link that stands for the module's wiring (the
// host the display reads and the services the game calls, forwarding the game's events to the
// interface as the module does), a cue of fixed values, and a hand-driven clock for the shot clock.
#pragma once

#include "engine3d/render/GlobalTimer.h"
#include "engine3d/render/PerfTimer.h"
#include "engine3d/render/SceneController.h"
#include "engine3d/resources/CacheStorage.h"
#include "engine3d/resources/IResourceBase.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/scene/TableGeometry.h"
#include "engine3d/ui/UIFrameWork.h"
#include "game3d/view/ViewVolume.h"
#include "game3d/hud/UserInterface.h"
#include "game3d/play/Game.h"
#include "gamelink/InitialData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Does both the display's and the game's side of the module: getters answer from public fields,
// sends and quits are recorded, and indicator calls and game events go straight to the display and
// the framework.
class RecordingLink : public HudHost, public GameServices {
public:
    bool online = false;
    uint32_t actions = 0;
    uint32_t keys = 0;
    bool intro = false;
    bool moving = false;
    BallState cueBall;
    gfx::D3DXVECTOR3 eye{0.0f, 300.0f, -600.0f};
    gfx::D3DXVECTOR3 lookAt{0.0f, 0.0f, 0.0f};
    std::vector<std::string> chatsSent;
    int quits = 0;
    std::vector<std::pair<uint32_t, bool>> gameOversSent;
    // Starts with one default ball state.
    std::vector<BallState> states{1};
    int aimingDraws = 0;

    // HudHost.
    uint32_t Actions() const override { return actions; }
    uint32_t HeldKeys() const override { return keys; }
    bool IsIntroPlaying() const override { return intro; }
    bool AreBallsMoving() const override { return moving; }
    BallState CueBallState() const override { return cueBall; }
    void GetCameraEyeAndLookAt(gfx::D3DXVECTOR3& e, gfx::D3DXVECTOR3& l) const override {
        e = eye;
        l = lookAt;
    }
    void RenderBallsForAiming(const gfx::D3DXMATRIX&, const ViewVolume&) override { ++aimingDraws; }
    bool IsOnline() const override { return online; }
    bool SendChat(const std::string& text) override {
        chatsSent.push_back(text);
        return true;
    }
    void Quit() override { ++quits; }

    // GameServices.
    void RespotBalls(const std::vector<uint32_t>&) override {}
    void RerackBalls() override {}
    bool BallsMoving() const override { return moving; }
    std::vector<BallState>& BallStates() override { return states; }
    bool SendTurnResult(const std::vector<uint8_t>&) override { return true; }
    // Keeps each game-over report in order as a (reason, won) pair.
    void SendGameOver(uint32_t reason, bool won) override { gameOversSent.emplace_back(reason, won); }
    void SendTimeUp() override {}
    // Game events become framework events with empty text and the parameter last; the tests run a
    // Frame after such a call before checking the dialogs.
    void PostGameEvent(uint32_t type, uint32_t id, uint32_t param) override {
        UIFrameWork::Instance().PostEvent({int32_t(type), int32_t(id), "", int32_t(param)});
    }
    void UpdateIndicator(uint32_t slot) override { UserInterface::Instance().UpdateIndicator(slot); }
    void ActivateIndicator(uint32_t slot) override { UserInterface::Instance().ActivateIndicator(slot); }
    void StopSound(uint32_t) override {}
    void ActivateWindow() override {}
    void SetupBot(PlayerRecord&, uint32_t, bool) override {}
};

// Answers every reading from its fields, and SetStrokeScale writes back into scale, which starts
// at 0.5.
class FixedCue : public CueReadings {
public:
    float hitX = 0.0f, hitY = 0.0f, angle = 0.0f, speed = 0.0f, scale = 0.5f;

    void GetHitPoint(float& x, float& y) const override {
        x = hitX;
        y = hitY;
    }
    float GetCueAngle() const override { return angle; }
    float GetStrokeSpeed() const override { return speed; }
    float GetStrokeScale() const override { return scale; }
    void SetStrokeScale(float s) override { scale = s; }
};

// Time that moves only when the test says so.
class ManualClock : public ClockSource {
public:
    int64_t micros = 1;
    // A frequency of 1,000,000 makes each counter tick one microsecond.
    bool Frequency(int64_t* ticksPerSecond) const override {
        *ticksPerSecond = 1000000;
        return true;
    }
    bool Counter(int64_t* ticks) const override {
        *ticks = micros;
        return true;
    }
    uint32_t Milliseconds() const override { return uint32_t(micros / 1000); }
    // Rounds to the nearest microsecond: 84.3 s adds 84,300,000, and from the start of 1
    // Milliseconds then truncates 84,300,001 to 84300.
    void Advance(double seconds) { micros += int64_t(seconds * 1e6 + 0.5); }
};

class HudFixture : public ::testing::Test {
protected:
    // Looping tests also call this between cases, so after such a test it runs a second time over
    // a display that is already released.
    void TearDown() override {
        UserInterface::Instance().Release();
        UserInterface::Instance().SetHost(nullptr, nullptr);
        UIFrameWork::Instance().Release();
        SceneController::Instance().Release();
        CacheStorage<IResourceBase>::Instance().DeleteAll();
        Game::Instance().SetServices(nullptr);
        GlobalTimer::Instance().elapsedTime = 0.0;
    }

    // The game of the kind and mode between two named players, and the display built over it.
    void StartGame(uint32_t kind, uint32_t mode, uint32_t shotSeconds = 120, uint8_t firstPlayer = 0) {
        InitialData data = InitialData::ModuleDefault();
        data.GameKind = kind;
        data.PlayMode = mode;
        InitialData::SetName(data.PlayerAName, "Vera");
        InitialData::SetName(data.PlayerBName, mode == PlayModeComputer ? "Bot Master" : "Osric");
        data.FirstPlayer = firstPlayer;
        data.ShotTimeLimit = shotSeconds;
        // The link counts every mode but practice as online, watched and computer games included.
        link.online = mode != PlayModePractice;
        TableGeometry::Instance().Init(kind == GameKindSnooker ? 2 : 0);
        TableGeometry::Instance().Build();
        // Services are set before Init and the display is built after it, the same order as
        // HudDrawTest::Start.
        Game::Instance().SetServices(&link);
        Game::Instance().Init(data);
        UserInterface::Instance().SetHost(&link, &cue);
        UserInterface::Instance().CreateIndicators();
    }

    template <class T>
    T* Pane(uint32_t slot) {
        // Null when the indicator in that slot is of another type.
        return dynamic_cast<T*>(UserInterface::Instance().GetIndicator(slot));
    }

    // One frame of the given length: the display's frame update.
    void Frame(double seconds) {
        GlobalTimer::Instance().elapsedTime = seconds;
        UserInterface::Instance().Update();
    }

    static std::string Line(UICellObject* cell, size_t line) {
        std::string text;
        cell->GetText(text, line);
        return text;
    }

    RecordingLink link;
    FixedCue cue;
    UserInterface& ui = UserInterface::Instance();
};
