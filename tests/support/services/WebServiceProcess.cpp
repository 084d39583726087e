#include "tests/support/services/WebServiceProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr auto kWaitLimit = std::chrono::seconds(10);

}  // namespace

WebServiceProcess::~WebServiceProcess() { Stop(); }

bool WebServiceProcess::Start(const std::vector<std::string>& flags) {
    char pattern[] = "/tmp/pv-web-service-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0)
        return false;
    m_outputFile = pattern;
    std::vector<std::string> arguments{PV_BIN_DIR "/web-service", "--port", "0"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
    if (error != 0)
        return false;
    m_pid = pid;
    if (!WaitForOutput("listening "))
        return false;
    std::istringstream output(Output());
    std::string word;
    std::string scheme;
    output >> word >> scheme >> m_port;
    return m_port > 0;
}

void WebServiceProcess::Stop() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    if (!m_outputFile.empty()) {
        unlink(m_outputFile.c_str());
        m_outputFile.clear();
    }
}

std::string WebServiceProcess::Output() const {
    std::ifstream file(m_outputFile);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WebServiceProcess::WaitForOutput(const std::string& text) const {
    const auto end = std::chrono::steady_clock::now() + kWaitLimit;
    while (Output().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int WebServiceProcess::CountOutput(const std::string& text) const {
    const std::string output = Output();
    int count = 0;
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++count;
    return count;
}
