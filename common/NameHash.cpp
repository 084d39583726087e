#include "common/NameHash.h"

uint32_t NameHash(const char* name) {
    uint32_t h = 0;
    if (!name)
        return h;
    for (const char* p = name; *p; ++p) {
        // Characters are signed: a byte above 127 adds a negative number.
        const int32_t c = static_cast<signed char>(*p);
        h = ((h << 8) | (h >> 24)) + static_cast<uint32_t>(c);
    }
    return h;
}
