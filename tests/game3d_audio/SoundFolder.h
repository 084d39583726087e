// A working folder of its own for a sound test: the installation's "BuilderData/Sounds/" copied in, the
// process inside it while the test runs, and the player and its device shut down at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class SoundFolder {
public:
    SoundFolder();
    ~SoundFolder();

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path Sources() const { return m_path / "BuilderData" / "Sounds"; }

    static std::vector<uint8_t> ReadAll(const std::filesystem::path& path);
    static void WriteAll(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

// The installation's generated sounds, as files.
std::filesystem::path InstalledSounds();
