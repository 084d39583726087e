#include "lobby/app/Druvel.h"

#include "lobby/app/GuiResourceTable.h"
#include "lobby/gui/GuiManager.h"
#include "lobby/gui/ResourceStorage.h"
#include "online/net/ClientOnlineManager.h"
#include "online/web/WebManager.h"
#include "platform/sys/Clock.h"

namespace lobby {

namespace {

constexpr int kLobbyDialog = 5;
constexpr int kBackCommand = 33;
constexpr int kServerListBack = 44;
// Without a network step to pace it, the message loop would spin at full speed between messages.
constexpr uint32_t kIdlePauseMs = 1;

}  // namespace

bool Druvel::Init() {
    RegisterResources();
    RegisterDialogs();
    GuiManager::Instance().ShowDialog(DlgStart::kId, false);
    return true;
}

void Druvel::Exit() {
    ClientOnlineManager* online = GetClientOnlineManager();
    if (online && online->IsOpen())
        online->Close();
    if (GetWebManager().IsRunning())
        GetWebManager().Stop();
}

void Druvel::RegisterDialogs() {
    GuiManager& gui = GuiManager::Instance();
    gui.AddDialog(&m_start, DlgStart::kId, "Main");
    gui.AddDialog(&m_login, DlgLogin::kId, "Login");
    gui.AddDialog(&m_name, DlgName::kId, "Nick name");
    gui.AddDialog(&m_servers, DlgServers::kId, "Available Servers");
    gui.AddDialog(&m_practice, DlgPractice::kId, "Practice");
    gui.AddDialog(&m_settings, DlgSettings::kId, "Settings");
    // Each box keeps its own id and has no caption.
    for (MsgBox* box : std::initializer_list<MsgBox*>{
             &m_exitBox, &m_waitConnectBox, &m_errConnectBox, &m_errLoginBox, &m_waitServerBox, &m_errServerBox,
             &m_invRejectedBox, &m_spectRejectedBox, &m_waitJoinBox, &m_updateStartBox, &m_updateProgressBox,
             &m_updateResultBox, &m_moduleErrorBox})
        gui.AddDialog(box, 0, "");
}

void Druvel::CloseSession() {
    ClientOnlineManager* online = GetClientOnlineManager();
    if (online && online->IsOpen())
        online->Close();
    if (GetWebManager().IsRunning())
        GetWebManager().Stop();
    GuiManager::Instance().ShowDialog(DlgStart::kId, true);
}

void Druvel::OnCommand(int commandId, int buttonId) {
    GuiManager& gui = GuiManager::Instance();
    switch (commandId) {
    case MsgBox_Exit::kId:
        if (buttonId == MsgBox::Yes) {
            QuitApplication();
            return;
        }
        gui.ShowDialog(m_exitBox.GetPrevious() ? m_exitBox.GetPrevious()->GetId() : kLobbyDialog, true);
        return;
    case MsgBox_WaitConnect::kId:
        if (buttonId == MsgBox::Abort)
            CloseSession();
        return;
    case kServerListBack: CloseSession(); return;
    case MsgBox_ErrConnect::kId:
        if (buttonId == MsgBox::Cancel)
            CloseSession();
        return;
    case MsgBox_ErrLogin::kId:
        if (buttonId != MsgBox::Retry)
            CloseSession();
        return;
    case MsgBox_3DModuleError::kId: QuitApplication(); return;
    case kBackCommand:
        if (gui.GetCurrentDialog() != &m_start)
            gui.ShowDialog(DlgStart::kId, true);
        return;
    default: return;
    }
}

void Druvel::Idle() { sys::SleepMs(kIdlePauseMs); }

void Druvel::OnArgument(const std::string& token) {
    if (token == "window")
        SetFullScreen(false);
}

bool Druvel::RegisterResources() {
    RegisterGuiResourceTable();

    ResourceStorage& storage = ResourceStorage::Instance();
    if (!storage.ReadText("GameHelp.txt", m_helpText)) {
        storage.Import("", "GameHelp.txt");
        storage.ReadText("GameHelp.txt", m_helpText);
    }
    storage.Close();
    return true;
}

}  // namespace lobby
