/*
 * Sets up a fresh client folder and starts runs of the lobby in it. The constructor wipes the
 * folder, links each installation file except the ones the programs write, and adds the
 * running-copy setting; Start writes a numbered script file and launches the lobby with it. Each
 * Start replaces the previous run's ChildProcess, so only the latest returned reference stays
 * usable.
 */
#include "tests/e2e/LobbyClient.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Files the programs complete or write in their folder: each client keeps its own.
bool WrittenByThePrograms(const fs::path& name) {
    const std::string extension = name.extension().string();
    // For example, "scores.dat" is not linked, so each client writes its own copy.
    return extension == ".cmp" || extension == ".dat" || name == "Updates";
}

}  // namespace

LobbyClient::LobbyClient(const std::string& folder, std::vector<std::string> environment)
    : m_folder(folder), m_environment(std::move(environment)) {
    // Wiping first keeps files left from an earlier test out of this one.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(PV_DIST_DIR)) {
        const fs::path name = entry.path().filename();
        if (!WrittenByThePrograms(name))
            fs::create_symlink(entry.path(), folder / name);
    }
    m_environment.push_back("PV_RUNNING_COPY_DIR=" + folder);
}

ChildProcess& LobbyClient::Start(const std::vector<std::string>& script) {
    // Numbering from 1 gives the first run script-1.txt and output-1.txt, and earlier runs' files
    // stay in place.
    ++m_runs;
    const std::string scriptFile = m_folder + "/script-" + std::to_string(m_runs) + ".txt";
    std::ofstream out(scriptFile);
    for (const std::string& line : script)
        out << line << "\n";
    // Closing flushes the whole script to disk before the child starts reading it.
    out.close();
    std::vector<std::string> environment = m_environment;
    environment.push_back("PV_LOBBY_SCRIPT=" + scriptFile);
    m_run = std::make_unique<ChildProcess>(
        std::vector<std::string>{m_folder + "/Druvel.exe", "window"},
        ChildProcess::Options{.environment = environment,
                              .folder = m_folder,
                              .outputFile = m_folder + "/output-" + std::to_string(m_runs) + ".txt"});
    return *m_run;
}
