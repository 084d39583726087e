/*
 * Starts Xvfb through /bin/sh with descriptor 3 sent to a file, reads the display number the
 * server writes there, and keeps ":number" as the name. An empty name means the server ended or
 * wrote nothing within kStartSeconds. The destructor stops the server with SIGTERM and waits up to
 * 10 seconds.
 */
#include "tests/e2e/XvfbDisplay.h"

#include "platform/sys/Clock.h"

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kStartSeconds = 20;

}  // namespace

XvfbDisplay::XvfbDisplay(const std::string& folder) {
    const std::string numberFile = folder + "/xvfb-display";
    // -displayfd: the server takes the first free display and writes its number once it accepts clients.
    m_server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c",
                                 "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>\"$0\"", numberFile},
        ChildProcess::Options{.folder = folder, .outputFile = folder + "/xvfb.txt"});
    for (int tries = 0; tries < kStartSeconds * 20 && m_server->IsRunning(); ++tries) {
        std::ifstream in(numberFile);
        std::string number;
        // A number counts only when a newline follows it, so a half-written line is read again on
        // the next try.
        if (std::getline(in, number) && !in.eof()) {
            m_name = ":" + number;
            return;
        }
        sys::SleepMs(50);
    }
}

XvfbDisplay::~XvfbDisplay() {
    if (!m_server)
        return;
    m_server->Signal(SIGTERM);
    m_server->Wait(10);
}

std::vector<std::string> XvfbDisplay::Environment() const { return {"DISPLAY=" + m_name, "SDL_VIDEODRIVER=x11"}; }

std::string PicturePath(const std::string& name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}
