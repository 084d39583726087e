/*
 * Holds an exclusive, non-blocking flock on a lock file for each name and user, for as long as the
 * descriptor stays open, so a second copy's Acquire fails.
 */
#include "platform/sys/RunningCopy.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sys {

namespace {

std::string LockFolder() {
    for (const char* variable : {"PV_RUNNING_COPY_DIR", "XDG_RUNTIME_DIR"}) {
        const char* folder = std::getenv(variable);
        if (folder && *folder)
            return folder;
    }
    return "/tmp";
}

}  // namespace

RunningCopy::RunningCopy(std::string name) : m_name(std::move(name)) {}

RunningCopy::~RunningCopy() { Release(); }

bool RunningCopy::Acquire() {
    // A second Acquire on the same object keeps the lock it already holds.
    if (m_fd >= 0)
        return true;
    // Example: name "game", user 1000 and neither folder variable set give /tmp/game-1000.lock.
    const std::string path = LockFolder() + "/" + m_name + "-" + std::to_string(getuid()) + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void RunningCopy::Release() {
    if (m_fd < 0)
        return;
    flock(m_fd, LOCK_UN);
    close(m_fd);
    m_fd = -1;
}

}  // namespace sys
