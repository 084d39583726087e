/*
 * Builds a paged list: an optional header of column titles, an area of side-by-side columns and an
 * optional pager with a page text and previous and next buttons, stacked in that order. The list
 * owns header, area and pager; the caller fills the rows of the current page with SetRow, moves
 * the selection with SelectRow and ClampSelection, and sets the pager text and button states
 * itself. Clicks from cells, title cells and page buttons arrive as child commands, are told apart
 * by the id's kind bits and passed to the current dialog.
 */
#include "lobby/gui/GList.h"

#include "lobby/gui/GuiManager.h"

#include <algorithm>

namespace lobby {

namespace {

constexpr uint32_t kColumnStack = 0x200;
constexpr uint32_t kLeftTopRow = 0x122;
constexpr uint32_t kLeftTop = 0x22;
// Child ids carry a kind in bits 12 to 15 and an index in the low 12 bits.
constexpr int kIdMask = 0xFFF;
constexpr int kKindMask = 0xF000;
constexpr int kPagerHeight = 30;
constexpr const char* kNoPages = "page 0 from 0";

}  // namespace

GList::GList(int rowsPerPage, int rowHeight, int headerHeight, bool selectable, bool withHeader, bool withPager)
    : GroupControl(false),
      m_selectable(selectable),
      m_rowHeight(rowHeight),
      m_headerHeight(headerHeight),
      m_rowsPerPage(rowsPerPage) {
    // The header and pager exist only when asked for; the columns area always does.
    if (withHeader) {
        m_header = std::make_unique<GroupControl>(true);
        m_header->SetSize(0x48, 0, 0);
        m_header->SetAlignment(kLeftTopRow);
    }
    m_columnsArea = std::make_unique<GColumnsArea>();
    m_columnsArea->SetSize(0x48, 0, 0);
    m_columnsArea->SetAlignment(kLeftTopRow);
    // Each lower part is shifted 4 down from where its alignment puts it.
    m_columnsArea->SetOffset(0, 4, false);
    m_columnsArea->SetNotify(Notify::Parent);
    if (withPager) {
        m_pager = std::make_unique<GroupControl>(true);
        m_pager->SetSize(0x02, 0, kPagerHeight);
        m_pager->SetAlignment(kLeftTopRow);
        m_pager->SetOffset(0, 4, false);
        m_pager->colourSet = 13;
        m_pager->SetStyle(Style::DashTop | Style::DashBottom, false);
        m_pager->SetNotify(Notify::Parent);
        FrameItem* pageText = new FrameItem();
        pageText->SetId(kPageTextId);
        // The page text sits left and vertically centred (0x12), the buttons right and centred
        // (0x14) with an offset of 10.
        pageText->SetAlignment(0x12);
        pageText->SetStyle(Style::Text | Style::TextMiddle, false);
        pageText->colourSet = 10;
        pageText->fontSet = 4;
        pageText->fontSize = 0;
        pageText->SetSize(0, 200, 28);
        pageText->SetText(kNoPages);
        m_pager->AddChild(pageText, false);
        SelectMenu* buttons = new SelectMenu(1, 90, 25);
        buttons->SetAlignment(0x14);
        buttons->SetOffset(10, 0, false);
        buttons->SetNotify(Notify::Parent);
        // The pager's own smaller face keeps both labels inside their buttons.
        for (const auto& [text, id] : {std::pair{"prev page", kPrevPageId}, std::pair{"next page", kNextPageId}})
            if (FrameItem* button = buttons->AddItem(text, id, false))
                button->fontSet = 4;
        buttons->SetSpacing(6, 0);
        m_pager->AddChild(buttons, false);
    }
    SetSize(0x84, 0, 0);
    SetAlignment(0);
    AddChild(m_header.get(), false);
    AddChild(m_columnsArea.get(), false);
    AddChild(m_pager.get(), false);
}

GList::~GList() = default;

void GList::SetAlignment(uint32_t alignment) { GroupControl::SetAlignment(alignment | kColumnStack); }

void GList::Measure(const ItemRect& area) {
    GroupControl::Measure(area);
    GroupControl::Measure(area);
}

// Null for an index outside the added columns.
GColumn* GList::GetColumn(int index) const {
    return index >= 0 && index < ColumnCount() ? m_columns[static_cast<size_t>(index)] : nullptr;
}

// A title cell is made only when the list has a header. A clickable title is numbered
// kFirstHeaderId plus the header cells already present, so its index counts every title, clickable
// or not; the header forwards commands only once some title is clickable. The column leaves its
// unique_ptr, goes into the columns area and is remembered in m_columns.
GColumn* GList::AddColumn(std::unique_ptr<GColumn> column, int width, const std::string& title, bool titleClickable) {
    if (m_header) {
        FrameItem* cell = new FrameItem();
        cell->SetAlignment(kLeftTop);
        cell->SetSize(0, width, m_headerHeight);
        cell->SetStyle(Style::Text | Style::TextCentre | Style::TextMiddle | Style::DashTop | Style::DashBottom, false);
        cell->colourSet = 15;
        cell->fontSet = 4;
        cell->fontSize = 0;
        cell->SetText(title);
        if (titleClickable) {
            cell->SetStyle(Style::Active | Style::Button | Style::Glow | Style::Shadowed, true);
            cell->SetId(kFirstHeaderId + m_header->ChildCount());
            cell->SetNotify(Notify::ClickOnPress | Notify::Parent);
            m_header->SetNotify(Notify::Parent);
        }
        m_header->AddChild(cell, false);
    }
    GColumn* added = column.release();
    m_columnsArea->AddChild(added, false);
    m_columns.push_back(added);
    return added;
}

GColumn* GList::AddTextColumn(int width, const std::string& title, bool titleClickable, bool smallFont,
                              bool leftAligned) {
    // Every column gets m_rowsPerPage cells of m_rowHeight, whatever its kind.
    return AddColumn(
        std::make_unique<GColumn>(m_rowsPerPage, width, m_rowHeight, GColumn::TextCells{smallFont, leftAligned}), width,
        title, titleClickable);
}

GColumn* GList::AddNumberColumn(int width, const std::string& title, bool titleClickable, int cellsPerNumber,
                                int cellImage, int spacing) {
    return AddColumn(std::make_unique<GColumn>(m_rowsPerPage, width, m_rowHeight,
                                               GColumn::NumberCells{cellsPerNumber, cellImage, spacing}),
                     width, title, titleClickable);
}

GColumn* GList::AddSignColumn(int width, const std::string& title, bool titleClickable,
                              const std::vector<int>& signImages, int spacing) {
    return AddColumn(
        std::make_unique<GColumn>(m_rowsPerPage, width, m_rowHeight, GColumn::SignCells{signImages, spacing}), width,
        title, titleClickable);
}

void GList::SetRow(int row, const std::vector<std::string>& texts) {
    // Rows outside the page are ignored. Extra texts are dropped and missing ones blank their
    // cell. The filled count only grows, to the highest row written plus one: writing row 5 with
    // rows 0 to 2 filled makes it 6.
    if (row < 0 || row >= m_rowsPerPage)
        return;
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i]->SetCellText(row, i < texts.size() ? texts[i] : std::string());
    m_filledRows = std::max(m_filledRows, row + 1);
}

