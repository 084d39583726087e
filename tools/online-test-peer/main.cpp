// A second lobby client for the online-game tests: "online-test-peer --master ADDRESS --name NAME".
// Logs in, takes every invitation, plays its side through the module-side test program found as
// "Kestrine.bin" in its working folder, and prints every event as one line. Ends on SIGTERM, or on
// its own after two minutes so that no test leaves it behind.
#include "tools/online-test-peer/GameTestController.h"

#include "platform/sys/Clock.h"

#include <csignal>
#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kLifetimeMs = 120000;

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    std::string master;
    std::string name;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--master")
            master = argv[i + 1];
        else if (key == "--name")
            name = argv[i + 1];
    }
    if (master.empty() || name.empty()) {
        std::fprintf(stderr, "usage: online-test-peer --master ADDRESS --name NAME\n");
        return 2;
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    ClientOnlineManagerTnl manager;
    GameTestController controller(manager, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    manager.Open(0);
    if (!manager.IsOpen()) {
        std::fprintf(stderr, "online-test-peer: cannot open a UDP port\n");
        return 1;
    }
    manager.Connect(name.c_str(), "", master.c_str());
    const uint32_t start = sys::TimeGetTime();
    while (!g_stop && sys::TimeGetTime() - start < kLifetimeMs)
        controller.Step();
    controller.CloseModule();
    manager.Close();
    return 0;
}
