/*
 * Starts Xvfb through a shell that hands it a file for its display number, then polls that file
 * until a whole number appears or the server ends. When asked, it then starts openbox on that
 * display and waits through XDesktop until the manager announces itself. An empty m_name marks any
 * failure. The destructor stops the manager first, then the server.
 */
#include "tests/support/desktop/XvfbDisplay.h"

#include "platform/sys/Clock.h"
#include "tests/support/desktop/XDesktop.h"

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

// At 50 ms a try, 20 tries a second, so 400 tries at most.
constexpr int kStartSeconds = 20;

}  // namespace

XvfbDisplay::XvfbDisplay(const std::string& folder, WindowManager manager) {
    const std::string numberFile = folder + "/xvfb-display";
    // -displayfd: the server takes the first free display and writes its number once it accepts clients.
    m_server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c",
                                 "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>\"$0\"", numberFile},
        ChildProcess::Options{.folder = folder, .outputFile = folder + "/xvfb.txt"});
    std::string name;
    for (int tries = 0; tries < kStartSeconds * 20 && m_server->IsRunning() && name.empty(); ++tries) {
        std::ifstream in(numberFile);
        std::string number;
        // Xvfb ends the number with a newline; a read that hits the end of file may hold a partial
        // write and is retried: "99\n" gives ":99", "9" alone waits.
        if (std::getline(in, number) && !in.eof())
            name = ":" + number;
        else
            sys::SleepMs(50);
    }
    m_name = name;
    // A failed manager start clears the name, so Ok() reports the display as unusable.
    if (!m_name.empty() && manager == WindowManager::Openbox && !StartOpenbox(folder))
        m_name.clear();
}

// The manager's settings and logs stay in the test's folder; it is ready once it names itself on the
// root window.
bool XvfbDisplay::StartOpenbox(const std::string& folder) {
    std::filesystem::create_directories(folder + "/wm-config");
    m_windowManager = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/openbox", "--sm-disable"},
        ChildProcess::Options{.environment = {"DISPLAY=" + m_name, "XDG_CONFIG_HOME=" + folder + "/wm-config",
                                              "XDG_CACHE_HOME=" + folder + "/wm-config"},
                              .folder = folder,
                              .outputFile = folder + "/openbox.txt"});
    XDesktop desktop(m_name);
    // Await also stops when openbox dies; the last IsRunning separates that from a ready manager.
    return desktop.Ok() &&
           XDesktop::Await([&] { return desktop.HasWindowManager() || !m_windowManager->IsRunning(); },
                           kStartSeconds) &&
           m_windowManager->IsRunning();
}

XvfbDisplay::~XvfbDisplay() {
    if (m_windowManager) {
        m_windowManager->Signal(SIGTERM);
        m_windowManager->Wait(10);
    }
    if (!m_server)
        return;
    m_server->Signal(SIGTERM);
    m_server->Wait(10);
}

// SDL_VIDEODRIVER=x11 differs from the offscreen driver that the test binary's main sets for
// itself.
std::vector<std::string> XvfbDisplay::Environment() const { return {"DISPLAY=" + m_name, "SDL_VIDEODRIVER=x11"}; }

std::string XvfbDisplay::Errors() const {
    // Both logs, the server's first, in one text.
    std::string errors = m_server ? m_server->Output() : "";
    if (m_windowManager)
        errors += m_windowManager->Output();
    return errors;
}

std::string PicturePath(const std::string& name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}
