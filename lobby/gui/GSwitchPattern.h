// A number drawn from digit images, centred between two end caps (the lobby's coin balance).
#pragma once

#include "lobby/gui/GImagePattern.h"

#include <cstdint>
#include <vector>

namespace lobby {

class GSwitchPattern : public GImagePattern {
public:
    // Thirteen image ids: the digits 0 to 9, then the blank, the left end and the right end. With
    // ends: a left cap, cells - 2 blanks and a right cap; without: cells cells of the last image.
    void SetImages(const std::vector<int>& imageIds, int cells, bool withEnds);
    // The digits centred in the inner cells (an odd blank goes to the left); a number wider than the
    // inner cells shows its leading digits.
    void SetNumber(uint64_t value);

    static constexpr size_t kImageCount = 13;

private:
    std::vector<int> m_imageIds;
    bool m_withEnds = false;
};

}  // namespace lobby
