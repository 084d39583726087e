// A labelled text field: the label and the field side by side.
#pragma once

#include "lobby/gui/EditStringFrame.h"
#include "lobby/gui/GroupControl.h"

namespace lobby {

// The label and the field are members, so they live exactly as long as the control that lists them
// as children.
class SignedEditControl : public GroupControl {
public:
    SignedEditControl(bool large, int maxLength);

    void SetAlignment(uint32_t alignment) override;

    void SetLabel(const std::string& text) { m_label.SetText(text); }
    void SetValue(const std::string& text) { m_field.SetText(text); }
    std::string GetValue() const { return m_field.GetText(); }
    EditStringFrame* GetField() { return &m_field; }
    void SetSizes(int labelWidth, int labelHeight, int fieldWidth, int fieldHeight);
    // True only when the field's text is empty; a text of spaces counts as not empty.
    bool IsEmpty() const { return m_field.GetText().empty(); }

private:
    FrameItem m_label;
    EditStringFrame m_field;
};

}  // namespace lobby
