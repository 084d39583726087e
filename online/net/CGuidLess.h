// Orders identifiers for the maps keyed by them, in the byte order of CGuid's operator<.
#pragma once

#include "online/net/CGuid.h"

struct CGuidLess {
    bool operator()(const CGuid& left, const CGuid& right) const { return left < right.GetGuid(); }
};
