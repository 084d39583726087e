/*
 * Folds each character into a 16-bit sum times 33, so "ab" gives 97 × 33 + 98 = 3299.
 */
#include "engine3d/resources/PackResourceId.h"

uint16_t PackResourceId(const char* name) {
    if (!name)
        return 0;
    uint32_t h = 0;
    for (const char* c = name; *c; ++c)
        h = (h * 33 + uint32_t(int32_t(static_cast<signed char>(*c)))) & 0xFFFF;
    return uint16_t(h);
}
