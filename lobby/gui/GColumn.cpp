/*
 * Builds a list column as a stack of cells, one per row, each a plain text item, a counter pattern
 * or a sign pattern, and keeps their text and selection marks. Every cell gets the id 0x1000 | row
 * and forwards its click to the column, which forwards it to its own parent.
 */
#include "lobby/gui/GColumn.h"

#include "lobby/gui/GCounterPattern.h"
#include "lobby/gui/GTriggerPattern.h"
#include "lobby/gui/ReportError.h"

namespace lobby {

namespace {
constexpr uint32_t kColumnStack = 0x200;
constexpr uint32_t kLeftTop = 0x22;
}  // namespace

// Shared setup for the three public constructors; the column forwards child commands upward.
GColumn::GColumn() : GroupControl(true) {
    SetNotify(Notify::Parent);
    SetSize(0x84, 0, 0);
    SetAlignment(kLeftTop);
    colourSet = 13;
}

GColumn::GColumn(int rows, int cellWidth, int cellHeight, const TextCells& kind) : GColumn() {
    for (int row = 0; row < rows; ++row) {
        FrameItem* cell = new FrameItem();
        // Text sits at the bottom, right-aligned unless the kind asks for left; a small font uses
        // size 0.
        cell->SetStyle(Style::Text | Style::TextBottom | (kind.leftAligned ? 0u : Style::TextRight), false);
        cell->fontSet = 7;
        cell->fontSize = kind.smallFont ? 0 : 1;
        AddCell(cell, row, cellWidth, cellHeight);
    }
}

GColumn::GColumn(int rows, int cellWidth, int cellHeight, const NumberCells& kind) : GColumn() {
    for (int row = 0; row < rows; ++row) {
        GCounterPattern* cell = new GCounterPattern();
        cell->SetSpacing(kind.spacing, 0);
        cell->AddCounterCells(kind.cellsPerNumber, kind.cellImage);
        AddCell(cell, row, cellWidth, cellHeight);
    }
}

GColumn::GColumn(int rows, int cellWidth, int cellHeight, const SignCells& kind) : GColumn() {
    for (int row = 0; row < rows; ++row) {
        GTriggerPattern* cell = new GTriggerPattern();
        cell->SetSpacing(kind.spacing, 0);
        cell->AddSignCells(kind.imageIds);
        AddCell(cell, row, cellWidth, cellHeight);
    }
}

void GColumn::AddCell(FrameItem* cell, int row, int cellWidth, int cellHeight) {
    // Row 3 becomes 0x1003; the list masks the low 12 bits back to the row, so rows must stay
    // below 0x1000.
    cell->SetId(kFirstCellId | row);
    cell->SetAlignment(kLeftTop);
    cell->SetSize(0, cellWidth, cellHeight);
    cell->SetNotify(Notify::ClickOnPress | Notify::Parent);
    cell->colourSet = 16;
    cell->fillSet = 16;
    AddChild(cell, false);
}

// The stacking bit is always kept, whatever alignment a caller passes.
void GColumn::SetAlignment(uint32_t alignment) { GroupControl::SetAlignment(alignment | kColumnStack); }

FrameItem* GColumn::GetCell(int row) const { return GetChild(row); }

void GColumn::SetCellText(int row, const std::string& text) {
    FrameItem* cell = GetCell(row);
    if (!cell) {
        ReportError("Invalid row number", false, nullptr);
        return;
    }
    cell->SetText(text);
}

void GColumn::ClearCells() {
    for (FrameItem* cell : m_children) {
        cell->SetText("");
        cell->SetSelected(false);
    }
}

void GColumn::SelectCells(int newRow, int oldRow, std::vector<FrameItem*>& changed) {
    // With newRow equal to oldRow the cell is only selected again and listed once; newRow -1 just
    // clears the old mark.
    if (FrameItem* old = GetCell(oldRow); old && oldRow != newRow) {
        old->SetSelected(false);
        changed.push_back(old);
    }
    if (FrameItem* cell = GetCell(newRow)) {
        cell->SetSelected(true);
        changed.push_back(cell);
    }
}

}  // namespace lobby
