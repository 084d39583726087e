// One lobby client of an end-to-end test: a working folder of its own holding the installation (its
// files linked; the files the programs write on first use stay in the folder), its own running-copy
// lock, and runs of "Druvel.exe" there with a test script.
#pragma once

#include "tests/support/process/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

class LobbyClient {
public:
    // environment: settings added for every run ("NAME=value").
    LobbyClient(const std::string& folder, std::vector<std::string> environment);

    // Starts the lobby with the script and returns its run; it writes what it reports to the run's output.
    ChildProcess& Start(const std::vector<std::string>& script);

private:
    std::string m_folder;
    std::vector<std::string> m_environment;
    std::unique_ptr<ChildProcess> m_run;
    int m_runs = 0;
};
