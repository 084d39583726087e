/*
 * Reads whole files with a size cap and replaces them through a temporary file, fsync and rename.
 * WriteAll loops until every byte is written and then flushed.
 */
#include "platform/sys/File.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        // A write interrupted by a signal is retried; a write of zero bytes counts as failure,
        // since the loop could otherwise spin forever.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

}  // namespace

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    // Reserved up front: growing a large file's buffer chunk by chunk copies it over and over.
    struct stat info {};
    if (::fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<uint64_t>(info.st_size) <= limit)
        bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t chunk[65536];
    size_t n = 0;
    // Reading stops once the buffer passes limit, so at most one chunk beyond it is read before
    // the size check below.
    while (bytes.size() <= limit && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (!failed && bytes.size() > limit) {
        bytes.clear();
        errno = EFBIG;
        return false;
    }
    return !failed;
}

bool ReplaceFile(const std::string& path, const void* data, size_t size) {
    // The process id in the name keeps two processes from sharing a temporary file, and placing it
    // beside path keeps the rename on one file system.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, static_cast<const uint8_t*>(data), size);
    const bool closed = ::close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    // errno is saved because remove may change it.
    const int cause = errno;
    std::remove(temporary.c_str());
    errno = cause;
    return false;
}

}  // namespace sys
