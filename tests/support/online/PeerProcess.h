// The other lobby client of the online-game tests: the online-test-peer program, which takes every
// invitation and prints what happens, one line each, on a pipe that is read without blocking.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class PeerProcess {
public:
    PeerProcess(const std::string& folder, const std::string& master, const std::string& name);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool IsRunning() const { return m_pid > 0; }
    // Takes what the peer has written so far into its lines.
    void Read();
    // Reads on until a line holds `text` and gives it; "" when none came within the seconds.
    std::string WaitForLine(const std::string& text, int seconds);

    std::vector<std::string> lines;

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_pending;
};
