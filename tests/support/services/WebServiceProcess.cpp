/*
 * Runs the web-service binary as a child process whose output goes to a temporary file, reads its
 * port from the "listening" line, and on Stop terminates it and deletes the file.
 */
#include "tests/support/services/WebServiceProcess.h"

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

constexpr int kWaitSeconds = 60;

}  // namespace

WebServiceProcess::~WebServiceProcess() { Stop(); }

bool WebServiceProcess::Start(const std::vector<std::string>& flags) {
    char pattern[] = "/tmp/pv-web-service-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0)
        return false;
    // Only the unique name is kept; the child process is given the file by path.
    close(fd);
    m_outputFile = pattern;
    std::vector<std::string> arguments{PV_BIN_DIR "/web-service", "--port", "0"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    ChildProcess::Options options;
    options.outputFile = m_outputFile;
    options.standardError = false;
    if (!m_process.Start(arguments, options))
        return false;
    if (!WaitForOutput("listening "))
        return false;
    std::istringstream output(Output());
    std::string word;
    std::string scheme;
    // The line is read as three words, "listening <scheme> <port>": "listening http 43121" sets
    // m_port to 43121; a missing or unreadable number leaves 0 and Start fails.
    output >> word >> scheme >> m_port;
    return m_port > 0;
}

void WebServiceProcess::Stop() {
    m_process.Signal(SIGTERM);
    m_process.Wait(kWaitSeconds);
    // Clearing the name means a second Stop, such as the one from the destructor, does not unlink
    // again.
    if (!m_outputFile.empty()) {
        unlink(m_outputFile.c_str());
        m_outputFile.clear();
    }
}

std::string WebServiceProcess::Output() const { return m_process.Output(); }

bool WebServiceProcess::WaitForOutput(const std::string& text) const {
    return m_process.WaitForOutput(text, kWaitSeconds);
}

int WebServiceProcess::CountOutput(const std::string& text) const {
    const std::string output = Output();
    int count = 0;
    // Searching again from one past each hit counts overlapping matches: "aa" in "aaa" counts 2.
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++count;
    return count;
}
