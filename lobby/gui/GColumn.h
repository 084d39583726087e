// One column of a list: a cell per row of the page, of text, number or sign cells. A cell reports
// its click to the list as 0x1000 | row.
#pragma once

#include "lobby/gui/GroupControl.h"

#include <vector>

namespace lobby {

class GColumn : public GroupControl {
public:
    static constexpr int kFirstCellId = 0x1000;

    struct TextCells {
        bool smallFont;
        bool leftAligned;
    };
    struct NumberCells {
        int cellsPerNumber;
        int cellImage;
        int spacing;
    };
    struct SignCells {
        std::vector<int> imageIds;
        int spacing;
    };

    GColumn(int rows, int cellWidth, int cellHeight, const TextCells& kind);
    GColumn(int rows, int cellWidth, int cellHeight, const NumberCells& kind);
    GColumn(int rows, int cellWidth, int cellHeight, const SignCells& kind);

    void SetAlignment(uint32_t alignment) override;

    // Null for a row outside the column.
    FrameItem* GetCell(int row) const;
    // A row outside the column is reported in the error box and not written.
    void SetCellText(int row, const std::string& text);
    void ClearCells();
    // Deselects the old row's cell (when it differs) and selects the new one's; the cells whose mark
    // changed are appended to changed. Rows outside the column are skipped.
    void SelectCells(int newRow, int oldRow, std::vector<FrameItem*>& changed);

private:
    GColumn();
    void AddCell(FrameItem* cell, int row, int cellWidth, int cellHeight);
};

}  // namespace lobby
