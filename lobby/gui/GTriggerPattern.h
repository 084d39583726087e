// A row of sign images switched on and off by a text mask (a list column of signs).
#pragma once

#include "lobby/gui/GImagePattern.h"

#include <vector>

namespace lobby {

class GTriggerPattern : public GImagePattern {
public:
    // Cell i shows when the mask has a character other than a blank at i.
    void SetText(const std::string& mask) override;

    // One hidden cell per image, in order.
    void AddSignCells(const std::vector<int>& imageIds);
};

}  // namespace lobby
