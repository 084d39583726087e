// 32-bit hash of a name, the key of every named in-memory store.
#pragma once

#include <cstdint>
#include <string>

uint32_t NameHash(const char* name);
inline uint32_t NameHash(const std::string& name) { return NameHash(name.c_str()); }
