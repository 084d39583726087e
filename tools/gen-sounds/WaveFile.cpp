/*
 * Builds the whole WAVE file in memory, little-endian, then writes it with a single fwrite.
 */
#include "WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Low byte first.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WaveFile::Write(const std::string& path, const std::vector<float>& samples) {
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    PutTag(bytes, "RIFF");
    // The RIFF size counts everything after its own eight bytes.
    Put32(bytes, 36 + dataSize);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, 1);  // mono
    Put32(bytes, SampleRate);
    // Byte rate is two bytes per mono sample; block align is 2 and the depth is 16 bits.
    Put32(bytes, SampleRate * 2);
    Put16(bytes, 2);
    Put16(bytes, 16);
    PutTag(bytes, "data");
    Put32(bytes, dataSize);
    for (const float sample : samples) {
        // Scaling by 32767 maps -1 to -32767, never -32768.
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        Put16(bytes, static_cast<uint32_t>(static_cast<int16_t>(value)) & 0xFFFF);
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Success needs every byte written and fclose to succeed.
    return std::fclose(file) == 0 && written;
}
