// Shared by the GUI tests: one application object, a working folder with the installation's loose
// resources, and the resource table the test dialogs use.
#pragma once

#include "lobby/app/Application.h"

#include <string>
#include <utility>
#include <vector>

class TestApplication : public lobby::Application {
public:
    void OnCommand(int commandId, int buttonId) override { commands.emplace_back(commandId, buttonId); }
    using lobby::Application::SetFullScreen;

    std::vector<std::pair<int, int>> commands;
};

TestApplication& TestApp();
// The working folder of the test run (it holds "Images" and "Fonts" as links into the installation).
const std::string& WorkFolder();
// Registers the lobby's fonts, colours and images once.
void RegisterTestResources();
