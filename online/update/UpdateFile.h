// One "File" element of the update script, with what the check found out about it.
#pragma once

#include <cstdint>
#include <string>

struct UpdateFile {
    std::string name;
    uint32_t size = 0;
    uint32_t crc = 0;
    std::string package;  // empty when the file itself is downloaded
    uint32_t packageSize = 0;
    uint32_t packageCrc = 0;
    bool run = false;
    bool ready = false;  // lies checked in the update folder
    bool installed = false;  // lies checked in the installation folder
};
