// Starts a helper program of the tests with its standard output on a pipe.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// arguments[0] is the program's path; folder, when not empty, its working folder. Returns the pipe's
// read end and sets pid, or returns -1 (pid -1) when the program could not be started.
int SpawnPiped(std::vector<std::string> arguments, const std::string& folder, pid_t* pid);
