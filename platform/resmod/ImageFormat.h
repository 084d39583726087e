// The PE32 image layout of a resource-only module: parsing its resource directory and
// building a fresh image around a resource table.
#pragma once

#include "platform/resmod/ResourceModule.h"

#include <cstdint>
#include <string>
#include <vector>

namespace resmod {

// Fills table with every resource named by integer ids; false with a message on a malformed image.
bool ParseImage(const std::vector<uint8_t>& image, ResourceTable& table, std::string& error);

// A complete image holding exactly the resources of table.
std::vector<uint8_t> BuildImage(const ResourceTable& table);

}  // namespace resmod
