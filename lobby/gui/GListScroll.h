// A list that keeps its own lines (two texts each), shows a page of them and scrolls with a slider;
// with a line limit the oldest lines are dropped (the lobby's chat board, the help pages).
#pragma once

#include "lobby/gui/GList.h"
#include "lobby/gui/GSlider.h"

#include <deque>
#include <string>
#include <utility>

namespace lobby {

class GListScroll : public GList {
public:
    // lineLimit 0 keeps every line.
    GListScroll(int rowsPerPage, int rowHeight, bool selectable, int lineLimit);

    // The first measure adds the slider to the right of the columns.
    void Measure(const ItemRect& area) override;
    // The next click anywhere after a row was selected deselects it.
    bool OnOutsideClick() override;
    bool OnChildCommand(int childId) override;

    void AddLine(const std::string& first, const std::string& second, bool repaint);
    void SetFirstLine(int line, bool repaint);
    void ClearLines(bool repaint);

    int LineCount() const { return static_cast<int>(m_lines.size()); }
    int GetFirstLine() const { return m_firstLine; }
    GSlider* GetSlider() const { return m_slider; }

private:
    void Refill();
    void WriteLine(int row, const std::pair<std::string, std::string>& line);
    void UpdateSlider();
    void RepaintColumns();

    GSlider* m_slider = nullptr;
    int m_lineLimit;
    std::deque<std::pair<std::string, std::string>> m_lines;
    int m_firstLine = 0;
};

}  // namespace lobby
