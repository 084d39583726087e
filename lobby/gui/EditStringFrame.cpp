/*
 * Edits m_text in place, with m_caret as an index from 0 to its size. m_firstVisible and
 * m_visibleLength form a window over the text that matters only while the visible length is below
 * the maximum. Every edit or caret move calls UpdateScroll to keep the caret inside that window.
 * Paint briefly swaps m_text for the window's slice, and AfterPaint draws the caret measured from
 * the first visible character.
 */
#include "lobby/gui/EditStringFrame.h"

#include "lobby/gui/ItemLooks.h"
#include "lobby/gui/ResourceBinder.h"
#include "platform/draw2d/Graphics.h"
#include "platform/win/VirtualKeys.h"

#include <algorithm>

namespace lobby {

namespace {
constexpr uint32_t kCaretColour = 0x96505096;
constexpr float kCaretWidth = 2.0f;
constexpr int kCaretInset = 6;
}  // namespace

EditStringFrame::EditStringFrame(int maxLength)
    : m_maxLength(maxLength > 0 ? maxLength : kDefaultMaxLength), m_visibleLength(m_maxLength) {
    m_tabStop = true;
}

void EditStringFrame::SetText(const std::string& text) {
    FrameItem::SetText(text);
    m_caret = 0;
    m_firstVisible = 0;
}

void EditStringFrame::SetFocused(bool on) {
    // Gaining or losing focus both move the caret to the end of the text.
    m_caret = static_cast<int>(m_text.size());
    UpdateScroll();
    FrameItem::SetFocused(on);
}

void EditStringFrame::SetVisibleLength(int length) {
    m_visibleLength = length <= 0 ? m_maxLength : std::min(length, m_maxLength);
    UpdateScroll();
}

void EditStringFrame::UpdateScroll() {
    if (m_visibleLength >= m_maxLength) {
        m_firstVisible = 0;
        return;
    }
    if (m_caret < m_firstVisible)
        m_firstVisible = m_caret;
    else if (m_caret - m_firstVisible > m_visibleLength)
        m_firstVisible = m_caret - m_visibleLength;
    m_firstVisible = std::max(0, m_firstVisible);
}

bool EditStringFrame::OnKey(int key, bool isCharacter) {
    if (IsDisabled())
        return false;
    return isCharacter ? OnCharacter(static_cast<unsigned char>(key)) : OnKeyDown(key);
}

bool EditStringFrame::OnCharacter(unsigned char c) {
    // Control characters, DEL and input at full length are refused with false; bytes from 0x80 up
    // are accepted.
    if (c < 0x20 || c == 0x7F || static_cast<int>(m_text.size()) >= m_maxLength)
        return false;
    m_text.insert(static_cast<size_t>(m_caret), 1, static_cast<char>(c));
    ++m_caret;
    UpdateScroll();
    return true;
}

bool EditStringFrame::OnKeyDown(int key) {
    const int caret = m_caret;
    const size_t length = m_text.size();
    const int end = static_cast<int>(length);
    switch (static_cast<uint32_t>(key)) {
        case win::VK_BACK:
            if (m_caret > 0)
                m_text.erase(static_cast<size_t>(--m_caret), 1);
            break;
        case win::VK_LEFT:
            m_caret = std::max(0, m_caret - 1);
            break;
        case win::VK_HOME:
            m_caret = 0;
            break;
        case win::VK_RIGHT:
            m_caret = std::min(end, m_caret + 1);
            break;
        case win::VK_END:
            m_caret = end;
            break;
        case win::VK_DELETE:
            if (m_caret < end)
                m_text.erase(static_cast<size_t>(m_caret), 1);
            break;
        default:
            break;
    }
    UpdateScroll();
    // Handled only if the caret or the text changed, so Left at position 0 or an unknown key
    // returns false.
    return m_caret != caret || m_text.size() != length;
}

void EditStringFrame::Paint(draw2d::Graphics& g, bool restoreBackground) {
    if (m_visibleLength >= m_maxLength)
        return FrameItem::Paint(g, restoreBackground);
    const std::string whole = m_text;
    // first is clamped to the text length so substr never starts past the end; the full text is
    // put back right after painting.
    const int first = std::min(m_firstVisible, static_cast<int>(whole.size()));
    const int shown = std::min(static_cast<int>(whole.size()) - first, m_visibleLength);
    m_text = whole.substr(static_cast<size_t>(first), static_cast<size_t>(shown));
    FrameItem::Paint(g, restoreBackground);
    m_text = whole;
}

int EditStringFrame::CaretX(draw2d::Graphics& g) const {
    // While painting a scrolling field, m_text holds only the visible part, starting at the first visible.
    const int scrolled = m_visibleLength < m_maxLength ? m_firstVisible : 0;
    // Counts from the first visible character, e.g. first 3 and caret 8 measure 5 characters.
    const int upTo = m_caret - scrolled;
    const draw2d::Font* font = fontSet ? ResourceBinder::Instance().GetFont(fontSet, fontSize) : nullptr;
    // With no font, empty text or the caret at the window's left edge, the caret sits 6 pixels
    // inside the field's left side.
    if (m_text.empty() || upTo <= 0 || !font)
        return m_rect.x + kCaretInset;
    const draw2d::RectF range =
        g.MeasureRange(DisplayText(), *font, ItemLooks::ToRectF(m_rect), ItemLooks::TextFormat(GetStyle()), 0, upTo);
    return static_cast<int>(range.Right());
}

void EditStringFrame::AfterPaint(draw2d::Graphics& g) {
    if (GetState() != StateFocused)
        return;
    const float cx = static_cast<float>(CaretX(g));
    const float top = static_cast<float>(m_rect.y), bottom = static_cast<float>(m_rect.y + m_rect.height - kCaretInset);
    const draw2d::Pen pen{kCaretColour, kCaretWidth};
    // Three strokes form a slanted caret: a stem from top right to bottom left, a short bar
    // rightward on top and one leftward at the bottom.
    g.DrawLine(pen, {cx + 3, top + 3}, {cx - 3, bottom});
    g.DrawLine(pen, {cx, top + 3}, {cx + 6, top + 3});
    g.DrawLine(pen, {cx - 6, bottom}, {cx, bottom});
}

}  // namespace lobby
