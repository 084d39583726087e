// A labelled switch: the label and a SwitchStringFrame side by side (the settings of the invitation
// card, the practice and settings screens and the lobby's preferences).
#pragma once

#include "lobby/gui/GroupControl.h"
#include "lobby/gui/SwitchStringFrame.h"

namespace lobby {

class SignedSwitchControl : public GroupControl {
public:
    explicit SignedSwitchControl(bool large);

    void SetAlignment(uint32_t alignment) override;
    // The current choice's text.
    std::string GetText() const override { return m_switch.GetText(); }

    void SetLabel(const std::string& text) { m_label.SetText(text); }
    void SetSizes(int labelWidth, int labelHeight, int switchWidth, int switchHeight);
    // The switch's id; every click on it then reaches the dialog's OnCommand.
    void SetId(int id);

    void AddChoice(const std::string& text) { m_switch.AddChoice(text); }
    void ClearChoices() { m_switch.ClearChoices(); }
    int ChoiceCount() const { return m_switch.ChoiceCount(); }
    int IndexOf(const std::string& text) const { return m_switch.IndexOf(text); }
    void Select(int index) { m_switch.Select(index); }
    void SelectText(const std::string& text) { m_switch.SelectText(text); }
    void SetChoiceText(int index, const std::string& text) { m_switch.SetChoiceText(index, text); }
    void Next() { m_switch.Next(); }
    int GetIndex() const { return m_switch.GetIndex(); }

    void SetSwitchDisabled(bool disabled) { m_switch.SetDisabled(disabled); }
    // Has the GUI manager repaint the whole control or only the switch.
    void RepaintSwitch(bool whole);
    SwitchStringFrame* GetSwitch() { return &m_switch; }
    FrameItem* GetLabel() { return &m_label; }

private:
    FrameItem m_label;
    SwitchStringFrame m_switch;
};

}  // namespace lobby
