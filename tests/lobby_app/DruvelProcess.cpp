#include "DruvelProcess.h"

#include "platform/sys/Clock.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string DruvelProcess::MakeWorkFolder(const std::string& tag, bool bare) {
    const fs::path folder = fs::temp_directory_path() / ("druvel-" + tag + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (!bare) {
        fs::create_directory_symlink(PV_DIST_DIR "/Images", folder / "Images");
        fs::create_directory_symlink(PV_DIST_DIR "/Fonts", folder / "Fonts");
        fs::copy_file(PV_DIST_DIR "/GameHelp.txt", folder / "GameHelp.txt");
    }
    return folder.string();
}

namespace {

int g_runs = 0;

}  // namespace

std::string DruvelProcess::NextScriptPath(const std::string& folder) {
    return folder + "/script-" + std::to_string(g_runs + 1) + ".txt";
}

DruvelProcess::DruvelProcess(const std::string& folder, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& script)
    : m_folder(folder) {
    const std::string scriptFile = NextScriptPath(folder);
    m_scriptFile = scriptFile;
    const int runs = ++g_runs;
    std::ofstream out(scriptFile);
    for (const std::string& line : script)
        out << line << "\n";
    out.close();
    m_errorFile = folder + "/stderr-" + std::to_string(runs) + ".txt";

    std::vector<std::string> argv = {PV_DIST_DIR "/Druvel.exe"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = {"PV_LOBBY_SCRIPT=" + scriptFile, "PV_RUNNING_COPY_DIR=" + folder};
    for (char** variable = environ; *variable; ++variable)
        env.emplace_back(*variable);
    std::vector<char*> argPointers, envPointers;
    for (std::string& arg : argv)
        argPointers.push_back(arg.data());
    for (std::string& variable : env)
        envPointers.push_back(variable.data());
    argPointers.push_back(nullptr);
    envPointers.push_back(nullptr);
    const int errors = open(m_errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    m_pid = fork();
    if (m_pid == 0) {
        if (chdir(folder.c_str()) != 0 || errors < 0 || dup2(errors, 2) < 0)
            _exit(127);
        execve(argPointers[0], argPointers.data(), envPointers.data());
        _exit(127);
    }
    if (errors >= 0)
        close(errors);
}

DruvelProcess::~DruvelProcess() {
    if (m_pid > 0)
        Wait(0);
}

int DruvelProcess::Wait(int seconds) {
    if (m_pid <= 0)
        return -1000;
    const uint32_t until = sys::TimeGetTime() + static_cast<uint32_t>(seconds) * 1000;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid)
            break;
        if (static_cast<int32_t>(sys::TimeGetTime() - until) >= 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            return -1000;
        }
        sys::SleepMs(20);
    }
    m_pid = -1;
    return WIFEXITED(status) ? static_cast<int8_t>(WEXITSTATUS(status)) : -1000;
}

std::string DruvelProcess::Errors() const {
    std::ifstream in(m_errorFile);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string DruvelProcess::WaitForLine(const std::string& text, int seconds) const {
    const uint32_t until = sys::TimeGetTime() + static_cast<uint32_t>(seconds) * 1000;
    for (;;) {
        std::ifstream in(m_errorFile);
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos)
                return line;
        if (static_cast<int32_t>(sys::TimeGetTime() - until) >= 0)
            return "";
        sys::SleepMs(20);
    }
}

std::string PicturePath(const std::string& name) {
    return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

std::vector<std::string> Reports(const std::string& errors, const std::string& tag) {
    std::vector<std::string> values;
    size_t at = 0;
    while ((at = errors.find(tag + " ", at)) != std::string::npos) {
        const size_t end = errors.find('\n', at);
        if (at == 0 || errors[at - 1] == '\n')
            values.push_back(errors.substr(at + tag.size() + 1, end - at - tag.size() - 1));
        at = end;
    }
    return values;
}
