/*
 * Builds the settings screen and keeps its port field enabled only while the connection switch
 * reads "lan"; "ok" returns to the main menu.
 */
#include "lobby/dialogs/DlgSettings.h"

#include "lobby/dialogs/DlgStart.h"
#include "lobby/dialogs/EntryLooks.h"
#include "lobby/gui/GuiManager.h"

namespace lobby {

namespace {
constexpr int kPortField = 58;
constexpr int kMaxLength = 16;
constexpr const char* kDefaultPort = "23577";
}  // namespace

DlgSettings::DlgSettings() : m_connection(true), m_port(true, kMaxLength), m_menu(0x21, 235, 75) {
    image = 23;
    SetDefaultItem(Ok);
    SetUpTitle(m_title, "[Game Settings]");
    SetUpSwitch(m_connection, "Connect:", {"internet", "lan"}, 260);
    m_connection.SetId(Connection);
    // kPortField is the id of the editable part, which is what SetItemDisabled looks up in
    // OnCommand.
    SetUpField(m_port, "Port:", kPortField, 330);
    m_port.SetValue(kDefaultPort);
    // Disabled to match the switch's starting "internet" choice; only a Connection command enables
    // it again.
    m_port.GetField()->SetDisabled(true);
    m_menu.AddItem("ok", Ok, true);
    PlaceAt(m_menu, 0, 480);
    for (FrameItem* item : std::initializer_list<FrameItem*>{&m_title, &m_connection, &m_port, &m_menu})
        AddChild(item, false);
}

void DlgSettings::OnCommand(FrameItem* item) {
    if (!item)
        return;
    if (item->GetId() == Ok) {
        GuiManager::Instance().ShowDialog(DlgStart::kId, true);
    } else if (item->GetId() == Connection) {
        // The switch has already moved on when its click arrives here.
        SetItemDisabled(kPortField, !IsLanMode(), true);
    }
}

}  // namespace lobby
