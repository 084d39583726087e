// The module's test mode: with PV_TEST_MODE set and PV_MODULE_SCRIPT naming a file, the message loop plays
// that script before its frames: the cue ball in hand set down beside a ball, shots aimed at a ball or
// potting it, waits for the player's turn, for the balls to rest or for the game's end, playing on until
// the end (or for a number of shots), pictures of the drawn frame, a lost device, a failure thrown inside
// the frame loop, and closing the window. PV_MODULE_REPORT names the file that receives what it reads
// back (the game's state, each shot of the driver once the rules have judged it, pictures taken, waits
// that ran out, the window made); PV_MODULE_CLOCK speeds the game's clock up by a factor, and
// PV_MODULE_SEED fixes the random seed (ModuleStartup). Without those settings nothing of this runs and
// the clock keeps its pace.
#pragma once

#include "common/Singleton.h"
#include "engine3d/scene/Point2D.h"
#include "platform/sys/TestScript.h"

#include <cstdint>
#include <string>
#include <vector>

class CueHost;

class ModuleTestDriver : public Singleton<ModuleTestDriver> {
public:
    bool IsActive() const { return m_active; }
    // The strikes go through the cue's host, as the cue's own do.
    void SetCueHost(CueHost* host) { m_cueHost = host; }
    // Runs the due script lines; called by the message loop before each frame.
    void Step();
    // After a frame is drawn, before it is shown.
    void OnFrameDrawn();
    // A line to the report file (test mode only).
    void Report(const std::string& line) const;
    // The end of the run: the message boxes shown, then the exit code.
    void ReportExit(int exitCode) const;
    // The factor on the game's clock: 1 unless the test mode asks for a faster one.
    double ClockScale() const { return m_clockScale; }

    // The own player may strike now: intro over, balls at rest, game on, the player on turn local.
    static bool CanStrike();
    static std::string DescribeState();

protected:
    ModuleTestDriver();

private:
    void Run(const std::string& line);
    void Await(const std::string& what, uint32_t ms);
    bool Strike(const Point2D& aim, float speed);
    bool Pot(uint32_t ball, float speed);
    void PlaceCueBall(const std::vector<uint32_t>& legal);
    bool SetCueBallDown(const Point2D& wanted);
    // The own player's next shot toward its lowest-numbered legal ball (or the best pot of one); the break
    // of a rack that is not open yet.
    bool PlayTurn();

    bool m_active = false;
    double m_clockScale = 1.0;
    std::string m_reportPath;
    sys::TestScript m_script;
    bool m_playing = false;
    uint32_t m_playEnd = 0;
    uint32_t m_framesDrawn = 0;
    uint32_t m_turnsPlayed = 0;
    // The play stops after this many shots have been told; 0 plays on to the end.
    uint32_t m_shotsToPlay = 0;
    std::string m_snapshotPath;
    // The player who took the driver's last shot until that shot is told; -1 when none is pending.
    int m_shooter = -1;
    // The driver's last shot has been told: it rolled and came to rest.
    bool m_lastShotRolled = false;
    CueHost* m_cueHost = nullptr;
};
