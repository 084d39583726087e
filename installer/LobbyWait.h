// Waiting for another, unrelated process (the lobby client that started the installer) to end.
#pragma once

#include <cstdint>

namespace LobbyWait {

// True when the process has ended within the time (or never existed); a process id of 0 or less
// names no process.
bool WaitForEnd(int processId, uint32_t timeoutMs);

}  // namespace LobbyWait
