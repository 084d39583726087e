// Write side of a resource-only module image: begin an update of an existing image (keeping or
// dropping its resources), add or replace raw data resources, and end it by writing the image anew.
#pragma once

#include "platform/resmod/ResourceModule.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace resmod {

class ResourceUpdate {
public:
    // Null when path holds no readable module image; error tells why.
    static std::unique_ptr<ResourceUpdate> Begin(const std::string& path, bool deleteExisting,
                                                 std::string* error = nullptr);

    // False without data; a resource under the same type, id and language is replaced.
    bool Update(uint32_t type, uint32_t id, uint16_t language, const void* data, size_t size);

    // Writes the image (unless discard) through a temporary file renamed into place.
    bool End(bool discard, std::string* error = nullptr);

private:
    ResourceUpdate(std::string path, ResourceTable entries) : m_path(std::move(path)), m_entries(std::move(entries)) {}

    std::string m_path;
    ResourceTable m_entries;
};

// Writes a module image holding no resources (a template for packs and libraries).
bool CreateEmptyModule(const std::string& path, std::string* error = nullptr);

}  // namespace resmod
