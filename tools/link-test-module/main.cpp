// The module side of the link's end-to-end test: links to the lobby like the 3D module, reports its
// start-up record, then serves the link until the lobby tells it to close. Exit code -1 when the link
// cannot be made.
#include "game3d/link/NetPlay.h"
#include "platform/win/MessageWindow.h"
#include "tools/link-test-module/TestGame.h"

#include <unistd.h>

#include <string>

namespace {

std::string Describe(const InitialData& data) {
    return "ready " + std::to_string(getpid()) + " " + std::to_string(data.GameKind) + " " +
           std::to_string(data.PlayMode) + " " + InitialData::GetName(data.PlayerAName) + " " +
           InitialData::GetName(data.PlayerBName) + " " + std::to_string(data.RoomStyle) + " " +
           std::to_string(data.ShotTimeLimit) + " " + std::to_string(data.RackSequence[0]) + " " +
           std::to_string(data.RackSequence[InitialData::RackSize - 1]);
}

}  // namespace

int main() {
    InitialData data = InitialData::ModuleDefault();
    NetPlay& link = NetPlay::Instance();
    if (!link.Connect(data))
        return -1;
    TestGame game(link);
    link.SetGame(&game);
    // The lobby waits for this process to take messages before it serves its own window again.
    win::MessageWindow::PumpAll(0);
    link.SendChat(Describe(data));
    while (!game.Quit()) {
        win::MessageWindow::PumpAll(10);
        link.Update(0.01);
    }
    link.SendClosing();
    link.DestroyLinkWindow();
    return 0;
}
