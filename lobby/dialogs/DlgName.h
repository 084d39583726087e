// Dialog 3: a nickname for a server without password.
#pragma once

#include "lobby/gui/Dialog.h"
#include "lobby/gui/SelectMenu.h"
#include "lobby/gui/SignedEditControl.h"

namespace lobby {

class DlgName : public Dialog {
public:
    static constexpr int kId = 3;
    enum Command { Connect = 40, Cancel = 41 };

    DlgName();

    // "connect" is enabled only with a name; the name field takes the focus.
    void OnShow() override;
    void OnItemChanged(FrameItem* item) override;

    std::string GetName() const { return m_name.GetValue(); }
    void SetName(const std::string& name) { m_name.SetValue(name); }

private:
    void UpdateConnect(bool repaint);

    FrameItem m_title;
    SignedEditControl m_name;
    SelectMenu m_menu;
};

}  // namespace lobby