void GList::ClearRows(bool repaint) {
    // Empties every cell, drops the selection and resets the pager to no pages with both buttons
    // disabled.
    for (GColumn* column : m_columns)
        column->ClearCells();
    m_selectedRow = -1;
    m_filledRows = 0;
    if (repaint)
        GuiManager::Instance().InvalidateItem(m_columnsArea.get());
    SetPagerText(kNoPages, repaint);
    SetPrevPageDisabled(true, repaint);
    SetNextPageDisabled(true, repaint);
}

bool GList::SelectRow(int row, bool repaint) {
    // Fails on a list that isn't selectable, a row past the filled ones or the current row; -1 is
    // allowed and clears the selection.
    if (!m_selectable || row < -1 || row >= m_filledRows || row == m_selectedRow)
        return false;
    std::vector<FrameItem*> changed;
    // Moving from row 0 to row 2 unmarks row 0 and marks row 2 in each column; only those cells
    // are repainted.
    for (GColumn* column : m_columns)
        column->SelectCells(row, m_selectedRow, changed);
    m_selectedRow = row;
    if (repaint)
        GuiManager::Instance().InvalidateItems(changed);
    return true;
}

void GList::ClampSelection(bool repaint) {
    if (!m_selectable)
        return;
    // Keeps the selection within the filled rows, -1 when none are filled, then resets every
    // cell's mark to match.
    m_selectedRow = std::clamp(m_selectedRow, -1, m_filledRows - 1);
    for (GColumn* column : m_columns)
        for (int row = 0; row < column->ChildCount(); ++row)
            column->GetCell(row)->SetSelected(row == m_selectedRow);
    if (repaint)
        GuiManager::Instance().InvalidateItem(m_columnsArea.get());
}

