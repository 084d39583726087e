/*
 * Builds the main menu and its right-aligned version line and routes the menu's commands.
 * Practice, settings, help and exit open dialogs 7, 8 and 9 and the exit box 11 by id. Any other
 * item, "play online" included, falls to the base Dialog handler, which passes the id on to the
 * application. OnShow rebuilds the version line each time the dialog is shown.
 */
#include "lobby/dialogs/DlgStart.h"

#include "lobby/dialogs/EntryLooks.h"
#include "lobby/gui/GuiHost.h"
#include "lobby/gui/GuiManager.h"
#include "online/net/ClientOnlineManager.h"

#include <string>

namespace lobby {

namespace {
constexpr int kMenuId = 34;
constexpr int kPracticeDialog = 7;
constexpr int kSettingsDialog = 8;
constexpr int kHelpDialog = 9;
constexpr int kExitBox = 11;
}  // namespace

DlgStart::DlgStart() : m_menu(0x20, 235, 75) {
    image = 19;
    // Enter presses "play online" through Dialog::OnKey's default-item handling.
    SetDefaultItem(PlayOnline);
    m_menu.SetId(kMenuId);
    m_menu.AddItem("play online", PlayOnline, true);
    m_menu.AddItem("practice", Practice, true);
    // Without this entry the settings, and with them the local network, could not be reached.
    m_menu.AddItem("settings", Settings, true);
    m_menu.AddItem("help", Help, true);
    m_menu.AddItem("exit", Exit, true);
    PlaceAt(m_menu, 0, 170);

    m_version.SetSize(0, 300, 30);
    m_version.SetStyle(Style::Text | Style::TextRight | Style::TextMiddle, false);
    m_version.fontSet = 4;
    m_version.fontSize = 0;
    m_version.colourSet = 10;
    m_version.SetAlignment(0x44);
    m_version.SetOffset(-50, -40, false);

    AddChild(&m_menu, false);
    AddChild(&m_version, false);
}

void DlgStart::OnCommand(FrameItem* item) {
    if (!item)
        return;
    GuiManager& gui = GuiManager::Instance();
    switch (item->GetId()) {
        case Practice:
            gui.ShowDialog(kPracticeDialog, true);
            break;
        case Settings:
            gui.ShowDialog(kSettingsDialog, true);
            break;
        case Help:
            gui.ShowDialog(kHelpDialog, true);
            break;
        case Exit:
            gui.ShowDialog(kExitBox, true);
            break;
        default:
            Dialog::OnCommand(item);
            break;
    }
}

void DlgStart::OnShow() {
    const ClientOnlineManager* online = GetClientOnlineManager();
    // A missing manager or version text gives an empty string, so no blank is found and the line
    // keeps whatever text it had.
    const std::string version = online && online->GetVersion() ? online->GetVersion() : "";
    const size_t blank = version.rfind(' ');
    // The text from the last blank onward is appended, blank included; a version text with no
    // blank leaves the line unchanged.
    if (blank != std::string::npos)
        m_version.SetText("version " + version.substr(blank));
}

}  // namespace lobby
