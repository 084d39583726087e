#include "tests/support/online/MasterServerProcess.h"

#include "tests/support/online/SpawnPiped.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

MasterServerProcess::MasterServerProcess(const std::vector<std::string>& flags) {
    std::vector<std::string> arguments{PV_BIN_DIR "/master-server", "--port", "0"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    if (std::find(flags.begin(), flags.end(), "--db") == flags.end()) {
        arguments.push_back("--db");
        arguments.push_back(":memory:");
    }
    const int out = SpawnPiped(arguments, {}, &Pid);
    if (out < 0)
        return;
    FILE* reader = fdopen(out, "r");
    if (!reader || std::fscanf(reader, "port %u", &Port) != 1)
        Port = 0;
    if (reader)
        std::fclose(reader);
}

MasterServerProcess::~MasterServerProcess() { Kill(); }

void MasterServerProcess::Kill() {
    if (Pid <= 0)
        return;
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
}
