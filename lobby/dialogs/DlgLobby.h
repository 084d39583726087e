// Dialog 5: the lobby of a joined server. Until its player list, chat board and preference switches
// come, it shows its title and its "back" to the server list (45, answered by the controller).
#pragma once

#include "lobby/gui/Dialog.h"
#include "lobby/gui/SelectMenu.h"

namespace lobby {

class DlgLobby : public Dialog {
public:
    static constexpr int kId = 5;
    enum Command { Back = 45 };

    DlgLobby();

private:
    FrameItem m_title;
    SelectMenu m_menu;
};

}  // namespace lobby
