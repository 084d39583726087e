// Stands in for the lobby client when a test lets the update installer restart it: leaves
// "restarted.txt" in its working folder, then reports that it takes messages (the installer waits for
// that, so the file is there once the installer ends), and ends once "release.txt" appears there (or
// after ten seconds), taking "restarted.txt" away again as it ends.
#include "platform/sys/Clock.h"
#include "platform/sys/Process.h"

#include <filesystem>
#include <fstream>

int main() {
    std::ofstream("restarted.txt") << std::filesystem::current_path().string() << "\n";
    sys::Process::NotifyInputIdle();
    for (int waited = 0; waited < 10000 && !std::filesystem::exists("release.txt"); waited += 20)
        sys::SleepMs(20);
    std::filesystem::remove("restarted.txt");
    return 0;
}
