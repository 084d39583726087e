// A real program started by an end-to-end test: environment additions, a working folder, both output
// streams in one file, and its end awaited with a time-out. It leads a process group of its own, so
// that a run the test gives up on takes everything it started with it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class ProgramRun {
public:
    // arguments[0] is the program's path; environment holds "NAME=value" entries added to the test's.
    ProgramRun(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::string& folder, const std::string& outputFile);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The exit code (128 + the signal when one ended it), or -1000 when it had not ended in time; the
    // process group is then killed.
    int Wait(int seconds);
    // Sends a signal to the program alone (not its group), as a person's Ctrl-C reaches a script.
    void Signal(int signal) const;
    // Waits until the output holds the text; false when the time runs out or the program ended without it.
    bool WaitForOutput(const std::string& text, int seconds) const;
    std::string Output() const;
    // Not yet ended.
    bool IsRunning() const;

private:
    pid_t m_pid = -1;
    pid_t m_group = -1;
    std::string m_outputFile;
};

// Where a test's pictures go: beside the test program, in the build folder.
std::string PicturePath(const std::string& name);
