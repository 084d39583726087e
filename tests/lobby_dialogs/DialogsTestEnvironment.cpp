/*
 * Provides the dialog tests' shared fixtures: one recording application object, a global gtest
 * environment that prepares a working folder named "lobby-dialogs" and then registers the lobby's
 * resource table, and a lazily built set of thirteen message boxes. TheBoxes builds the boxes and
 * registers them with the GUI manager on its first call, then returns the same list on every later
 * call. TheBox finds one of those boxes by id.
 */
#include "DialogsTestEnvironment.h"

#include "tests/support/lobby/LobbyTestFolder.h"
#include "lobby/app/GuiResourceTable.h"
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
#include "lobby/gui/GuiManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A namespace-scope static, so it lives for the whole program, and TestApp hands out this same
// object to every test.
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

// Registered during static initialisation; gtest takes ownership of the environment and runs its
// SetUp before the first test.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new DialogsEnvironment);

}  // namespace

TestApplication& TestApp() { return g_app; }

// The thirteen boxes, registered with the GUI manager under their ids as the controller does.
const std::vector<lobby::MsgBox*>& TheBoxes() {
    // owned keeps the boxes alive until the program ends, while boxes is the non-owning list
    // handed to callers.
    static std::vector<std::unique_ptr<lobby::MsgBox>> owned;
    static std::vector<lobby::MsgBox*> boxes;
    // A non-empty list means registration already ran, so each box is added to the GUI manager
    // once however often this is called.
    if (!boxes.empty())
        return boxes;
    owned.push_back(std::make_unique<lobby::MsgBox_Exit>());
    owned.push_back(std::make_unique<lobby::MsgBox_WaitConnect>());
    owned.push_back(std::make_unique<lobby::MsgBox_ErrConnect>());
    owned.push_back(std::make_unique<lobby::MsgBox_ErrLogin>());
    owned.push_back(std::make_unique<lobby::MsgBox_WaitServer>());
    owned.push_back(std::make_unique<lobby::MsgBox_ErrServer>());
    owned.push_back(std::make_unique<lobby::MsgBox_InvRejected>());
    owned.push_back(std::make_unique<lobby::MsgBox_SpectRejected>());
    owned.push_back(std::make_unique<lobby::MsgBox_WaitJoin>());
    owned.push_back(std::make_unique<lobby::MsgBox_UpdateStart>());
    owned.push_back(std::make_unique<lobby::MsgBox_UpdateProgress>());
    owned.push_back(std::make_unique<lobby::MsgBox_UpdateResult>());
    owned.push_back(std::make_unique<lobby::MsgBox_3DModuleError>());
    for (const auto& box : owned) {
        lobby::GuiManager::Instance().AddDialog(box.get(), box->GetId(), "");
        boxes.push_back(box.get());
    }
    // Layout runs only after all thirteen boxes are added.
    lobby::GuiManager::Instance().LayoutDialogs();
    return boxes;
}

lobby::MsgBox& TheBox(int id) {
    for (lobby::MsgBox* box : TheBoxes())
        if (box->GetId() == id)
            return *box;
    // An id that matches no box throws, which gtest reports as a failure of the calling test
    // instead of handing back a bad reference.
    throw std::out_of_range("no message box " + std::to_string(id));
}
