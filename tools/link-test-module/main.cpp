// The module side of the link's end-to-end test: links to the lobby like the 3D module, reports its
// start-up record, then serves the link until the lobby tells it to close or SIGTERM arrives (a practice
// game's link takes no messages from the lobby). Exit code -1 when the link cannot be made.
#include "game3d/link/NetPlay.h"
#include "platform/win/MessageWindow.h"
#include "tools/link-test-module/TestGame.h"

#include <csignal>
#include <unistd.h>

#include <string>

namespace {

volatile std::sig_atomic_t g_terminate = 0;

void OnTerminate(int) { g_terminate = 1; }

std::string Describe(const InitialData& data) {
    return "ready " + std::to_string(getpid()) + " " + std::to_string(data.GameKind) + " " +
           std::to_string(data.PlayMode) + " " + InitialData::GetName(data.PlayerAName) + " " +
           InitialData::GetName(data.PlayerBName) + " " + std::to_string(data.RoomStyle) + " " +
           std::to_string(data.ShotTimeLimit) + " " + std::to_string(data.RackSequence[0]) + " " +
           std::to_string(data.RackSequence[InitialData::RackSize - 1]);
}

}  // namespace

int main() {
    std::signal(SIGTERM, OnTerminate);
    InitialData data = InitialData::ModuleDefault();
    NetPlay& link = NetPlay::Instance();
    if (!link.Connect(data))
        return -1;
    TestGame game(link);
    link.SetGame(&game);
    // The lobby waits for this process to take messages before it serves its own window again.
    win::MessageWindow::PumpAll(0);
    link.SendChat(Describe(data));
    while (!game.Quit() && !g_terminate) {
        win::MessageWindow::PumpAll(10);
        link.Update(0.01);
    }
    link.SendClosing();
    link.DestroyLinkWindow();
    return 0;
}
