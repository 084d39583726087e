// The eye of the own player's free camera (link code 139): x, y and z in world millimetres,
// three little-endian floats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CameraView {
    static constexpr size_t Size = 12;

    float X = 0;
    float Y = 0;
    float Z = 0;

    void Write(std::vector<uint8_t>& out) const;
    // Only a payload of exactly Size bytes reads; any other leaves the record alone.
    bool Read(const std::vector<uint8_t>& payload);
};
