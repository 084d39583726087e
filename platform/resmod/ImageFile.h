// Whole-file reading and crash-safe writing of module images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resmod {

bool ReadImageFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Writes to a temporary file beside path and renames it into place, so path is never left half written.
bool WriteImageFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace resmod
