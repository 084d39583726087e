// Payloads that the link's end-to-end test and its module-side test program both build, so each side
// can check byte for byte what the other sent.
#pragma once

#include "game3d/physics/ShotKeyframe.h"

#include <cstdint>
#include <string>
#include <vector>

class SamplePayloads {
public:
    static constexpr size_t BallCount = 16;

    // A short shot: the cue ball runs into ball 1, which drops; both come to rest.
    static std::vector<ShotKeyframe> Shot();
    static ShotKeyframe Rack();
    // The payload of every game code from 129 to 139 as the module would send it.
    static std::vector<uint8_t> For(uint32_t code);
    // 64-bit FNV-1a, in hexadecimal: how the test program reports what it received.
    static std::string Digest(const std::vector<uint8_t>& bytes);
};
