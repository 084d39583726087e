// Where the own player moved the cue ball in hand (link code 130): x and z in millimetres,
// two little-endian doubles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CueBallPosition {
    static constexpr size_t Size = 16;

    double X = 0;
    double Z = 0;

    void Write(std::vector<uint8_t>& out) const;
    // Only a payload of exactly Size bytes reads; any other leaves the record alone.
    bool Read(const std::vector<uint8_t>& payload);
};
