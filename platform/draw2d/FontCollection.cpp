/*
 * Registers fonts with the process-wide FontRegistry and records each new family name once; an
 * empty name from the registry means no font was added.
 */
#include "platform/draw2d/FontCollection.h"

#include "platform/draw2d/FontRegistry.h"

namespace draw2d {

bool FontCollection::AddMemoryFont(const uint8_t* data, size_t size) {
    std::string family = FontRegistry::Instance().AddFontMemory(data, size);
    AddFamily(family);
    return !family.empty();
}

bool FontCollection::AddFontFile(const std::string& path) {
    std::string family = FontRegistry::Instance().AddFontFile(path);
    AddFamily(family);
    return !family.empty();
}

void FontCollection::AddFamily(const std::string& name) {
    if (name.empty())
        return;
    // A family added twice, even from different files, keeps a single entry.
    for (const FontFamily& family : m_families)
        if (family.Name() == name)
            return;
    m_families.emplace_back(name);
}

}  // namespace draw2d
