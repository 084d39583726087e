// .x mesh files: the Mesh object with its normals, texture coordinates and vertex colours, in text
// form ("txt") and in the compressed text form ("tzip", deflated blocks of at most 32 KB).
#pragma once

#include "platform/gfx/MeshData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// Reads the first mesh of a text or compressed .x image; false with a message when it is malformed.
bool ReadXFile(const std::vector<uint8_t>& bytes, MeshData& mesh, std::string& error);

std::vector<uint8_t> WriteXFile(const MeshData& mesh, bool compressed);

}  // namespace gfx
