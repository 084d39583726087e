/*
 * Starts test programs with posix_spawn, each leading a process group of its own, and tracks them
 * until they are reaped. Start builds argv and the environment, routes output to a file or a pipe,
 * and records the pid as both process and group id. Wait, IsRunning, Signal and Kill then work
 * from that pid, while Kill and a timed-out Wait signal the whole group. The destructor calls
 * Kill, so a program the test did not stop is killed and reaped when the object goes.
 */
#include "tests/support/process/ChildProcess.h"

#include "platform/sys/Clock.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The signed difference keeps the test right across a clock wrap: with until = 5 and the clock at
// 0xFFFFFFF0, the difference is -21, so time is left.
bool TimeLeft(uint32_t until) { return static_cast<int32_t>(sys::TimeGetTime() - until) < 0; }

uint32_t After(int seconds) { return sys::TimeGetTime() + static_cast<uint32_t>(seconds) * 1000; }

}  // namespace

ChildProcess::~ChildProcess() {
    Kill();
    if (m_pipe >= 0)
        close(m_pipe);
}

bool ChildProcess::Start(const std::vector<std::string>& arguments, const Options& options) {
    m_outputFile = options.outputFile;
    std::vector<std::string> argv = arguments;
    // The option entries come first in the list, ahead of every inherited variable.
    std::vector<std::string> env = options.environment;
    for (char** variable = environ; *variable; ++variable)
        env.emplace_back(*variable);
    std::vector<char*> argPointers, envPointers;
    for (std::string& argument : argv)
        argPointers.push_back(argument.data());
    for (std::string& variable : env)
        envPointers.push_back(variable.data());
    argPointers.push_back(nullptr);
    envPointers.push_back(nullptr);

    int output = -1;
    if (!options.outputFile.empty()) {
        // O_CLOEXEC keeps the file out of other spawned programs; this child gets it only through
        // the dup2 actions below.
        output = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (output < 0)
            return false;
    }
    int pipeEnds[2] = {-1, -1};
    if (options.pipeOutput && pipe2(pipeEnds, O_CLOEXEC) != 0) {
        if (output >= 0)
            close(output);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    // With pipeOutput, standard output goes to the pipe even when a file is given, so the file
    // then receives only standard error.
    if (output >= 0 && options.standardOutput && !options.pipeOutput)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    if (output >= 0 && options.standardError)
        posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    if (options.pipeOutput)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 makes the child lead a new group whose id is its own pid, which is why m_group is
    // set to pid below.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argPointers[0], &actions, &attributes, argPointers.data(), envPointers.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its copies of the file and the pipe's write end, so the reader sees end of
    // file once the child and its descendants close theirs.
    if (output >= 0)
        close(output);
    if (options.pipeOutput) {
        close(pipeEnds[1]);
        if (error != 0)
            close(pipeEnds[0]);
        else
            m_pipe = pipeEnds[0];
    }
    if (error != 0)
        return false;
    m_pid = pid;
    m_group = pid;
    m_signalled = false;
    return true;
}

bool ChildProcess::IsRunning() const {
    if (m_pid <= 0)
        return false;
    siginfo_t info{};
    // WNOWAIT peeks without reaping, so Wait can still collect the status; si_pid stays 0 while
    // the child has not exited, and a failing waitid counts as not running.
    return waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

int ChildProcess::Wait(int seconds) {
    if (m_pid <= 0)
        return -1000;
    const uint32_t until = After(seconds);
    int status = 0;
    // Polls every 20 ms. On timeout the whole group is killed and the child reaped with a blocking
    // wait, so no zombie is left.
    while (waitpid(m_pid, &status, WNOHANG) != m_pid) {
        if (!TimeLeft(until)) {
            kill(-m_group, SIGKILL);
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            return -1000;
        }
        sys::SleepMs(20);
    }
    m_pid = -1;
    m_signalled = WIFSIGNALED(status);
    // SIGTERM (15), for example, gives 143.
    if (m_signalled)
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

void ChildProcess::Signal(int signal) const {
    if (m_pid > 0)
        kill(m_pid, signal);
}

// Whatever the program started and left behind (a lobby restarted by the installer, a module) goes too.
void ChildProcess::Kill() {
    // After a Wait, m_pid is -1 but m_group is kept, so members left in the group are still
    // killed; only m_pid is reaped, and a second call does nothing.
    if (m_group > 0)
        kill(-m_group, SIGKILL);
    if (m_pid > 0)
        waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    m_group = -1;
}

std::string ChildProcess::Output() const {
    // The whole file is reread on each call; with no output file the stream does not open and the
    // result is empty.
    std::ifstream in(m_outputFile);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ChildProcess::WaitForOutput(const std::string& text, int seconds) const {
    const uint32_t until = After(seconds);
    for (;;) {
        if (Output().find(text) != std::string::npos)
            return true;
        // Checked after the search, so text written just before the program exited is still found.
        if (!TimeLeft(until) || !IsRunning())
            return false;
        sys::SleepMs(20);
    }
}
