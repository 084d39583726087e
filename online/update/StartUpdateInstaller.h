// Starts the update installer "Zevevavudu.bin" of the installation folder (the working folder) with
// "-pid:<id> -src:<update folder>", so that it installs the update once the given process has ended.
#pragma once

#include <string>

// False when the program cannot be started or the command line would pass 1023 characters.
bool StartUpdateInstaller(int processId, const std::string& updateFolder);
