// Read side of a resource-only PE32 module image: the raw data resources it holds,
// found by type, integer identifier and language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace resmod {

constexpr uint32_t kRtRcData = 10;
constexpr uint16_t kLangEnUs = 1033;

struct ResourceKey {
    uint32_t type = 0;
    uint32_t id = 0;
    uint16_t language = 0;
    auto operator<=>(const ResourceKey&) const = default;
};

using ResourceTable = std::map<ResourceKey, std::vector<uint8_t>>;

class ResourceModule {
public:
    // Loads the whole image; null with a message in error when the file is missing or malformed.
    static std::unique_ptr<ResourceModule> Load(const std::string& path, std::string* error = nullptr);
    static std::unique_ptr<ResourceModule> FromBytes(const std::vector<uint8_t>& image, std::string* error = nullptr);

    // The resource of this type and id, preferring language 1033 and else the first language; null when absent.
    const std::vector<uint8_t>* Find(uint32_t type, uint32_t id) const;
    const ResourceTable& Entries() const { return m_entries; }

private:
    explicit ResourceModule(ResourceTable entries) : m_entries(std::move(entries)) {}
    ResourceTable m_entries;
};

}  // namespace resmod
