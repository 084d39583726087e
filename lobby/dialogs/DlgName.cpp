/*
 * Builds the nickname dialog (a title, one name field and a cancel/connect menu) and makes
 * "connect" depend on whether the field holds text. OnShow sets that state without repainting and
 * focuses the field; each later item change checks it again and repaints.
 */
#include "lobby/dialogs/DlgName.h"

#include "lobby/dialogs/EntryLooks.h"
#include "lobby/gui/GuiManager.h"

namespace lobby {

namespace {
constexpr int kNameField = 55;
constexpr int kMaxLength = 20;
}  // namespace

DlgName::DlgName() : m_name(true, kMaxLength), m_menu(0x11, 120, 45) {
    image = 20;
    SetDefaultItem(Connect);
    SetUpTitle(m_title, "[Wellcome to Pellow Vuva]");
    SetUpField(m_name, "name:", kNameField, 290);
    m_menu.AddItem("cancel", Cancel, true);
    m_menu.AddItem("connect", Connect, false);
    PlaceAt(m_menu, 0, 470);
    for (FrameItem* item : std::initializer_list<FrameItem*>{&m_title, &m_name, &m_menu})
        AddChild(item, false);
}

void DlgName::UpdateConnect(bool repaint) { SetItemDisabled(Connect, m_name.IsEmpty(), repaint); }

void DlgName::OnShow() {
    UpdateConnect(false);
    GuiManager::Instance().SetFocus(m_name.GetField());
}

// The changed item is not looked at; the state is worked out from the name field alone.
void DlgName::OnItemChanged(FrameItem*) { UpdateConnect(true); }

}  // namespace lobby
