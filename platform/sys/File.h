// Whole files: the one way the programs read a file at once and replace one without ever leaving it
// half written. On failure errno tells why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace sys {

// False for a missing or unreadable file and for one of more than `limit` bytes (errno EFBIG); an
// empty file reads as no bytes.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes,
              size_t limit = std::numeric_limits<size_t>::max());

// Writes the bytes to a temporary file beside path, flushes it to the disk and renames it into place.
bool ReplaceFile(const std::string& path, const void* data, size_t size);

inline bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return ReplaceFile(path, bytes.data(), bytes.size());
}

}  // namespace sys
