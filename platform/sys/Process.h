// Starting another program, waiting until it is ready to take messages, and asking whether it still
// runs; plus the started side's half of that readiness signal and its own command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sys {

class Process {
public:
    // Exit code reported while the process still runs.
    static constexpr int StillActive = 259;

    enum class WaitResult { Idle, Timeout, Failed };

    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    // A child that still runs is left running and reaped later.
    ~Process();

    // Starts `program` (a path) with `arguments` after the program path, in `workingFolder`, with
    // this process's environment. Any child started before by this object is let go.
    bool Start(const std::string& program, const std::vector<std::string>& arguments, const std::string& workingFolder);

    // Waits until the child has reported that it takes messages (NotifyInputIdle). Failed when the
    // child ended or closed the signal without reporting, or no child was started.
    WaitResult WaitForInputIdle(uint32_t timeoutMs);

    bool IsAlive();
    // The exit status as a signed byte (so -1 and -2 read back as returned), StillActive while running,
    // 128 + the signal number when a signal ended it. False when no child was started.
    bool GetExitCode(int* code);
    int Id() const { return m_pid; }

    // This process's own identifier.
    static int CurrentId();
    // Started side: tells the parent, once, that this process now takes messages.
    static void NotifyInputIdle();
    // This process's own arguments, the program path first.
    static std::vector<std::string> GetCommandLineArguments();
    // A regular file that this user may execute.
    static bool IsExecutable(const std::string& path);

private:
    void LetGo();
    bool Reap();

    int m_pid = -1;
    int m_idleFd = -1;
    bool m_idle = false;
    bool m_ended = false;
    int m_exitCode = 0;
};

}  // namespace sys
