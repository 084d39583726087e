// The 3D module's run from start to end: one running copy, the link to the lobby client, the game built
// from the start-up record in its fixed order, the window and device, the intro, the frame loop, and the
// shutdown that forfeits an unfinished online game and says goodbye to the lobby client.
#pragma once

#include "game3d/module/ModuleBallsHost.h"
#include "game3d/module/ModuleCameraServices.h"
#include "game3d/module/ModuleCueReadings.h"
#include "game3d/module/ModuleCueHost.h"
#include "game3d/module/ModuleGameServices.h"
#include "game3d/module/ModuleHudHost.h"
#include "game3d/module/ModuleNetPlayGame.h"
#include "game3d/module/ModulePlaySituation.h"
#include "game3d/module/ModuleSceneParts.h"
#include "game3d/view/CameraRoom.h"
#include "gamelink/InitialData.h"

class ModuleStartup {
public:
    // Exit codes besides the frame loop's own.
    static constexpr int kSecondCopy = 0;
    static constexpr int kNoLinkOrDevice = -1;
    static constexpr int kFailed = -2;
    static constexpr const char* kRunningCopyName = "KS3D_SHA";

    ModuleStartup();

    // The whole run; its result is the process's exit code.
    int Run();

    // Seeds the random generator from the clock and draws a few values, as before every run; in test mode
    // PV_MODULE_SEED gives a fixed seed instead.
    static void SeedRandom();
    // The game from the record, in the start-up's order, up to the input bindings (no window, no link).
    bool BuildGame(const InitialData& data);
    // The room and table values the game camera keeps, after the table and room are built.
    static CameraRoom MakeCameraRoom();
    // After a successful create: sounds, the rack's shuffle, the first turn unless the intro plays.
    void StartPlaying();
    // Forfeit, goodbye, release; `result` passes through.
    int Shutdown(int result);

    const InitialData& Data() const { return m_data; }

private:
    int RunGuarded();

    InitialData m_data = InitialData::ModuleDefault();
    ModuleGameServices m_gameServices;
    ModuleNetPlayGame m_linkGame;
    ModuleBallsHost m_ballsHost;
    ModuleCueHost m_cueHost{m_gameServices};
    ModuleCameraServices m_cameraServices;
    ModulePlaySituation m_situation;
    ModuleSceneParts m_sceneParts;
    ModuleHudHost m_hudHost;
    ModuleCueReadings m_cueReadings;
};
