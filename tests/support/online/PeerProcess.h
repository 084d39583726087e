// The other lobby client of the online-game tests: the online-test-peer program, which takes every
// invitation and prints what happens, one line each, on a pipe that is read without blocking.
#pragma once

#include "tests/support/process/ChildProcess.h"

#include <string>
#include <vector>

class PeerProcess {
public:
    PeerProcess(const std::string& folder, const std::string& master, const std::string& name);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool IsRunning() const { return m_process.IsRunning(); }
    // Takes what the peer has written so far into its lines.
    void Read();
    // Reads on until a line holds `text` and gives it; "" when none came within the seconds.
    std::string WaitForLine(const std::string& text, int seconds);

    std::vector<std::string> lines;

private:
    ChildProcess m_process;
    std::string m_pending;
};
