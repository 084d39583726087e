/*
 * Reads and writes whole module image files through the sys file helpers, turning a failure into
 * an error text that holds the path and errno's message.
 */
#include "platform/resmod/ImageFile.h"

#include "platform/sys/File.h"

#include <cerrno>
#include <cstring>

namespace resmod {
namespace {

// The largest file size, 1 GiB, passed to sys::ReadFile as its limit.
constexpr size_t kLargestImage = size_t(1) << 30;

} // namespace

bool ReadImageFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    if (sys::ReadFile(path, bytes, kLargestImage)) return true;
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
}

bool WriteImageFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (sys::ReplaceFile(path, bytes)) return true;
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
}

} // namespace resmod
