// Dialog 2: name and password for a server that wants a password.
#pragma once

#include "lobby/gui/Dialog.h"
#include "lobby/gui/SelectMenu.h"
#include "lobby/gui/SignedEditControl.h"

namespace lobby {

class DlgLogin : public Dialog {
public:
    static constexpr int kId = 2;
    enum Command { Login = 40, Cancel = 41, Register = 42 };

    DlgLogin();

    // "login" is enabled only with a name and a password; the name field takes the focus.
    void OnShow() override;
    void OnItemChanged(FrameItem* item) override;

    std::string GetName() const { return m_name.GetValue(); }
    std::string GetPassword() const { return m_password.GetValue(); }
    void SetName(const std::string& name) { m_name.SetValue(name); }
    void SetPassword(const std::string& password) { m_password.SetValue(password); }

private:
    void UpdateLogin(bool repaint);

    FrameItem m_title;
    SignedEditControl m_name;
    SignedEditControl m_password;
    SelectMenu m_menu;
};

}  // namespace lobby
