// A module image is small enough to be read whole: the pack holds a few megabytes at most.
#include "platform/resmod/ResourceModule.h"

#include "platform/resmod/ImageFile.h"
#include "platform/resmod/ImageFormat.h"

namespace resmod {

std::unique_ptr<ResourceModule> ResourceModule::Load(const std::string& path, std::string* error) {
    std::vector<uint8_t> image;
    std::string message;
    // The file's bytes go to FromBytes unchanged; a read failure copies ReadImageFile's message
    // only when the caller passed somewhere to put it.
    if (!ReadImageFile(path, image, message)) {
        if (error)
            *error = message;
        return nullptr;
    }
    return FromBytes(image, error);
}

std::unique_ptr<ResourceModule> ResourceModule::FromBytes(const std::vector<uint8_t>& image, std::string* error) {
    ResourceTable table;
    std::string message;
    if (!ParseImage(image, table, message)) {
        if (error)
            *error = message;
        return nullptr;
    }
    return std::unique_ptr<ResourceModule>(new ResourceModule(std::move(table)));
}

const std::vector<uint8_t>* ResourceModule::Find(uint32_t type, uint32_t id) const {
    // Keys order by type, then id, then language, so all languages of one type and id sit next to
    // each other in the map.
    auto preferred = m_entries.find(ResourceKey{type, id, kLangEnUs});
    if (preferred != m_entries.end())
        return &preferred->second;
    // Language 0 is the smallest key of this type and id, so lower_bound finds its lowest
    // language, or the next key past them; hence the type and id check. With languages 1031 and
    // 1036 and no 1033, 1031 is returned.
    auto first = m_entries.lower_bound(ResourceKey{type, id, 0});
    if (first == m_entries.end() || first->first.type != type || first->first.id != id)
        return nullptr;
    return &first->second;
}

}  // namespace resmod
