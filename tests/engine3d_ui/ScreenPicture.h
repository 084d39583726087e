// Back-buffer pixels (D3DCOLOR, top row first) written as a PNG into the build folder, next to the
// test binary, for a person to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Returns the path written, or an empty text when writing failed.
std::string WriteScreenPicture(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height);
