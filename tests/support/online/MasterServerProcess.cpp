#include "tests/support/online/MasterServerProcess.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

MasterServerProcess::MasterServerProcess(const std::vector<std::string>& flags) {
    std::vector<std::string> arguments{PV_BIN_DIR "/master-server", "--port", "0"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    if (std::find(flags.begin(), flags.end(), "--db") == flags.end()) {
        arguments.push_back("--db");
        arguments.push_back(":memory:");
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int spawned = posix_spawn(&Pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        Pid = -1;
        close(out[0]);
        return;
    }
    FILE* reader = fdopen(out[0], "r");
    if (!reader || std::fscanf(reader, "port %u", &Port) != 1)
        Port = 0;
    if (reader)
        std::fclose(reader);
}

MasterServerProcess::~MasterServerProcess() {
    Kill();
}

void MasterServerProcess::Kill() {
    if (Pid <= 0)
        return;
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
}
