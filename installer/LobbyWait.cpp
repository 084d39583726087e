#include "installer/LobbyWait.h"

#include "platform/sys/Clock.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <string>

namespace {

constexpr uint32_t kPollMs = 20;

// A process that has ended but was not yet collected by its parent counts as ended.
bool IsRunning(int processId) {
    if (kill(processId, 0) != 0 && errno == ESRCH)
        return false;
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

}  // namespace

namespace LobbyWait {

bool WaitForEnd(int processId, uint32_t timeoutMs) {
    if (processId <= 0)
        return true;
    const uint32_t start = sys::TimeGetTime();
    while (IsRunning(processId)) {
        if (sys::TimeGetTime() - start >= timeoutMs)
            return false;
        sys::SleepMs(kPollMs);
    }
    return true;
}

}  // namespace LobbyWait
