// Dialog 8: internet or local network, and the port of local-network discovery. Not stored: every
// start begins with "internet" and port "23577".
#pragma once

#include "lobby/gui/Dialog.h"
#include "lobby/gui/SelectMenu.h"
#include "lobby/gui/SignedEditControl.h"
#include "lobby/gui/SignedSwitchControl.h"

namespace lobby {

class DlgSettings : public Dialog {
public:
    static constexpr int kId = 8;
    enum Command { Ok = 33, Connection = 61 };

    DlgSettings();

    void OnCommand(FrameItem* item) override;

    bool IsLanMode() const { return m_connection.GetText() == "lan"; }
    std::string GetPort() const { return m_port.GetValue(); }

private:
    FrameItem m_title;
    SignedSwitchControl m_connection;
    SignedEditControl m_port;
    SelectMenu m_menu;
};

}  // namespace lobby
