/*
 * Runs the update in a fixed order: read settings, wait for the process named by the pid token to
 * end, move the update's files into the target, remove the source folder and start the program
 * again. Whichever step fails stops the run and shows one error message naming the web site's
 * host; the exit code then is -1 instead of 0.
 */
#include "installer/UpdateInstaller.h"

#include "installer/LobbyWait.h"
#include "installer/UpdateMover.h"
#include "online/site/WebSite.h"
#include "platform/sys/Clock.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Process.h"

#include <cstdint>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string CurrentFolder()
{
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    // An unknown current folder comes back empty, which Resolve rejects.
    return error ? std::string() : folder.string();
}

}  // namespace

std::string UpdateInstaller::FailureText(const std::string& host)
{
    return "Attention!!!\r\nAutomatic update for PellowVuva Online Billiards Game failed.\r\n"
           "In order to play this game you must download and install full\r\nversion from our web site at \"" +
           host + "\".\r\n\r\n    We apologize for inconvenience, PellowVuva team.\r\n";
}

int UpdateInstaller::Run(const std::vector<std::string>& arguments)
{
    settings_.Tokenise(arguments);
    if (!settings_.Resolve(CurrentFolder()))
        return Fail();
    // Files are moved only after that process has ended, waiting at most kLobbyWaitMs, ten
    // seconds.
    if (!LobbyWait::WaitForEnd(settings_.ProcessId(), kLobbyWaitMs))
        return Fail();
    // Short-circuit evaluation means the program is started only after a successful install.
    if (!Install() || !StartProgram())
        return Fail();
    return 0;
}

bool UpdateInstaller::Install()
{
    // The mover pauses between retries through this sleeper rather than sleeping on its own.
    UpdateMover mover([](uint32_t ms) { sys::SleepMs(ms); });
    const bool moved = mover.MoveAll(settings_.Source(), settings_.Target(), settings_.Files());
    std::error_code ignored;
    // Goes only when empty, which after a rolled-back move it is not.
    fs::remove(settings_.Source(), ignored);
    // The result is the move's alone; whether the source folder went has no effect on it.
    return moved;
}

bool UpdateInstaller::StartProgram() const
{
    sys::Process program;
    // The program starts with no arguments in the current folder.
    if (!program.Start(settings_.Program(), {}, settings_.CurrentFolder()))
        return false;
    // Waits, with the largest possible time-out, until the new program is ready for input.
    if (program.WaitForInputIdle(UINT32_MAX) != sys::Process::WaitResult::Idle)
        return false;
    int code = 0;
    // Success also needs the program still running at this point, so one that has already quit
    // counts as a failure.
    return program.GetExitCode(&code) && code == sys::Process::StillActive;
}

int UpdateInstaller::Fail() const
{
    // Always -1, so Run can return it directly.
    sys::ShowMessageBox(kCaption, FailureText(WebSite::Host()), sys::MessageBoxKind::Error);
    return -1;
}
