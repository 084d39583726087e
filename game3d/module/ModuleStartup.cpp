/*
 * Drives one run of the module. Run holds a named single-copy lock, then RunGuarded connects the
 * link to the lobby client, builds the game, creates the window and device from the camera room,
 * starts play and runs the frame loop. Every path that gets past a successful connect ends in
 * Shutdown. BuildGame wires the member hosts into the singletons in an order where each step reads
 * what the earlier steps set up. Exit codes are reported to the test driver before Run returns.
 */
#include "game3d/module/ModuleStartup.h"

#include "engine3d/render/RenderContext.h"
#include "engine3d/resources/CushionRailMeshes.h"
#include "engine3d/resources/Environment.h"
#include "engine3d/resources/ResourceController.h"
#include "engine3d/scene/TableGeometry.h"
#include "engine3d/ui/UIFrameWork.h"
#include "engine3d/world/SceneBuilder.h"
#include "game3d/audio/SoundPlayer.h"
#include "game3d/balls/Balls.h"
#include "game3d/cue/Cue.h"
#include "game3d/hud/UserInterface.h"
#include "game3d/link/NetPlay.h"
#include "game3d/module/FatalSignal.h"
#include "game3d/module/ModuleTestDriver.h"
#include "game3d/module/RenderSystem.h"
#include "game3d/physics/Physics.h"
#include "game3d/play/Game.h"
#include "game3d/sound/SoundEvent.h"
#include "game3d/view/Cinematograph.h"
#include "game3d/view/PlayControl.h"
#include "game3d/view/PlayerPersonCamera.h"
#include "platform/sys/Clock.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Random15.h"
#include "platform/sys/RunningCopy.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include <unistd.h>

namespace {

// The inset passed to GetInsetOutline when the camera's room outline is made.
constexpr float kRoomInset = 500.0f;
// Caption and text of the message box shown when an exception escapes RunGuarded.
constexpr const char* kFailureCaption = "PellowVuva Billiards Software Update";
constexpr const char* kFailureText =
    "The 3D Module cann't be started. You must downloading and installing updates\r\nto applications from the "
    "Web.\r\nPlease visit the PellowVuva Billiards web site, download the latest version of the client software "
    "and install it.\r\nThanks!";

// Converts each point to a float pair, in the same order and count; an empty input gives an empty
// plan.
PlanOutline ToPlan(const std::vector<Point2D>& points) {
    PlanOutline plan;
    plan.reserve(points.size());
    for (const Point2D& p : points)
        plan.emplace_back(static_cast<float>(p.X), static_cast<float>(p.Y));
    return plan;
}

}  // namespace

// The driver gets the same cue host that BuildGame later hands to Cue, so scripted strikes go
// through the player's own path.
ModuleStartup::ModuleStartup() { ModuleTestDriver::Instance().SetCueHost(&m_cueHost); }

void ModuleStartup::SeedRandom() {
    // A test replays a whole game the same way each run: the rack's settling and the re-spotted balls'
    // offsets come from this generator.
    const char* seed = sys::IsTestMode() ? std::getenv("PV_MODULE_SEED") : nullptr;
    // An unset or empty variable falls back to the clock; for example, PV_MODULE_SEED=42 seeds
    // with 42 and skips the discarded draws, so the sequence repeats exactly.
    if (seed && *seed) {
        sys::SeedRand15(static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)));
        return;
    }
    // The clock seed is followed by 0 to 9 discarded draws (Rand15() % 10), which varies the start
    // of the sequence further.
    sys::SeedRand15(static_cast<uint32_t>(std::time(nullptr)) + sys::TimeGetTime());
    const int skip = sys::Rand15() % 10;
    for (int i = 0; i < skip; ++i)
        sys::Rand15();
}

int ModuleStartup::Run() {
    FatalSignal::Install();
    // The lock is held until Run returns. A second copy asks the running one to come to the front
    // and exits with kSecondCopy, without connecting or calling Shutdown.
    sys::RunningCopy runningCopy(kRunningCopyName);
    if (!runningCopy.Acquire()) {
        const bool answered = RenderContext::ActivateRunningCopy();
        ModuleTestDriver::Instance().Report(answered ? "second copy: the running copy came to the front"
                                                     : "second copy: no running copy answered");
        ModuleTestDriver::Instance().ReportExit(kSecondCopy);
        return kSecondCopy;
    }
    // If an exception escapes, Shutdown still forfeits, says goodbye and releases, and the exit
    // code is kFailed.
    int result = kFailed;
    try {
        result = RunGuarded();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Kestrine: %s\n", error.what());
        sys::ShowMessageBox(kFailureCaption, kFailureText, sys::MessageBoxKind::Error);
        result = Shutdown(kFailed);
    }
    // This line is reached on both the normal and the exception path; the second-copy path reports
    // its own exit above.
    ModuleTestDriver::Instance().ReportExit(result);
    return result;
}

