// Private fonts loaded by the program from memory or from files; their families are then usable
// by name for as long as the process runs.
#pragma once

#include "platform/draw2d/FontFamily.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace draw2d {

class FontCollection {
public:
    // The bytes are copied: the caller may free its buffer at once.
    bool AddMemoryFont(const uint8_t* data, size_t size);
    bool AddFontFile(const std::string& path);

    const std::vector<FontFamily>& Families() const { return m_families; }

private:
    void AddFamily(const std::string& name);

    std::vector<FontFamily> m_families;
};

}  // namespace draw2d
