/*
 * Builds a row of a right-aligned label and a clickable switch. It forwards the id and repaint
 * requests to the switch or to the whole group.
 */
#include "lobby/gui/SignedSwitchControl.h"

#include "lobby/gui/GuiManager.h"

namespace lobby {

namespace {
constexpr uint32_t kRow = 0x100;
constexpr uint32_t kLeftTop = 0x22;
}  // namespace

SignedSwitchControl::SignedSwitchControl(bool large) : GroupControl(false) {
    SetAlignment(0);
    m_label.SetAlignment(kLeftTop);
    m_label.SetStyle(Style::Text | Style::TextRight, false);
    m_label.colourSet = 11;
    m_label.fontSet = 4;
    m_switch.SetAlignment(kLeftTop);
    // Unlike the edit control's field, the switch is a button, draws translucent and uses font set
    // 5.
    m_switch.SetStyle(
        Style::Text | Style::DottedLine | Style::Active | Style::Button | Style::Glow | Style::Translucent, false);
    m_switch.colourSet = 12;
    m_switch.fontSet = 5;
    m_label.fontSize = m_switch.fontSize = large ? 1 : 2;
    AddChild(&m_label, true);
    AddChild(&m_switch, true);
}

void SignedSwitchControl::SetAlignment(uint32_t alignment) { GroupControl::SetAlignment(alignment | kRow); }

void SignedSwitchControl::SetSizes(int labelWidth, int labelHeight, int switchWidth, int switchHeight) {
    SetSize(0x48, GetRect().width, GetRect().height);
    m_label.SetSize(0, labelWidth, labelHeight);
    m_switch.SetSize(0, switchWidth, switchHeight);
}

void SignedSwitchControl::SetId(int id) {
    // Only the switch gets the id, and it always notifies the dialog, whatever the id.
    m_switch.SetId(id);
    m_switch.SetNotify(Notify::DialogCommand);
}

void SignedSwitchControl::RepaintSwitch(bool whole) {
    // Invalidating the group covers the label as well as the switch.
    if (whole)
        GuiManager::Instance().InvalidateItem(this);
    else
        GuiManager::Instance().InvalidateItem(&m_switch);
}

}  // namespace lobby
