// Writes mono 16-bit PCM as a RIFF WAVE file with the canonical 44-byte header (no extended format
// chunk, no chunk before "data"), the only layout the module's sound library accepts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class WaveFile {
public:
    static constexpr uint32_t SampleRate = 44100;

    // Samples in -1..1, clipped; false when the file cannot be written.
    static bool Write(const std::string& path, const std::vector<float>& samples);
};
