// A page of rows in columns with an optional header of column titles and an optional pager. The list
// keeps no data: its screen writes the rows it shows and pages through its own data. Row clicks, page
// buttons and header clicks go to the current dialog's list operations.
#pragma once

#include "lobby/gui/GColumn.h"
#include "lobby/gui/GColumnsArea.h"
#include "lobby/gui/GroupControl.h"
#include "lobby/gui/SelectMenu.h"

#include <memory>
#include <string>
#include <vector>

namespace lobby {

class GList : public GroupControl {
public:
    static constexpr int kPageTextId = 0x5000;
    static constexpr int kPrevPageId = 0x6000;
    static constexpr int kNextPageId = 0x7000;
    static constexpr int kFirstHeaderId = 0x8000;

    GList(int rowsPerPage, int rowHeight, int headerHeight, bool selectable, bool withHeader, bool withPager);
    ~GList() override;

    void SetAlignment(uint32_t alignment) override;
    // Parts sized by the list's own width (the pager) get their size on a second pass.
    void Measure(const ItemRect& area) override;
    bool OnChildCommand(int childId) override;

    GColumn* AddTextColumn(int width, const std::string& title, bool titleClickable, bool smallFont, bool leftAligned);
    GColumn* AddNumberColumn(int width, const std::string& title, bool titleClickable, int cellsPerNumber,
                             int cellImage, int spacing);
    GColumn* AddSignColumn(int width, const std::string& title, bool titleClickable, const std::vector<int>& signImages,
                           int spacing);

    // One text per column (missing texts are empty); rows outside the page are ignored.
    void SetRow(int row, const std::vector<std::string>& texts);
    void ClearRows(bool repaint);
    // -1 clears the selection; false when nothing changed.
    bool SelectRow(int row, bool repaint);
    void ClampSelection(bool repaint);
    void RepaintRow(int row);
    void Repaint();

    void SetPagerText(const std::string& text, bool repaint);
    // "page %d from %d" for a page whose first row is the first'th of total rows: the number of whole
    // or partial pages, at least one.
    static std::string PageText(uint64_t first, uint64_t total, int rowsPerPage);
    void SetPrevPageDisabled(bool disabled, bool repaint);
    void SetNextPageDisabled(bool disabled, bool repaint);

    int GetRowsPerPage() const { return m_rowsPerPage; }
    int GetSelectedRow() const { return m_selectedRow; }
    int GetFilledRows() const { return m_filledRows; }
    int GetHeaderColumn() const { return m_headerColumn; }
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    GColumn* GetColumn(int index) const;
    GColumnsArea* GetColumnsArea() { return m_columnsArea.get(); }
    GroupControl* GetHeader() { return m_header.get(); }
    FrameItem* GetPagerItem(int id) { return m_pager ? m_pager->FindItem(id) : nullptr; }

private:
    GColumn* AddColumn(std::unique_ptr<GColumn> column, int width, const std::string& title, bool titleClickable);
    void SetPageButtonDisabled(int id, bool disabled, bool repaint);

    std::unique_ptr<GroupControl> m_header;
    std::unique_ptr<GColumnsArea> m_columnsArea;
    std::unique_ptr<GroupControl> m_pager;
    std::vector<GColumn*> m_columns;
    bool m_selectable;
    int m_rowHeight;
    int m_headerHeight;
    int m_rowsPerPage;
    int m_selectedRow = -1;
    int m_filledRows = 0;
    int m_headerColumn = -1;
};

}  // namespace lobby
