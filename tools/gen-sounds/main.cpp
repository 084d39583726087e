// Generates the thirteen sounds of the module's sound library ("BuilderData/Sounds/" of the installation).
// Usage: gen_sounds <output folder>
#include "BilliardSounds.h"
#include "WaveFile.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto& sound : BilliardSounds::MakeAll()) {
        if (!WaveFile::Write((folder / sound.file).string(), sound.samples)) {
            std::fprintf(stderr, "gen_sounds: cannot write %s\n", (folder / sound.file).c_str());
            return 1;
        }
    }
    return 0;
}
