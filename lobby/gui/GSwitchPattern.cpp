/*
 * SetImages builds the cells, and SetNumber only swaps the inner cells' images, so the cell count
 * chosen in SetImages also limits how many digits can show.
 */
#include "lobby/gui/GSwitchPattern.h"

#include <string>

namespace lobby {

namespace {
constexpr size_t kBlank = 10;
constexpr size_t kLeftEnd = 11;
constexpr size_t kRightEnd = 12;
}  // namespace

void GSwitchPattern::SetImages(const std::vector<int>& imageIds, int cells, bool withEnds) {
    // A list of any other size changes nothing.
    if (imageIds.size() != kImageCount)
        return;
    m_imageIds = imageIds;
    m_withEnds = withEnds;
    if (!withEnds) {
        for (int i = 0; i < cells; ++i)
            AddImageCell(imageIds[kRightEnd], true);
        return;
    }
    AddImageCell(imageIds[kLeftEnd], true);
    for (int i = 0; i < cells - 2; ++i)
        AddImageCell(imageIds[kBlank], true);
    AddImageCell(imageIds[kRightEnd], true);
}

void GSwitchPattern::SetNumber(uint64_t value) {
    if (m_imageIds.size() != kImageCount)
        return;
    const std::string digits = std::to_string(value);
    const int first = m_withEnds ? 1 : 0;
    const int inner = ChildCount() - (m_withEnds ? 2 : 0);
    const int blanks = inner - static_cast<int>(digits.size());
    // Example: 7 inner cells and 1234 leave 3 blanks, so start is (3 + 1) / 2 = 2. Cells 0 and 1
    // are blank, 2 to 5 show the digits and 6 is blank.
    const int start = blanks > 0 ? (blanks + 1) / 2 : 0;
    for (int i = 0; i < inner; ++i) {
        const int digit = i - start;
        const bool shown = digit >= 0 && digit < static_cast<int>(digits.size());
        GetChild(first + i)->image =
            shown ? m_imageIds[static_cast<size_t>(digits[static_cast<size_t>(digit)] - '0')] : m_imageIds[kBlank];
    }
}

}  // namespace lobby
