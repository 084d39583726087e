// Runs the stand-in master server for a test on a port the system chooses, and stops it again. Its
// accounts live in memory unless the flags name a database.
#pragma once

#include "tests/support/process/ChildProcess.h"

#include <string>
#include <vector>

class MasterServerProcess {
public:
    explicit MasterServerProcess(const std::vector<std::string>& flags);
    ~MasterServerProcess();

    bool IsRunning() const { return Port != 0; }
    std::string Address() const { return "IP:127.0.0.1:" + std::to_string(Port); }
    // Ends the server without a word to its clients, as a crash would.
    void Kill();

private:
    ChildProcess m_process;
    unsigned Port = 0;
};
