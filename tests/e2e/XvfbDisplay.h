// A virtual X display for one test: Xvfb on a display number it picks itself, ended with the test.
// The programs a test starts draw into it through SDL's X11 driver, as on a player's desktop.
#pragma once

#include "tests/support/process/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

class XvfbDisplay {
public:
    explicit XvfbDisplay(const std::string& folder);
    ~XvfbDisplay();

    bool Ok() const { return !m_name.empty(); }
    // The settings that point a program at this display: DISPLAY and SDL's video driver.
    std::vector<std::string> Environment() const;
    std::string Errors() const { return m_server ? m_server->Output() : ""; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_name;
};

// Where a test's pictures go: beside the test program, in the build folder.
std::string PicturePath(const std::string& name);
