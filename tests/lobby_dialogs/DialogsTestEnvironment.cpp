#include "DialogsTestEnvironment.h"

#include "LobbyTestFolder.h"
#include "lobby/app/GuiResourceTable.h"

#include <gtest/gtest.h>

namespace {

TestApplication g_app;

// The working folder first, then the resources that are read from it.
class DialogsEnvironment : public LobbyTestFolder {
public:
    DialogsEnvironment() : LobbyTestFolder("lobby-dialogs") {}
    void SetUp() override {
        LobbyTestFolder::SetUp();
        lobby::RegisterGuiResourceTable();
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new DialogsEnvironment);

}  // namespace

TestApplication& TestApp() { return g_app; }
