/*
 * Runs the online-test-peer helper as a child process with its standard output piped and
 * non-blocking, and turns that output into whole lines. Read drains whatever is waiting into a
 * pending buffer and moves each finished line into lines. WaitForLine calls Read every 20 ms until
 * some line holds the text or the deadline passes.
 */
#include "tests/support/online/PeerProcess.h"

#include "platform/sys/Clock.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

PeerProcess::PeerProcess(const std::string& folder, const std::string& master, const std::string& name) {
    ChildProcess::Options options;
    options.folder = folder;
    options.pipeOutput = true;
    // The pipe is made non-blocking only after a successful start, so a later Read returns as soon
    // as nothing is waiting instead of stalling the test.
    if (m_process.Start({PV_BIN_DIR "/online-test-peer", "--master", master, "--name", name}, options))
        fcntl(m_process.OutputPipe(), F_SETFL, O_NONBLOCK);
}

// It leaves the master server as a person's client would.
PeerProcess::~PeerProcess() {
    m_process.Signal(SIGTERM);
    m_process.Wait(10);
}

void PeerProcess::Read() {
    char buffer[4096];
    ssize_t size = 0;
    // Stops on 0, when the peer has closed its output, or on -1, when nothing is waiting on the
    // non-blocking pipe.
    while ((size = read(m_process.OutputPipe(), buffer, sizeof buffer)) > 0)
        m_pending.append(buffer, static_cast<size_t>(size));
    // A trailing fragment without a newline stays in m_pending until a later Read completes it.
    for (size_t end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n')) {
        lines.push_back(m_pending.substr(0, end));
        m_pending.erase(0, end + 1);
    }
}

std::string PeerProcess::WaitForLine(const std::string& text, int seconds) {
    const uint32_t until = sys::TimeGetTime() + static_cast<uint32_t>(seconds) * 1000;
    for (;;) {
        Read();
        // Every line gathered so far is searched, including ones from earlier calls, so a line
        // that matched once matches again.
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return line;
        // The signed difference keeps the deadline test right when the millisecond clock wraps
        // around.
        if (static_cast<int32_t>(sys::TimeGetTime() - until) >= 0)
            return "";
        sys::SleepMs(20);
    }
}
