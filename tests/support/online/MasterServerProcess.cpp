/*
 * Starts the master-server binary with a pipe on its output and learns its port from the first
 * line it prints.
 */
#include "tests/support/online/MasterServerProcess.h"

#include <algorithm>
#include <cstdio>

MasterServerProcess::MasterServerProcess(const std::vector<std::string>& flags) {
    // Port 0 leaves the choice to the system.
    std::vector<std::string> arguments{PV_BIN_DIR "/master-server", "--port", "0"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    // Without a --db flag the database is in memory.
    if (std::find(flags.begin(), flags.end(), "--db") == flags.end()) {
        arguments.push_back("--db");
        arguments.push_back(":memory:");
    }
    ChildProcess::Options options;
    options.pipeOutput = true;
    if (!m_process.Start(arguments, options))
        return;
    FILE* reader = fdopen(m_process.TakeOutputPipe(), "r");
    // Any failure leaves Port at 0, which IsRunning reports as not running.
    if (!reader || std::fscanf(reader, "port %u", &Port) != 1)
        Port = 0;
    // Closing the stream also closes the pipe's descriptor.
    if (reader)
        std::fclose(reader);
}

MasterServerProcess::~MasterServerProcess() { Kill(); }

void MasterServerProcess::Kill() { m_process.Kill(); }
