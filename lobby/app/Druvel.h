// The lobby client's controller: the application object of the lobby client (the program builds the
// one object in its main.cpp). It owns the dialogs and message boxes, registers them and the GUI
// resources at start-up, reads the command line and answers every button through its dispatcher.
#pragma once

#include "lobby/app/Application.h"
#include "lobby/dialogs/DlgLogin.h"
#include "lobby/dialogs/DlgName.h"
#include "lobby/dialogs/DlgPractice.h"
#include "lobby/dialogs/DlgServers.h"
#include "lobby/dialogs/DlgSettings.h"
#include "lobby/dialogs/DlgStart.h"
#include "lobby/dialogs/MsgBox_3DModuleError.h"
#include "lobby/dialogs/MsgBox_ErrConnect.h"
#include "lobby/dialogs/MsgBox_ErrLogin.h"
#include "lobby/dialogs/MsgBox_ErrServer.h"
#include "lobby/dialogs/MsgBox_Exit.h"
#include "lobby/dialogs/MsgBox_InvRejected.h"
#include "lobby/dialogs/MsgBox_SpectRejected.h"
#include "lobby/dialogs/MsgBox_UpdateProgress.h"
#include "lobby/dialogs/MsgBox_UpdateResult.h"
#include "lobby/dialogs/MsgBox_UpdateStart.h"
#include "lobby/dialogs/MsgBox_WaitConnect.h"
#include "lobby/dialogs/MsgBox_WaitJoin.h"
#include "lobby/dialogs/MsgBox_WaitServer.h"

#include <string>

namespace lobby {

class Druvel : public Application {
public:
    // The command dispatcher: boxes report (box id, button id), dialogs (item id, 0).
    void OnCommand(int commandId, int buttonId) override;
    bool Init() override;
    void Exit() override;
    void Idle() override;
    void OnArgument(const std::string& token) override;

    bool RegisterResources();
    void RegisterDialogs();
    // Closes the online services that are open and shows the main menu.
    void CloseSession();
    const std::string& GetHelpText() const { return m_helpText; }

private:
    DlgStart m_start;
    DlgLogin m_login;
    DlgName m_name;
    DlgServers m_servers;
    DlgPractice m_practice;
    DlgSettings m_settings;
    MsgBox_Exit m_exitBox;
    MsgBox_WaitConnect m_waitConnectBox;
    MsgBox_ErrConnect m_errConnectBox;
    MsgBox_ErrLogin m_errLoginBox;
    MsgBox_WaitServer m_waitServerBox;
    MsgBox_ErrServer m_errServerBox;
    MsgBox_InvRejected m_invRejectedBox;
    MsgBox_SpectRejected m_spectRejectedBox;
    MsgBox_WaitJoin m_waitJoinBox;
    MsgBox_UpdateStart m_updateStartBox;
    MsgBox_UpdateProgress m_updateProgressBox;
    MsgBox_UpdateResult m_updateResultBox;
    MsgBox_3DModuleError m_moduleErrorBox;
    std::string m_helpText;
};

}  // namespace lobby
