/*
 * Reads a whole file in 64 KiB chunks. Writes a whole file through a temporary that is renamed
 * over the target only after every byte is written and the file closes cleanly; on any failure the
 * temporary is removed.
 */
#include "platform/gfx/FileBytes.h"

#include <cstdio>
#include <unistd.h>

namespace gfx {

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    uint8_t chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The process id keeps two processes that write the same path from sharing one temporary.
    std::string temporary = path + ".tmp" + std::to_string(::getpid());
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close is checked too, because buffered bytes can fail to reach the file there.
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

} // namespace gfx
