// The cue's pose while its player aims (link code 129): the rotation quaternion of its world matrix
// and the tip point after the clearance lift, seven little-endian floats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CueOrientation {
    static constexpr size_t Size = 28;

    float Qx = 0;
    float Qy = 0;
    float Qz = 0;
    float Qw = 0;
    float Tx = 0;
    float Ty = 0;
    float Tz = 0;

    void Write(std::vector<uint8_t>& out) const;
    // Only a payload of exactly Size bytes reads; any other leaves the record alone.
    bool Read(const std::vector<uint8_t>& payload);
};
