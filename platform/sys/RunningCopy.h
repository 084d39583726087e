// One running copy of a program: a lock that the kernel releases however the holder ends, so a
// crashed copy never blocks the next start. PV_RUNNING_COPY_DIR, when set, scopes the lock (and the
// message windows through which copies find each other) to that
// folder (tests run several programs side by side); otherwise it is per user.
#pragma once

#include <string>

namespace sys {

class RunningCopy {
public:
    explicit RunningCopy(std::string name);
    ~RunningCopy();
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // True when no other running copy holds the lock; it is then held until Release or exit.
    // Programs this process starts do not inherit it.
    bool Acquire();
    void Release();

private:
    std::string m_name;
    int m_fd = -1;
};

}  // namespace sys
