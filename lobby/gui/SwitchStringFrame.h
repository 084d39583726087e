// A field that shows one of its texts and moves on to the next one when clicked.
#pragma once

#include "lobby/gui/FrameItem.h"

#include <string>
#include <vector>

namespace lobby {

class SwitchStringFrame : public FrameItem {
public:
    bool Click() override;

    // The first choice added is selected when nothing is.
    void AddChoice(const std::string& text);
    void ClearChoices();
    int ChoiceCount() const { return static_cast<int>(m_choices.size()); }
    // The first choice equal to the text, or -1.
    int IndexOf(const std::string& text) const;
    // The index is clamped to -1 .. count - 1; -1 shows an empty text.
    void Select(int index);
    // Nothing when the text is no choice.
    void SelectText(const std::string& text);
    void SetChoiceText(int index, const std::string& text);
    // The next choice, after the last the first.
    void Next();
    int GetIndex() const { return m_index; }

private:
    int m_index = -1;
    std::vector<std::string> m_choices;
};

}  // namespace lobby
