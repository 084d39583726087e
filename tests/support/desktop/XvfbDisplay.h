// A virtual X display for one test: Xvfb on a display number it picks itself, ended with the test.
// The programs a test starts draw into it through SDL's X11 driver, as on a player's desktop; with a
// window manager (openbox), windows get frames, focus, and the player's sizing and moving.
#pragma once

#include "tests/support/process/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

class XvfbDisplay {
public:
    enum class WindowManager { None, Openbox };

    explicit XvfbDisplay(const std::string& folder, WindowManager manager = WindowManager::None);
    ~XvfbDisplay();

    // The display accepts clients, and the window manager asked for manages it.
    bool Ok() const { return !m_name.empty(); }
    // The display's name (":N").
    const std::string& Name() const { return m_name; }
    // The settings that point a program at this display: DISPLAY and SDL's video driver.
    std::vector<std::string> Environment() const;
    std::string Errors() const;

private:
    bool StartOpenbox(const std::string& folder);

    std::unique_ptr<ChildProcess> m_server;
    std::unique_ptr<ChildProcess> m_windowManager;
    std::string m_name;
};

// Where a test's pictures go: beside the test program, in the build folder.
std::string PicturePath(const std::string& name);
