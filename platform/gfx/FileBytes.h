// Whole-file reading for the loaders of textures, meshes and effects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// False for a missing or unreadable file; an empty file reads as no bytes.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

// Writes a temporary file beside path and renames it into place: path is never left half written.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace gfx
