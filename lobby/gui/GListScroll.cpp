/*
 * Keeps every line in a deque and copies the page that starts at m_firstLine into the list's rows,
 * so the list never holds more than one page. AddLine writes a new line into the next empty row
 * while the page has room. Once the lines outgrow the page, it either scrolls one line or, under a
 * line limit, drops the oldest line, then rewrites every row through Refill. Scrolling arrives as
 * slider commands in OnChildCommand, which move m_firstLine and refill. The slider exists only
 * after the first Measure, so each slider update before that is skipped.
 */
#include "lobby/gui/GListScroll.h"

#include "lobby/gui/GuiManager.h"

#include <algorithm>

namespace lobby {

GListScroll::GListScroll(int rowsPerPage, int rowHeight, bool selectable, int lineLimit)
    : GList(rowsPerPage, rowHeight, 0, selectable, false, false), m_lineLimit(lineLimit) {}

// Until the list is first measured, UpdateSlider and ClearLines have no slider to touch; the
// UpdateSlider call right after creation catches it up with lines added earlier.
void GListScroll::Measure(const ItemRect& area) {
    if (!m_slider) {
        m_slider = new GSlider(GetRowsPerPage());
        GetColumnsArea()->AddChild(m_slider, false);
        UpdateSlider();
    }
    GList::Measure(area);
}

void GListScroll::WriteLine(int row, const std::pair<std::string, std::string>& line) {
    // The pair fills the first two columns, and SetRow leaves any further columns empty.
    SetRow(row, {line.first, line.second});
}

void GListScroll::UpdateSlider() {
    if (m_slider)
        m_slider->SetRange(LineCount() - 1, m_firstLine);
}

void GListScroll::RepaintColumns() { GuiManager::Instance().InvalidateItem(GetColumnsArea()); }

void GListScroll::AddLine(const std::string& first, const std::string& second, bool repaint) {
    m_lines.emplace_back(first, second);
    // Example: a 10-row page holds 10 lines and gets an 11th. With limit 0, m_firstLine goes to 1
    // so the view follows the newest line. With limit 10, the oldest line is dropped and the view
    // stays at 0 over lines that all moved up by one.
    if (LineCount() > GetRowsPerPage()) {
        if (m_lineLimit > 0 && m_lineLimit < LineCount())
            m_lines.pop_front();
        else
            ++m_firstLine;
        Refill();
        if (repaint)
            RepaintColumns();
        return;
    }
    // While the page still has room, the filled-row count is used as the index of the next empty
    // row, so only that row needs repainting.
    const int row = GetFilledRows();
    WriteLine(row, m_lines.back());
    if (repaint)
        RepaintRow(row);
    UpdateSlider();
}

void GListScroll::Refill() {
    // Puts m_firstLine back in 0 .. LineCount() minus rows per page (0 when the lines fit), so a
    // dropped line or a slider move never leaves blank rows above the last line.
    m_firstLine = std::max(m_firstLine, 0);
    if (m_firstLine + GetRowsPerPage() > LineCount())
        m_firstLine = std::max(LineCount() - GetRowsPerPage(), 0);
    for (int row = 0; row < GetRowsPerPage(); ++row) {
        const int line = m_firstLine + row;
        if (line < LineCount()) {
            WriteLine(row, m_lines[static_cast<size_t>(line)]);
            continue;
        }
        // Rows below the last line are emptied without counting as written.
        for (int column = 0; column < ColumnCount(); ++column)
            GetColumn(column)->SetCellText(row, "");
    }
    UpdateSlider();
}

void GListScroll::SetFirstLine(int line, bool repaint) {
    if (m_lines.empty()) {
        ClearLines(repaint);
        return;
    }
    m_firstLine = std::clamp(line, 0, std::max(LineCount() - GetRowsPerPage(), 0));
    Refill();
    if (repaint)
        RepaintColumns();
    // A selected row would now show a different line, so the selection is cleared.
    if (GetSelectedRow() != -1)
        SelectRow(-1, repaint);
}

void GListScroll::ClearLines(bool repaint) {
    m_lines.clear();
    m_firstLine = 0;
    if (m_slider)
        m_slider->SetRange(0, 0);
    ClearRows(repaint);
}

bool GListScroll::OnChildCommand(int childId) {
    // Anything the list itself handled registers this list for the next outside click, which
    // OnOutsideClick uses to clear the selection.
    if (GList::OnChildCommand(childId)) {
        GuiManager::Instance().AddOutsideClickItem(this);
        return true;
    }
    switch (childId) {
        case GSlider::kLineUp:
            // Returning false at either end also ends the slider's auto-repeat, since the repeat
            // step returns this answer.
            if (m_firstLine == 0)
                return false;
            --m_firstLine;
            break;
        case GSlider::kLineDown:
            if (m_firstLine >= LineCount() - GetRowsPerPage())
                return false;
            ++m_firstLine;
            break;
        case GSlider::kThumbMoved:
            // The slider already keeps its position in 0 .. LineCount() minus rows per page, and
            // Refill clamps it again.
            if (m_slider)
                m_firstLine = m_slider->GetPosition();
            break;
        default:
            return false;
    }
    Refill();
    RepaintColumns();
    return true;
}

bool GListScroll::OnOutsideClick() {
    if (GetSelectedRow() != -1)
        SelectRow(-1, true);
    return true;
}

}  // namespace lobby
