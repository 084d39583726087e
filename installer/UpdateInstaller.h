// The update installer's one straight run: settings, wait for the lobby client, move, restart it.
// Every failure ends in the one failure message.
#pragma once

#include "installer/InstallerSettings.h"

#include <string>
#include <vector>

class UpdateInstaller {
public:
    static constexpr uint32_t kLobbyWaitMs = 10000;
    static constexpr const char* kCaption = "PellowVuva Billiards Software Update";

    // Exit code: 0 after a complete update and a running program, -1 after the failure message.
    int Run(const std::vector<std::string>& arguments);

    static std::string FailureText(const std::string& host);

private:
    bool Install();
    bool StartProgram() const;
    int Fail() const;

    InstallerSettings m_settings;
};
