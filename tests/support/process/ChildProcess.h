// A program a test starts: its arguments, settings added to the test's environment, a working folder and
// where its output goes. It leads a process group of its own, so that a run the test gives up on (or
// leaves behind) takes everything it started with it.
#pragma once

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class ChildProcess {
public:
    struct Options {
        // "NAME=value" entries that take precedence over the test's own.
        std::vector<std::string> environment;
        // The working folder; empty keeps the test's.
        std::string folder;
        // A file that receives the streams chosen below; empty keeps the test's.
        std::string outputFile;
        bool standardOutput = true;
        bool standardError = true;
        // Standard output on a pipe instead (read through OutputPipe).
        bool pipeOutput = false;
    };

    ChildProcess() = default;
    // Starts it at once; Pid() stays -1 when it could not be started.
    ChildProcess(const std::vector<std::string>& arguments, const Options& options) { Start(arguments, options); }
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // arguments[0] is the program's path. False when it could not be started.
    bool Start(const std::vector<std::string>& arguments, const Options& options);
    pid_t Pid() const { return m_pid; }
    // The read end of the output pipe, or -1.
    int OutputPipe() const { return m_pipe; }
    // Hands the read end over to the caller, who closes it.
    int TakeOutputPipe() { return std::exchange(m_pipe, -1); }
    bool IsRunning() const;

    // The exit code (128 + the signal when one ended it), or -1000 when it had not ended in time; the
    // process group is then killed.
    int Wait(int seconds);
    bool EndedBySignal() const { return m_signalled; }
    // Sends a signal to the program alone (not its group), as a person's Ctrl-C reaches a script.
    void Signal(int signal) const;
    // Kills the program and everything it started, and reaps it.
    void Kill();

    // What it has written to the output file so far.
    std::string Output() const;
    // Waits until the output file holds the text; false when the time runs out or the program ended without it.
    bool WaitForOutput(const std::string& text, int seconds) const;

private:
    pid_t m_pid = -1;
    pid_t m_group = -1;
    int m_pipe = -1;
    bool m_signalled = false;
    std::string m_outputFile;
};
