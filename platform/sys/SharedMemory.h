// Named shared memory between processes of one user: the creator owns the block and removes its name
// when it closes it; others open it read-only by name.
#pragma once

#include <cstddef>
#include <string>

namespace sys {

class SharedMemory {
public:
    SharedMemory() = default;
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    ~SharedMemory();

    // A new zero-filled writable block of `size` bytes under `name`; a stale block of the same name
    // left by a crashed owner is replaced. False on an invalid name or when the block cannot be made.
    bool Create(const std::string& name, size_t size);

    // Maps the whole block of `name` read-only. False when no such block of this user exists.
    bool OpenReadOnly(const std::string& name);

    // Unmaps, and removes the name when this object created the block.
    void Close();

    bool IsOpen() const { return m_data != nullptr; }
    size_t Size() const { return m_size; }
    const void* Data() const { return m_data; }
    // Null unless this object created the block.
    void* WritableData() const { return m_owner ? m_data : nullptr; }

private:
    void* m_data = nullptr;
    size_t m_size = 0;
    bool m_owner = false;
    std::string m_systemName;
};

}  // namespace sys
