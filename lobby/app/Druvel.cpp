#include "lobby/app/Druvel.h"

#include "lobby/app/GuiResourceTable.h"
#include "lobby/gui/GuiManager.h"
#include "lobby/gui/ResourceStorage.h"
#include "platform/sys/Clock.h"

namespace lobby {

namespace {

constexpr int kStartDialog = 1;
// Without a network step to pace it, the message loop would spin at full speed between messages.
constexpr uint32_t kIdlePauseMs = 1;

}  // namespace

bool Druvel::Init() {
    RegisterResources();
    GuiManager::Instance().ShowDialog(kStartDialog, false);
    return true;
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
