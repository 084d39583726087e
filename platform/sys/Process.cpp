/*
 * Starts a child with posix_spawn and gives it the write end of a pipe on descriptor 3, named by
 * PV_IDLE_FD in its environment; the Process keeps the read end. The child calls NotifyInputIdle
 * to write one byte there, and WaitForInputIdle polls for that byte. Reap collects the exit status
 * without blocking. LetGo runs from Start and from the destructor, and moves a still running child
 * onto an orphan list that later calls reap.
 */
#include "platform/sys/Process.h"

#include "platform/sys/File.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace sys {

namespace {

// The started program finds its end of the readiness pipe on this descriptor, named by this variable.
constexpr int IdleFd = 3;
constexpr const char* IdleVariable = "PV_IDLE_FD";

// Children that were let go while still running; reaped whenever a Process is used again. Never
// destroyed, since Process objects of singletons are destroyed at exit.
std::vector<int>& Orphans() {
    static auto* pids = new std::vector<int>;
    return *pids;
}

void ReapOrphans() {
    auto& pids = Orphans();
    // waitpid returning 0 means the child still runs, so it is kept; a reaped pid or an error
    // removes the entry.
    for (auto it = pids.begin(); it != pids.end();)
        it = waitpid(*it, nullptr, WNOHANG) == 0 ? std::next(it) : pids.erase(it);
}

std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> entries;
    const std::string prefix = std::string(IdleVariable) + "=";
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0)
            entries.emplace_back(*entry);
    // Any inherited PV_IDLE_FD was left out above, so the child sees only this one.
    entries.push_back(prefix + std::to_string(IdleFd));
    return entries;
}

// The pointers point into the strings, which must outlive the spawn call.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

Process::~Process() { LetGo(); }

void Process::LetGo() {
    if (m_idleFd >= 0)
        close(m_idleFd);
    // A child that has not ended gets one non-blocking reap; if it still runs, it becomes an
    // orphan instead of a zombie.
    if (m_pid > 0 && !m_ended && !Reap())
        Orphans().push_back(m_pid);
    m_pid = -1;
    m_idleFd = -1;
    m_idle = false;
    m_ended = false;
    m_exitCode = 0;
    ReapOrphans();
}

bool Process::Start(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingFolder) {
    LetGo();
    int pipeFds[2];
    // O_CLOEXEC keeps both ends out of any other program this process starts.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    // Moved above the fixed descriptor so that the dup2 in the child always clears close-on-exec.
    const int writeFd = fcntl(pipeFds[1], F_DUPFD_CLOEXEC, IdleFd + 1);
    close(pipeFds[1]);
    if (writeFd < 0) {
        close(pipeFds[0]);
        return false;
    }
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = ChildEnvironment();
    auto argvPointers = Pointers(argv);
    auto envpPointers = Pointers(envp);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeFd, IdleFd);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(), envpPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // Only the child now holds the write end. If it ends without notifying, the read end sees end
    // of file and the wait reports Failed.
    close(writeFd);
    if (error != 0) {
        close(pipeFds[0]);
        return false;
    }
    m_pid = pid;
    m_idleFd = pipeFds[0];
    return true;
}

Process::WaitResult Process::WaitForInputIdle(uint32_t timeoutMs) {
    if (m_idle)
        return WaitResult::Idle;
    if (m_idleFd < 0)
        return WaitResult::Failed;
    pollfd entry{m_idleFd, POLLIN, 0};
    int ready;
    do
        ready = poll(&entry, 1, static_cast<int>(timeoutMs));
    while (ready < 0 && errno == EINTR);
    // After a timeout the descriptor stays open, so the caller may wait again; any other outcome
    // closes it and settles the result.
    if (ready == 0)
        return WaitResult::Timeout;
    char byte = 0;
    const bool signalled = ready > 0 && read(m_idleFd, &byte, 1) == 1;
    close(m_idleFd);
    m_idleFd = -1;
    m_idle = signalled;
    return signalled ? WaitResult::Idle : WaitResult::Failed;
}

bool Process::Reap() {
    int status = 0;
    pid_t result;
    do
        result = waitpid(m_pid, &status, WNOHANG);
    while (result < 0 && errno == EINTR);
    if (result == 0)
        return false;
    m_ended = true;
    // A waitpid error still marks the child ended, with exit code -1. Through int8_t, an exit
    // status of 255 reads as -1, and a kill by signal 9 gives 137.
    if (result < 0)
        m_exitCode = -1;
    else if (WIFEXITED(status))
        m_exitCode = static_cast<int8_t>(WEXITSTATUS(status));
    else
        m_exitCode = 128 + WTERMSIG(status);
    return true;
}

bool Process::IsAlive() { return m_pid > 0 && !m_ended && !Reap(); }

bool Process::GetExitCode(int* code) {
    if (m_pid <= 0)
        return false;
    *code = IsAlive() ? StillActive : m_exitCode;
    return true;
}

int Process::CurrentId() { return static_cast<int>(getpid()); }

void Process::NotifyInputIdle() {
    static bool notified = false;
    if (notified)
        return;
    notified = true;
    const char* value = std::getenv(IdleVariable);
    // Nothing is written unless the variable names descriptor 3 and that descriptor is open.
    if (value == nullptr || std::strtol(value, nullptr, 10) != IdleFd || fcntl(IdleFd, F_GETFD) < 0)
        return;
    // Removed so that programs this process starts with environ do not see it.
    unsetenv(IdleVariable);
    const char byte = 1;
    ssize_t written;
    do
        written = write(IdleFd, &byte, 1);
    while (written < 0 && errno == EINTR);
    close(IdleFd);
}

std::vector<std::string> Process::GetCommandLineArguments() {
    std::vector<uint8_t> bytes;
    sys::ReadFile("/proc/self/cmdline", bytes);
    const std::string all(bytes.begin(), bytes.end());
    std::vector<std::string> arguments;
    size_t start = 0;
    // Example: "game\0-x\0" splits into "game" and "-x". The final NUL adds no empty argument, and
    // an unreadable file gives an empty list.
    while (start < all.size()) {
        const size_t end = all.find('\0', start);
        const size_t stop = end == std::string::npos ? all.size() : end;
        arguments.push_back(all.substr(start, stop - start));
        start = stop + 1;
    }
    return arguments;
}

bool Process::IsExecutable(const std::string& path) {
    struct stat info {};
    // S_ISREG rules out folders, which can also pass access with X_OK.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace sys
