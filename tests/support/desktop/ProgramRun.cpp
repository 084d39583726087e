/*
 * Starts a program with fork and execve, sends its standard output and error into one file, and
 * tracks it by process id. The child leads a new process group, which Wait, on a time-out, and the
 * destructor kill as a whole. Wait collects the exit status once and then sets m_pid to -1, after
 * which IsRunning and Signal do nothing. WaitForOutput and Output reread the whole output file on
 * each call.
 */
#include "tests/support/desktop/ProgramRun.h"

#include "platform/sys/Clock.h"

#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The signed difference survives the millisecond clock wrapping: with until 0x10 and now
// 0xFFFFFFF0 it is -32, so time is left.
bool TimeLeft(uint32_t until) { return static_cast<int32_t>(sys::TimeGetTime() - until) < 0; }

}  // namespace

ProgramRun::ProgramRun(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                       const std::string& folder, const std::string& outputFile)
    : m_outputFile(outputFile) {
    std::vector<std::string> argv = arguments;
    std::vector<std::string> env = environment;
    // The test's additions come before the inherited entries.
    for (char** variable = environ; *variable; ++variable)
        env.emplace_back(*variable);
    std::vector<char*> argPointers, envPointers;
    for (std::string& argument : argv)
        argPointers.push_back(argument.data());
    for (std::string& variable : env)
        envPointers.push_back(variable.data());
    argPointers.push_back(nullptr);
    envPointers.push_back(nullptr);
    // O_CLOEXEC keeps this descriptor out of the program, but the dup2 copies onto 1 and 2 are new
    // descriptors without the flag and survive execve. If opening fails, m_pid stays -1 and the
    // run counts as never started.
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        // Both sides call setpgid, so the group exists before either can go on, whichever runs
        // first after fork.
        setpgid(0, 0);
        if ((!folder.empty() && chdir(folder.c_str()) != 0) || dup2(output, 1) < 0 || dup2(output, 2) < 0)
            _exit(127);
        // execve does no PATH search, so arguments[0] must be a path.
        execve(argPointers[0], argPointers.data(), envPointers.data());
        _exit(127);
    }
    if (m_pid > 0) {
        setpgid(m_pid, m_pid);
        m_group = m_pid;
    }
    close(output);
}

// Whatever the program started and left behind (a lobby restarted by the installer, a module) goes too.
ProgramRun::~ProgramRun() {
    // With zero seconds Wait reaps a program that has already ended and kills the group of one
    // that has not.
    if (m_pid > 0)
        Wait(0);
    // The group is killed even after a normal exit; m_group outlives the reset of m_pid.
    if (m_group > 0)
        kill(-m_group, SIGKILL);
}

int ProgramRun::Wait(int seconds) {
    if (m_pid <= 0)
        return -1000;
    const uint32_t until = sys::TimeGetTime() + static_cast<uint32_t>(seconds) * 1000;
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) != m_pid) {
        if (!TimeLeft(until)) {
            kill(-m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            return -1000;
        }
        sys::SleepMs(20);
    }
    m_pid = -1;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

void ProgramRun::Signal(int signal) const {
    if (m_pid > 0)
        kill(m_pid, signal);
}

bool ProgramRun::WaitForOutput(const std::string& text, int seconds) const {
    const uint32_t until = sys::TimeGetTime() + static_cast<uint32_t>(seconds) * 1000;
    for (;;) {
        // Output is checked before the running state, so text from a program that has already
        // ended still counts.
        if (Output().find(text) != std::string::npos)
            return true;
        if (!TimeLeft(until) || !IsRunning())
            return false;
        sys::SleepMs(50);
    }
}

bool ProgramRun::IsRunning() const {
    if (m_pid <= 0)
        return false;
    // Zeroed first: with WNOHANG and no ended child, waitid returns 0 and leaves si_pid at the
    // zero set here; WNOWAIT leaves the status for Wait to collect.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

std::string ProgramRun::Output() const {
    std::ifstream in(m_outputFile);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PicturePath(const std::string& name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}
