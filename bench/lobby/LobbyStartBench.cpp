// Start of "Druvel.exe" up to its first presented screen (offscreen video): the program runs a test
// script whose only line ends it on the first idle turn of its message loop, which comes after the
// main menu's first paint. The time includes the program's orderly end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A working folder like an installation's: the images, the fonts and the help text.
std::string MakeFolder() {
    const fs::path folder = fs::temp_directory_path() / ("pv-lobby-bench-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_directory_symlink(PV_DIST_DIR "/Images", folder / "Images");
    fs::create_directory_symlink(PV_DIST_DIR "/Fonts", folder / "Fonts");
    fs::copy_file(PV_DIST_DIR "/GameHelp.txt", folder / "GameHelp.txt");
    std::ofstream(folder / "script.txt") << "quit\n";
    return folder.string();
}

void BM_DruvelStartToFirstScreen(benchmark::State& state) {
    const std::string folder = MakeFolder();
    std::vector<std::string> env = {"PV_TEST_MODE=1", "PV_LOBBY_SCRIPT=" + folder + "/script.txt",
                                    "PV_RUNNING_COPY_DIR=" + folder, "SDL_VIDEODRIVER=offscreen",
                                    "ALSOFT_DRIVERS=null"};
    for (char** variable = environ; *variable; ++variable)
        env.emplace_back(*variable);
    std::vector<char*> envPointers;
    for (std::string& variable : env)
        envPointers.push_back(variable.data());
    envPointers.push_back(nullptr);
    std::string program = PV_DIST_DIR "/Druvel.exe";
    std::string window = "window";
    char* argv[] = {program.data(), window.data(), nullptr};
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    for (auto _ : state) {
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envPointers.data()) != 0) {
            state.SkipWithError("Druvel.exe could not be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("Druvel.exe did not end cleanly");
            break;
        }
    }
    fs::current_path(previous);
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_DruvelStartToFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
