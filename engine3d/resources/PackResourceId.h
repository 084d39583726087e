// The 16-bit identifier under which a file or blob is stored in the resource pack.
#pragma once

#include <cstdint>
#include <string>

// h = h * 33 + c (c as a signed byte) modulo 65536; 0 for a null or empty name.
uint16_t PackResourceId(const char* name);
inline uint16_t PackResourceId(const std::string& name) { return PackResourceId(name.c_str()); }
