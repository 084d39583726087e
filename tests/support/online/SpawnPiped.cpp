/*
 * Starts a program with posix_spawn, with its standard output sent into a new pipe, and hands back
 * the pipe's read end to the caller.
 */
#include "tests/support/online/SpawnPiped.h"

#include <spawn.h>
#include <unistd.h>

extern char** environ;

int SpawnPiped(std::vector<std::string> arguments, const std::string& folder, pid_t* pid) {
    *pid = -1;
    // The arguments are taken by value so their strings can lend the writable char pointers that
    // posix_spawn expects.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child closes its copy of the read end.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const int spawned = posix_spawn(pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed whether or not the spawn worked, so the reader sees end of
    // file once the child exits.
    close(out[1]);
    if (spawned != 0) {
        *pid = -1;
        close(out[0]);
        return -1;
    }
    return out[0];
}
