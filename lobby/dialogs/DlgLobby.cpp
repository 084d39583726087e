#include "lobby/dialogs/DlgLobby.h"

#include "lobby/dialogs/EntryLooks.h"

namespace lobby {

DlgLobby::DlgLobby() : m_menu(0x11, 130, 45) {
    image = 22;
    SetUpTitle(m_title, "[Players Online]");
    m_title.SetOffset(0, 40, false);
    m_menu.AddItem("back", Back, true);
    PlaceAt(m_menu, 0, 640);
    for (FrameItem* item : std::initializer_list<FrameItem*>{&m_title, &m_menu})
        AddChild(item, false);
}

}  // namespace lobby
