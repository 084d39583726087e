/*
 * Begin loads and parses the existing image through ResourceModule::Load and copies its table
 * unless told to drop it. Update edits that copy in memory, and End rebuilds the whole image with
 * BuildImage and writes it to the same path, so the file changes only in End.
 */
#include "platform/resmod/ResourceUpdate.h"

#include "platform/resmod/ImageFile.h"
#include "platform/resmod/ImageFormat.h"

namespace resmod {

std::unique_ptr<ResourceUpdate> ResourceUpdate::Begin(const std::string& path, bool deleteExisting,
                                                      std::string* error) {
    // The file must parse even when deleteExisting is set, so Begin fails on a path that holds no
    // valid module image.
    std::unique_ptr<ResourceModule> existing = ResourceModule::Load(path, error);
    if (!existing)
        return nullptr;
    ResourceTable entries;
    if (!deleteExisting)
        entries = existing->Entries();
    return std::unique_ptr<ResourceUpdate>(new ResourceUpdate(path, std::move(entries)));
}

bool ResourceUpdate::Update(uint32_t type, uint32_t id, uint16_t language, const void* data, size_t size) {
    // Empty or missing data is refused, so every stored resource holds at least one byte.
    if (!data || size == 0 || size > UINT32_MAX / 2)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_entries[ResourceKey{type, id, language}].assign(bytes, bytes + size);
    return true;
}

bool ResourceUpdate::End(bool discard, std::string* error) {
    // Discarding leaves the file as it was, since Update only changed the in-memory table.
    if (discard)
        return true;
    std::string message;
    if (WriteImageFile(m_path, BuildImage(m_entries), message))
        return true;
    if (error)
        *error = message;
    return false;
}

bool CreateEmptyModule(const std::string& path, std::string* error) {
    std::string message;
    // An empty table gives an image with no resources at all.
    if (WriteImageFile(path, BuildImage({}), message))
        return true;
    if (error)
        *error = message;
    return false;
}

}  // namespace resmod
