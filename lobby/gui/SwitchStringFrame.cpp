/*
 * Keeps a list of choices and an index into it. The shown text always matches the selected choice,
 * or is empty when the index is -1.
 */
#include "lobby/gui/SwitchStringFrame.h"

#include <algorithm>

namespace lobby {

bool SwitchStringFrame::Click() {
    Next();
    return true;
}

void SwitchStringFrame::AddChoice(const std::string& text) {
    m_choices.push_back(text);
    // Only a choice added while nothing is selected becomes selected; later additions leave the
    // selection alone.
    if (m_index == -1)
        Select(0);
}

void SwitchStringFrame::ClearChoices() {
    m_choices.clear();
    m_index = -1;
    SetText("");
}

int SwitchStringFrame::IndexOf(const std::string& text) const {
    const auto found = std::find(m_choices.begin(), m_choices.end(), text);
    return found == m_choices.end() ? -1 : static_cast<int>(found - m_choices.begin());
}

void SwitchStringFrame::Select(int index) {
    // With three choices, Select(7) picks index 2 and Select(-5) clears the text.
    index = std::clamp(index, -1, ChoiceCount() - 1);
    if (index == m_index)
        return;
    // Reselecting the current index returns before this, so the shown text is not reset.
    m_index = index;
    SetText(index == -1 ? std::string() : m_choices[static_cast<size_t>(index)]);
}

void SwitchStringFrame::SelectText(const std::string& text) {
    const int index = IndexOf(text);
    if (index != -1)
        Select(index);
}

void SwitchStringFrame::SetChoiceText(int index, const std::string& text) {
    if (index < 0 || index >= ChoiceCount())
        return;
    m_choices[static_cast<size_t>(index)] = text;
    if (index == m_index)
        SetText(text);
}

void SwitchStringFrame::Next() {
    if (m_choices.empty()) {
        m_index = -1;
        SetText("");
        return;
    }
    // From -1 this selects the first choice; with three choices, index 2 wraps to 0.
    m_index = (m_index + 1) % ChoiceCount();
    SetText(m_choices[static_cast<size_t>(m_index)]);
}

}  // namespace lobby
