/*
 * Holds the one test application, registers the gtest environment that prepares the "lobby-gui"
 * working folder, and registers the GUI resource table at most once.
 */
#include "GuiTestEnvironment.h"

#include "tests/support/lobby/LobbyTestFolder.h"
#include "lobby/app/GuiResourceTable.h"

#include <gtest/gtest.h>

namespace {

TestApplication g_app;

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new LobbyTestFolder("lobby-gui"));

}  // namespace

TestApplication& TestApp() { return g_app; }

const std::string& WorkFolder() { return LobbyTestFolder::Path(); }

void RegisterTestResources() {
    static bool done = false;
    if (done)
        return;
    done = true;
    lobby::RegisterGuiResourceTable();
}
