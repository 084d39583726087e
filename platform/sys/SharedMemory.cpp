/*
 * Creates a user-scoped POSIX shared memory block or maps an existing one read-only, and Close
 * undoes either. Create, OpenReadOnly and the destructor each start by calling Close, so one
 * object holds at most one block. Only a successful Create stores the system name, which Close
 * then uses to remove the block.
 */
#include "platform/sys/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

constexpr size_t MaxNameLength = 200;

// Rejecting '/' keeps the name a single component after SystemName adds its prefix; with user
// 1000, "frames" becomes "/pv-1000-frames".
bool IsValidName(const std::string& name) {
    if (name.empty() || name.size() > MaxNameLength)
        return false;
    for (char c : name)
        if (c == '/' || c == '\0')
            return false;
    return true;
}

// Names are scoped by user, so another user's block can neither be opened nor squat on our name.
std::string SystemName(const std::string& name) { return "/pv-" + std::to_string(getuid()) + "-" + name; }

}  // namespace

SharedMemory::~SharedMemory() { Close(); }

bool SharedMemory::Create(const std::string& name, size_t size) {
    Close();
    if (!IsValidName(name) || size == 0)
        return false;
    const std::string systemName = SystemName(name);
    // Removes a block left by an owner that crashed, so the exclusive open below can succeed.
    shm_unlink(systemName.c_str());
    const int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    void* data = MAP_FAILED;
    // Growing the new, empty block with ftruncate gives the zero-filled bytes that Create
    // promises.
    if (ftruncate(fd, static_cast<off_t>(size)) == 0)
        data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The mapping stays valid after its descriptor is closed, so no descriptor is kept.
    close(fd);
    if (data == MAP_FAILED) {
        shm_unlink(systemName.c_str());
        return false;
    }
    m_data = data;
    m_size = size;
    m_owner = true;
    m_systemName = systemName;
    return true;
}

bool SharedMemory::OpenReadOnly(const std::string& name) {
    Close();
    if (!IsValidName(name))
        return false;
    const int fd = shm_open(SystemName(name).c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat info {};
    void* data = MAP_FAILED;
    // A block of another owner, or one of size zero, is not mapped.
    if (fstat(fd, &info) == 0 && info.st_uid == getuid() && info.st_size > 0)
        data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (data == MAP_FAILED)
        return false;
    m_data = data;
    m_size = static_cast<size_t>(info.st_size);
    return true;
}

void SharedMemory::Close() {
    if (m_data != nullptr)
        munmap(m_data, m_size);
    // Removing the name leaves readers' existing mappings in place; only later opens by name fail.
    if (m_owner)
        shm_unlink(m_systemName.c_str());
    m_data = nullptr;
    m_size = 0;
    m_owner = false;
    m_systemName.clear();
}

}  // namespace sys