void GList::RepaintRow(int row) {
    // Rows that no column has are skipped, and nothing is invalidated when no cell is found.
    std::vector<FrameItem*> cells;
    for (GColumn* column : m_columns)
        if (FrameItem* cell = column->GetCell(row))
            cells.push_back(cell);
    if (!cells.empty())
        GuiManager::Instance().InvalidateItems(cells);
}

void GList::Repaint() { GuiManager::Instance().InvalidateItem(this); }

void GList::SetPagerText(const std::string& text, bool repaint) {
    FrameItem* pageText = GetPagerItem(kPageTextId);
    // Does nothing when the page text item isn't found.
    if (!pageText)
        return;
    pageText->SetText(text);
    if (repaint)
        GuiManager::Instance().InvalidateItem(pageText);
}

std::string GList::PageText(uint64_t first, uint64_t total, int rowsPerPage) {
    // Pages round up and never drop below one, and the page is capped at the last: first 25 of 42
    // at 10 per page gives (42 + 9) / 10 = 5 pages and page 25 / 10 + 1 = 3, "page 3 from 5"; an
    // empty list reads "page 1 from 1". A rowsPerPage below 1 counts as 1.
    const uint64_t rows = static_cast<uint64_t>(std::max(rowsPerPage, 1));
    const uint64_t pages = std::max<uint64_t>(1, (total + rows - 1) / rows);
    const uint64_t page = std::min<uint64_t>(first / rows + 1, pages);
    return "page " + std::to_string(page) + " from " + std::to_string(pages);
}

void GList::SetPageButtonDisabled(int id, bool disabled, bool repaint) {
    FrameItem* button = GetPagerItem(id);
    if (!button)
        return;
    button->SetDisabled(disabled);
    if (repaint)
        GuiManager::Instance().InvalidateItem(button);
}

void GList::SetPrevPageDisabled(bool disabled, bool repaint) { SetPageButtonDisabled(kPrevPageId, disabled, repaint); }

void GList::SetNextPageDisabled(bool disabled, bool repaint) { SetPageButtonDisabled(kNextPageId, disabled, repaint); }

bool GList::OnChildCommand(int childId) {
    Dialog* dialog = GuiManager::Instance().GetCurrentDialog();
    // Each recognised kind returns true even without a current dialog, so it climbs no further. A
    // cell click reaches OnListSelect only when the selection really changed; a header click first
    // records the title index in m_headerColumn.
    switch (childId & kKindMask) {
        case GColumn::kFirstCellId:
            if (SelectRow(childId & kIdMask, true) && dialog)
                dialog->OnListSelect(this);
            return true;
        case kPrevPageId:
            if (dialog)
                dialog->OnListPrevPage(this);
            return true;
        case kNextPageId:
            if (dialog)
                dialog->OnListNextPage(this);
            return true;
        case kFirstHeaderId:
            m_headerColumn = childId & kIdMask;
            if (dialog)
                dialog->OnListHeader(this, m_headerColumn);
            return true;
        default:
            return false;
    }
}

}  // namespace lobby
