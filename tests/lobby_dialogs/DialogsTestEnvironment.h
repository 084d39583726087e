// Shared by the dialog tests: the one application object, which records the commands it receives, a
// working folder with the installation's loose resources, and the lobby's resource table.
#pragma once

#include "lobby/app/Application.h"
#include "lobby/dialogs/MsgBox.h"

#include <utility>
#include <vector>

class TestApplication : public lobby::Application {
public:
    TestApplication() { SetFullScreen(false); }
    void OnCommand(int commandId, int buttonId) override { commands.emplace_back(commandId, buttonId); }

    std::vector<std::pair<int, int>> commands;
};

TestApplication& TestApp();

// The thirteen boxes in their order, registered with the GUI manager under their ids as the controller does.
const std::vector<lobby::MsgBox*>& TheBoxes();
lobby::MsgBox& TheBox(int id);
