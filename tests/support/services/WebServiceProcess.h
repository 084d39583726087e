// The stand-in web service started by a test on a free loopback port, its output kept in a file
// so that a test can see which requests it has served.
#pragma once

#include "tests/support/process/ChildProcess.h"

#include <string>
#include <vector>

class WebServiceProcess {
public:
    WebServiceProcess() = default;
    ~WebServiceProcess();
    WebServiceProcess(const WebServiceProcess&) = delete;
    WebServiceProcess& operator=(const WebServiceProcess&) = delete;

    // Starts it with the given flags (a free port is chosen unless --port is among them) and waits
    // until it listens; false when it does not come up within a minute.
    bool Start(const std::vector<std::string>& flags);
    void Stop();
    int Port() const { return m_port; }
    // Waits (up to a minute) until the service has printed a line holding the text.
    bool WaitForOutput(const std::string& text) const;
    int CountOutput(const std::string& text) const;

private:
    std::string Output() const;

    ChildProcess m_process;
    int m_port = 0;
    std::string m_outputFile;
};
