// What every fuzz target provides: the entry that libFuzzer calls with one input, and the seeds,
// written by the project's own writers, that start a campaign and that the test replays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using FuzzSeeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Fills `seeds` with named inputs that the target's reader accepts.
void WriteFuzzSeeds(FuzzSeeds& seeds);
