// Entry point of the lobby client: one running copy, the command line, start-up, the message loop.
#include "lobby/app/Druvel.h"
#include "lobby/app/TestDriver.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/RunningCopy.h"

namespace {

// The program's one controller object, built before the entry point runs.
lobby::Druvel g_druvel;

}  // namespace

int main() {
    sys::RunningCopy runningCopy("KSDRUVEL");
    if (!runningCopy.Acquire()) {
        sys::ShowMessageBox("PellowVuva Billiards", "Game already started.", sys::MessageBoxKind::Warning);
        lobby::TestDriver::ReportShownMessageBoxes();
        return 0;
    }
    lobby::Application* app = lobby::Application::Current();
    if (!app)
        return -1;
    int result = -1;
    app->ParseCommandLine();
    if (app->Init()) {
        result = app->Run();
        app->Exit();
    }
    lobby::TestDriver::ReportShownMessageBoxes();
    return result;
}
