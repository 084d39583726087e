/*
 * Builds the login dialog's title, name field, masked password field and three-entry menu, and
 * keeps "login" disabled until both fields hold text. OnShow sets that state without a repaint
 * before the dialog is drawn and focuses the name field; every later item change checks the fields
 * again and repaints, so the menu entry follows each edit.
 */
#include "lobby/dialogs/DlgLogin.h"

#include "lobby/dialogs/EntryLooks.h"
#include "lobby/gui/GuiManager.h"

namespace lobby {

namespace {
constexpr int kNameField = 55;
constexpr int kPasswordField = 56;
constexpr int kMaxLength = 20;
}  // namespace

DlgLogin::DlgLogin() : m_name(true, kMaxLength), m_password(true, kMaxLength), m_menu(0x11, 125, 45) {
    image = 20;
    SetDefaultItem(Login);
    SetUpTitle(m_title, "[Wellcome to Pellow Vuva]");
    SetUpField(m_name, "name:", kNameField, 260);
    SetUpField(m_password, "password:", kPasswordField, 330);
    m_password.GetField()->SetStyle(Style::Password, true);
    m_menu.AddItem("cancel", Cancel, true);
    m_menu.AddItem("register", Register, true);
    m_menu.AddItem("login", Login, false);
    PlaceAt(m_menu, 0, 470);
    for (FrameItem* item : std::initializer_list<FrameItem*>{&m_title, &m_name, &m_password, &m_menu})
        AddChild(item, false);
}

// Either empty field disables the command; for example, a name with an empty password still leaves
// "login" disabled.
void DlgLogin::UpdateLogin(bool repaint) { SetItemDisabled(Login, m_name.IsEmpty() || m_password.IsEmpty(), repaint); }

void DlgLogin::OnShow() {
    UpdateLogin(false);
    GuiManager::Instance().SetFocus(m_name.GetField());
}

void DlgLogin::OnItemChanged(FrameItem*) { UpdateLogin(true); }

}  // namespace lobby