int ModuleStartup::RunGuarded() {
    NetPlay& link = NetPlay::Instance();
    // Without a link there is nothing to say goodbye to, so this return skips Shutdown.
    if (!link.Connect(m_data)) {
        ModuleTestDriver::Instance().Report("no link to the lobby client");
        return kNoLinkOrDevice;
    }
    link.SetGame(&m_linkGame);
    int result = kNoLinkOrDevice;
    // The && order matters: Create receives MakeCameraRoom, which reads the table and room that
    // BuildGame built. If either step fails, the result stays kNoLinkOrDevice and Shutdown still
    // runs.
    if (BuildGame(m_data) && RenderSystem::Instance().Create(MakeCameraRoom())) {
        ModuleTestDriver::Instance().Report("window shown " + std::to_string(getpid()));
        StartPlaying();
        // The frame loop's exit code passes through Shutdown unchanged.
        result = RenderSystem::Instance().Run();
    }
    return Shutdown(result);
}

bool ModuleStartup::BuildGame(const InitialData& data) {
    Game& game = Game::Instance();
    game.SetServices(&m_gameServices);
    // Init comes first because the table, the scene parts' game type and the intro all read the
    // rule set or players it sets up.
    game.Init(data);

    TableGeometry& table = TableGeometry::Instance();
    table.Init(game.GetRules()->GetGameType());
    table.Build();
    Environment::Instance().Init();
    Environment::Instance().Build();

    Balls& balls = Balls::Instance();
    balls.SetHost(&m_ballsHost);
    Cue& cue = Cue::Instance();
    cue.SetHost(&m_cueHost);
    // The fallback and the game parts are registered before the scene is built. On a failed build,
    // false is returned with the game and hosts already set, and RunGuarded then shuts down.
    ResourceController::Instance().SetCubeTextureFallback(&Balls::NoCubeFallback);
    SceneBuilder::Instance().SetGameParts(&m_sceneParts);
    if (!SceneBuilder::Instance().Build(data.RoomStyle))
        return false;
    // The rack sequence is set only after the scene is built.
    balls.SetRackSequence(data.RackSequence, InitialData::RackSize);
    cue.BuildClearanceGeometry();
    Physics::Instance().LoadTable();
    // The interface's root group follows the scene's groups, so the display is drawn over the table.
    UIFrameWork::Instance().Create();
    UserInterface& display = UserInterface::Instance();
    display.SetHost(&m_hudHost, &m_cueReadings);
    display.CreateIndicators();

    PlayerPersonCamera::Instance().SetServices(&m_cameraServices);
    Cinematograph& intro = Cinematograph::Instance();
    // When the intro plays, it starts the first turn through this callback; StartPlaying starts it
    // directly otherwise.
    intro.SetTurnStarter([] { Game::Instance().StartTurn(); });
    intro.StartIntro(game.GetCurrentPlayerIndex(), game.IsSpectating(), table.GetTableKind());
    SoundPlayer::Instance().Init();
    PlayControl& input = PlayControl::Instance();
    // The input bindings come last: they read the play situation and are handed to the interface
    // framework.
    input.Init(DefaultBindingScheme);
    input.SetSituation(&m_situation);
    UIFrameWork::Instance().SetPlayControl(&input);
    return true;
}

// Copies the built room and table values into the camera record. The same points vector is reused
// for the rail outline and the inset room outline.
CameraRoom ModuleStartup::MakeCameraRoom() {
    const Environment& room = Environment::Instance();
    const TableGeometry& table = TableGeometry::Instance();
    CameraRoom camera;
    camera.tableCentre = {static_cast<float>(room.TableCentre.X), static_cast<float>(room.TableCentre.Y)};
    camera.podiumHeight = room.PodiumHeight;
    camera.podiumRadius = room.PodiumRadius;
    camera.floorLevel = room.FloorLevel;
    camera.roomRadius = room.GetRadius();
    camera.railHeight = static_cast<float>(table.RailHeight);
    std::vector<Point2D> points;
    GetRailOutline(points, true);
    camera.railOutline = ToPlan(points);
    camera.podiumOutline = ToPlan(room.PodiumOutline);
    room.GetInsetOutline(points, kRoomInset);
    camera.roomOutline = ToPlan(points);
    return camera;
}

void ModuleStartup::StartPlaying() {
    SoundPlayer& sounds = SoundPlayer::Instance();
    sounds.Attach();
    sounds.Play(SoundShuffleRack, 1.0f);
    // Exactly one of this call and the intro's turn starter begins the first turn.
    if (!Cinematograph::Instance().IsPlaying())
        Game::Instance().StartTurn();
}

// The GetRules check covers shutdowns where Game::Init never ran. Practice games and spectators
// never surrender; for example, quitting an unfinished match against the computer ends it with
// EndSurrender as a loss.
int ModuleStartup::Shutdown(int result) {
    Game& game = Game::Instance();
    // Leaving an online game (also one against the computer) before its end is a surrender.
    if (game.GetRules() && !game.IsGameOver() && m_data.PlayMode != PlayModePractice && !game.IsSpectating())
        game.EndGame(EndSurrender, true, false);
    // Everything after this runs for every shutdown, including a failed build. The closing message
    // is sent before the link window is destroyed.
    game.StopClock();
    NetPlay& link = NetPlay::Instance();
    link.SendClosing();
    link.DestroyLinkWindow();
    UserInterface::Instance().Release();
    SoundPlayer::Instance().Shutdown();
    return result;
}
