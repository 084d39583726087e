/*
 * Gives each sound test a private temporary working folder holding a copy of the installed sounds,
 * and moves the process into it for the test's lifetime. The destructor undoes this in order: it
 * shuts the player down and clears the recorder while the copy still exists, returns to the
 * previous folder, then deletes the copy. ReadAll and WriteAll are plain whole-file helpers shared
 * by the tests.
 */
#include "SoundFolder.h"

#include "game3d/audio/SoundPlayer.h"
#include "game3d/sound/SoundRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <unistd.h>

std::filesystem::path InstalledSounds() { return std::filesystem::path(PV_DIST_DIR) / "BuilderData" / "Sounds"; }

SoundFolder::SoundFolder() : m_previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pv-sound-XXXXXX").string();
    // mkdtemp creates the folder and replaces the trailing XXXXXX in the buffer in place, which is
    // why the path is taken from pattern afterwards.
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    m_path = pattern;
    std::filesystem::create_directories(Sources());
    std::filesystem::copy(InstalledSounds(), Sources(), std::filesystem::copy_options::recursive);
    std::filesystem::current_path(m_path);
}

SoundFolder::~SoundFolder() {
    SoundPlayer::Instance().Shutdown();
    SoundRecorder::Instance().Clear();
    std::filesystem::current_path(m_previous);
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(m_path, error);
}

std::vector<uint8_t> SoundFolder::ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void SoundFolder::WriteAll(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
