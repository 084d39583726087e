/*
 * Makes a per-process temporary folder for lobby tests, linked to the installed assets, and
 * removes it after the run.
 */
#include "tests/support/lobby/LobbyTestFolder.h"

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {
// One folder per process, so the static Path() can reach it.
std::string g_path;
}  // namespace

void LobbyTestFolder::SetUp() {
    const std::string pattern = "/tmp/" + m_tag + "-XXXXXX";
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    g_path = folder.data();
    std::filesystem::create_directory_symlink(PV_DIST_DIR "/Images", g_path + "/Images");
    std::filesystem::create_directory_symlink(PV_DIST_DIR "/Fonts", g_path + "/Fonts");
    // The current folder lets relative paths find Images and Fonts.
    ASSERT_EQ(chdir(g_path.c_str()), 0);
}

void LobbyTestFolder::TearDown() {
    // The folder is left before it is removed, and removed only when that succeeded.
    if (chdir("/") == 0)
        std::filesystem::remove_all(g_path);
}

const std::string& LobbyTestFolder::Path() { return g_path; }
