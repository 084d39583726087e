/*
 * Lays out a right-aligned label and a glowing text field with a dotted underline side by side in
 * a row. Both use font size 1 when large and 2 otherwise.
 */
#include "lobby/gui/SignedEditControl.h"

namespace lobby {

namespace {
constexpr uint32_t kRow = 0x100;
constexpr uint32_t kLeftTop = 0x22;
}  // namespace

SignedEditControl::SignedEditControl(bool large, int maxLength) : GroupControl(false), m_field(maxLength) {
    SetAlignment(0);
    m_label.SetAlignment(kLeftTop);
    m_label.SetStyle(Style::Text | Style::TextRight, false);
    m_label.colourSet = 11;
    m_label.fontSet = 4;
    m_field.SetAlignment(kLeftTop);
    m_field.SetStyle(Style::Text | Style::DottedLine | Style::Active | Style::Glow | Style::TextMiddle, false);
    m_field.colourSet = 12;
    m_field.fontSet = 6;
    m_label.fontSize = m_field.fontSize = large ? 1 : 2;
    AddChild(&m_label, false);
    AddChild(&m_field, false);
}

// The row bit is always added, whatever alignment the caller passes.
void SignedEditControl::SetAlignment(uint32_t alignment) { GroupControl::SetAlignment(alignment | kRow); }

void SignedEditControl::SetSizes(int labelWidth, int labelHeight, int fieldWidth, int fieldHeight) {
    // Only the group's size mode changes; its current width and height are passed back unchanged.
    SetSize(0x48, GetRect().width, GetRect().height);
    m_label.SetSize(0, labelWidth, labelHeight);
    m_field.SetSize(0, fieldWidth, fieldHeight);
}

}  // namespace lobby
