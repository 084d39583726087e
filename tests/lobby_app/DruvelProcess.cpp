/*
 * Starts the installed program once per test run in a work folder, writing each run's script and
 * capturing its stderr in files numbered by a counter shared across the whole test program.
 * Because NextScriptPath reads that counter without advancing it, a test can learn and prepare the
 * next script's path before building the DruvelProcess that uses it. Wait turns exit codes into
 * signed bytes, WaitForLine polls the stderr file while the program runs, and Reports picks tagged
 * lines out of the finished output.
 */
#include "DruvelProcess.h"

#include "platform/sys/Clock.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

std::string DruvelProcess::MakeWorkFolder(const std::string& tag, bool bare) {
    // The process id in the name keeps test programs that run at the same time apart; remove_all
    // clears what an earlier process with the same id left behind.
    const fs::path folder = fs::temp_directory_path() / ("druvel-" + tag + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (!bare) {
        fs::create_directory_symlink(PV_DIST_DIR "/Images", folder / "Images");
        fs::create_directory_symlink(PV_DIST_DIR "/Fonts", folder / "Fonts");
        fs::copy_file(PV_DIST_DIR "/GameHelp.txt", folder / "GameHelp.txt");
    }
    return folder.string();
}

namespace {

// Run numbers start at 1 and only grow, so the script and stderr files of successive runs in one
// folder never overwrite each other.
int g_runs = 0;

}  // namespace

std::string DruvelProcess::NextScriptPath(const std::string& folder) {
    return folder + "/script-" + std::to_string(g_runs + 1) + ".txt";
}

DruvelProcess::DruvelProcess(const std::string& folder, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& script)
    : m_folder(folder) {
    const std::string scriptFile = NextScriptPath(folder);
    m_scriptFile = scriptFile;
    const int runs = ++g_runs;
    std::ofstream out(scriptFile);
    for (const std::string& line : script)
        out << line << "\n";
    out.close();
    m_errorFile = folder + "/stderr-" + std::to_string(runs) + ".txt";

    std::vector<std::string> argv = {PV_DIST_DIR "/Druvel.exe"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess::Options options;
    options.environment = {"PV_LOBBY_SCRIPT=" + scriptFile, "PV_RUNNING_COPY_DIR=" + folder};
    options.folder = folder;
    options.outputFile = m_errorFile;
    options.standardOutput = false;
    m_process.Start(argv, options);
}

// The lobby's exit codes are signed bytes.
int DruvelProcess::Wait(int seconds) {
    const int code = m_process.Wait(seconds);
    // A raw code of 255 comes back as -1. A timeout or a death by signal both give -1000.
    return code == -1000 || m_process.EndedBySignal() ? -1000 : static_cast<int8_t>(code);
}

std::string DruvelProcess::Errors() const { return m_process.Output(); }

std::string DruvelProcess::WaitForLine(const std::string& text, int seconds) const {
    // Comparing the signed difference keeps the deadline check right even when the 32-bit
    // millisecond clock wraps.
    const uint32_t until = sys::TimeGetTime() + static_cast<uint32_t>(seconds) * 1000;
    for (;;) {
        // The file is reopened and read from its start on each pass, so lines written since the
        // last pass are seen.
        std::ifstream in(m_errorFile);
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos)
                return line;
        if (static_cast<int32_t>(sys::TimeGetTime() - until) >= 0)
            return "";
        sys::SleepMs(20);
    }
}

std::string PicturePath(const std::string& name) {
    return (fs::read_symlink("/proc/self/exe").parent_path() / name).string();
}

std::vector<std::string> Reports(const std::string& errors, const std::string& tag) {
    std::vector<std::string> values;
    size_t at = 0;
    while ((at = errors.find(tag + " ", at)) != std::string::npos) {
        const size_t end = errors.find('\n', at);
        // Only matches at the start of a line count, and the tag must be followed by a space. With
        // output "servers 1\nserver Local tables ping 12" and tag "server", the result is {"Local
        // tables ping 12"}. A last line with no newline gives end == npos, so substr takes the
        // rest and the loop ends.
        if (at == 0 || errors[at - 1] == '\n')
            values.push_back(errors.substr(at + tag.size() + 1, end - at - tag.size() - 1));
        at = end;
    }
    return values;
}
